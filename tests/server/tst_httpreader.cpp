// The server's HTTP request reader: requests split anywhere across reads, chunked
// bodies, pipelined requests, and the bounds that turn into 4xx/5xx answers.
#include "HttpRequestReader.h"

#include <QtTest>

using namespace zx::server;

namespace {

using State = HttpRequestReader::State;

// Feeds `bytes` in pieces of `step` bytes; returns the state after the last piece that
// changed nothing more, with the requests read.
State feedAll(HttpRequestReader &r, const QByteArray &bytes, int step, QList<HttpRequest> *out)
{
    // Starting at NeedMore means empty input returns NeedMore without feed ever being called.
    State s = State::NeedMore;
    // Each piece is bytes.mid(i, step), so the last one may be shorter: 10 bytes with step 7 give
    // pieces of 7 and 3 bytes.
    for (qsizetype i = 0; i < bytes.size(); i += step) {
        s = r.feed(bytes.mid(i, step));
        // One piece can finish several pipelined requests. Each complete request is taken, then
        // resume parses the bytes already buffered past it, until the state is no longer Complete.
        while (s == State::Complete) {
            out->append(r.take());
            s = r.resume();
        }
        // Stops at the first failure, so no later piece reaches a reader that has already refused.
        if (s == State::Failed)
            return s;
    }
    // When every request was drained, this is the state the last piece or resume left: NeedMore
    // while the reader waits for another request.
    return s;
}

} // namespace

class TstHttpReader : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw bytes, the body expected for each request in order, and the target
    // and keep-alive of the first request.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("bodies");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("keepAlive");
        QTest::newRow("Content-Length")
            << QByteArray("POST /kv1.asmx HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello")
            << QList<QByteArray> { "hello" } << QByteArray("/kv1.asmx") << true;
        // An HTTP/1.0 request without a keep-alive header is expected not to keep the connection;
        // its missing body reads as empty.
        QTest::newRow("GET without body, HTTP/1.0")
            << QByteArray("GET /kv3.asmx?wsdl HTTP/1.0\r\n\r\n") << QList<QByteArray> { "" }
            << QByteArray("/kv3.asmx?wsdl") << false;
        // The chunk extension after ";" is skipped, the two chunks are joined into one body, the
        // trailer after the 0 chunk is consumed, and Connection: close turns keep-alive off.
        QTest::newRow("chunked, with extension and trailer")
            << QByteArray(
                   "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                   "5;x=y\r\nhello\r\n6\r\n world\r\n0\r\nX-T: 1\r\n\r\n")
            << QList<QByteArray> { "hello world" } << QByteArray("/a") << false;
        // The stray CRLF after the first body must be skipped before the next request line, and
        // the lower-case header name must still be read as Content-Length.
        QTest::newRow("two pipelined, a stray CRLF between")
            << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1\r\n\r\nx\r\n"
                          "POST /a HTTP/1.1\r\ncontent-length: 2\r\n\r\nyz")
            << QList<QByteArray> { "x", "yz" } << QByteArray("/a") << true;
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, bodies);
        QFETCH(QByteArray, target);
        QFETCH(bool, keepAlive);
        // Steps of 1 and 7 cut the request at every byte and at uneven places, and the full size
        // feeds it whole, so the result must not depend on where reads end.
        for (int step : { 1, 7, int(bytes.size()) }) {
            // Both bounds are 1024 here, which the rows of refuses_data are sized against.
            HttpRequestReader r(1024, 1024);
            QList<HttpRequest> got;
            // NeedMore rather than Complete, because feedAll already took every complete request.
            QCOMPARE(feedAll(r, bytes, step, &got), State::NeedMore);
            QCOMPARE(got.size(), bodies.size());
            for (qsizetype i = 0; i < got.size(); ++i)
                QCOMPARE(got[i].body, bodies[i]);
            QCOMPARE(got.first().target, target);
            QCOMPARE(got.first().keepAlive(), keepAlive);
            // Every byte fed was used by some request, with nothing left over.
            QVERIFY(!r.hasPendingBytes());
        }
    }

    // Each row pairs input that the reader must refuse with the status code it reports through
    // failure().
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // 2000 header bytes with no blank line yet must already fail with 431, so the bound
        // applies to buffered headers before they end.
        QTest::newRow("headers past the bound, no end yet")
            << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(2000, 'a')) << 431;
        QTest::newRow("headers past the bound, complete")
            << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(1100, 'a') + "\r\n\r\n") << 431;
        // 1025 is one byte over the 1024 bound, so the header alone gives 413 before any body
        // arrives.
        QTest::newRow("Content-Length past the bound")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1025\r\n\r\n") << 413;
        // Each 0x300 chunk (768 bytes) fits alone, but two give 1536 bytes, so the bound applies
        // to the sum of chunks.
        QTest::newRow("chunked past the bound")
            << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n300\r\n"
                   + QByteArray(0x300, 'a') + "\r\n300\r\n" + QByteArray(0x300, 'a'))
            << 413;
        QTest::newRow("negative Content-Length")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
        QTest::newRow("Content-Length with a sign")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\n") << 400;
        // Both Content-Length and chunked in one request give 400.
        QTest::newRow("both lengths") << QByteArray(
            "POST / HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                      << 400;
        // A transfer coding other than chunked gives 501, not 400.
        QTest::newRow("gzip transfer")
            << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n") << 501;
        QTest::newRow("bad chunk size")
            << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << 400;
        // Only HTTP/1.x is read; a 2.0 request line gives 505.
        QTest::newRow("HTTP/2") << QByteArray("PRI * HTTP/2.0\r\n\r\n") << 505;
        QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << 400;
        QTest::newRow("header without colon")
            << QByteArray("GET / HTTP/1.1\r\nHost h\r\n\r\n") << 400;
    }
    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        HttpRequestReader r(1024, 1024);
        QList<HttpRequest> got;
        // Fed one byte at a time, so each refusal must also hold when the input arrives in single
        // bytes.
        QCOMPARE(feedAll(r, bytes, 1, &got), State::Failed);
        QCOMPARE(r.failure(), status);
        // No request may be handed out before the refusal.
        QVERIFY(got.isEmpty());
    }

    void continueOnlyWhenWaitedFor()
    {
        HttpRequestReader r(1024, 1024);
        // Headers with Expect: 100-continue and a 2-byte body, but no body yet, leave the reader
        // waiting.
        QCOMPARE(r.feed("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"),
            State::NeedMore);
        // takeContinue reports the pending 100 Continue once, and the second call shows that
        // taking it clears it.
        QVERIFY(r.takeContinue());
        QVERIFY(!r.takeContinue());
        // The 2 body bytes complete the request.
        QCOMPARE(r.feed("ok"), State::Complete);
        QCOMPARE(r.take().body, QByteArray("ok"));
        // A request without a body is complete on its headers alone, so despite the Expect header
        // no 100 Continue is wanted.
        QCOMPARE(r.feed("GET / HTTP/1.1\r\nExpect: 100-continue\r\n\r\n"), State::Complete);
        QVERIFY(!r.takeContinue());
    }
};

QTEST_GUILESS_MAIN(TstHttpReader)
#include "tst_httpreader.moc"
