/*
 * Exercises the zlib packing, MD5 and web-identity helpers of the protocol layer through Qt Test
 * data-driven slots. Each *_data slot builds named rows, and its paired slot fetches them by
 * column name, so column names and types must match exactly. roundTrip checks that packed streams
 * equal a fresh zlib compress2 of the Windows-1252 bytes and unpack to the same text.
 * refusedStreams and inflateIsBounded cover bad and oversized input, and the identity slots check
 * that each form carries the right QVariant type and matches only its own day. The inflate limit
 * is process-wide state, so inflateIsBounded restores it before returning.
 */
#include "common/core/Cp1252.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"

#include <QCryptographicHash>
#include <QTest>
#include <zlib.h>

using namespace zx::protocol;

namespace {

// Builds a string whose Windows-1252 encoding should give back the byte values 0 to 255 in order,
// so round trips through encode cover every byte.
QString allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return zx::cp1252::decode(b);
}

QByteArray rawDeflate(const QByteArray &data, int windowBits)
{
    z_stream zs {};
    // windowBits picks the wrapper: 15+16 writes a gzip header and trailer, and a negative value
    // writes raw deflate with none; both build streams that getUnzip must refuse.
    deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Sized from deflateBound plus slack so that the single Z_FINISH call below can finish the
    // stream.
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))) + 32, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // total_out is the count actually written, so this trims the unused slack.
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

} // namespace

class TstPacking : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("header"); // second byte of the stream: the level's flag
        const QString list = QStringLiteral(
            "<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n<REGISTRO>\r\n"
            "<NOME>Ação & Cia</NOME>\r\n</REGISTRO>\r\n</DATASET>\r\n");
        const QString large = QString(300000, QLatin1Char('x')) + allBytes();
        // Empty text still yields a full zlib stream with header and checksum, so the header bytes
        // are checked on it too.
        QTest::newRow("empty") << QString() << kZipLevel << 0xDA;
        QTest::newRow("record list") << list << kZipLevel << 0xDA;
        QTest::newRow("every byte") << allBytes() << kZipLevel << 0xDA;
        QTest::newRow("large") << large << kZipLevel << 0xDA;
        // The server's large replies; a level-9 payload packed next in the same thread
        // must come out as before.
        QTest::newRow("record list, fast") << list << kFastZipLevel << 0x01;
        QTest::newRow("large, fast") << large << kFastZipLevel << 0x01;
        QTest::newRow("large again") << large << kZipLevel << 0xDA;
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(int, header);
        const QByteArray packed = getZip(text, level);
        // 0x78 is the zlib header byte for deflate with a 32 KiB window; it is the same at every
        // level, and only the second byte's level flag differs.
        QCOMPARE(quint8(packed.at(0)), quint8(0x78));
        QCOMPARE(quint8(packed.at(1)), quint8(header));
        // The kept compressor writes what a fresh one writes.
        const QByteArray bytes = zx::cp1252::encode(text);
        // compressBound gives the worst-case size; compress2 then lowers size to the real length,
        // which truncate applies.
        uLongf size = compressBound(uLong(bytes.size()));
        QByteArray fresh(qsizetype(size), Qt::Uninitialized);
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(fresh.data()), &size,
                     reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()), level),
            Z_OK);
        fresh.truncate(qsizetype(size));
        QCOMPARE(packed, fresh);
        QString error;
        const auto back = getUnzip(packed, &error);
        QVERIFY2(back.has_value(), qPrintable(error));
        QCOMPARE(*back, text);
        // getZip2 takes no level argument, so it is compared only on default-level rows.
        if (level == kZipLevel)
            QCOMPARE(getZip2(text), packed);
        // value_or with "?" turns a failed unpack into a visible mismatch, rather than an empty
        // string that could equal the empty row.
        QCOMPARE(getUnzip2(packed).value_or(QStringLiteral("?")), text);
        // Bytes are Windows-1252, one per character.
        QCOMPARE(zlibInflate(packed).value_or(QByteArray("?")), zx::cp1252::encode(text));
    }

    void refusedStreams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        // Five thousand repeated letters plus every byte give a stream long enough that halving it
        // lands inside the deflate data.
        const QByteArray good = getZip(QString(5000, QLatin1Char('a')) + allBytes());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(2);
        QTest::newRow("cut in the data") << good.left(good.size() / 2);
        // The last four bytes of a zlib stream are the Adler-32 checksum, so dropping one leaves
        // the stream incomplete.
        QTest::newRow("cut in the checksum") << good.left(good.size() - 1);
        QByteArray badSum = good;
        // Flipping the lowest bit of the final byte keeps the length but breaks the checksum.
        badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) ^ 0x01);
        QTest::newRow("wrong checksum") << badSum;
        QByteArray badData = good;
        badData[good.size() / 2] = char(badData.at(good.size() / 2) ^ 0xFF);
        QTest::newRow("corrupt data") << badData;
        // Extra bytes after a complete stream, and a second stream, must both be refused rather
        // than ignored.
        QTest::newRow("trailing bytes") << good + QByteArray("junk");
        QTest::newRow("two streams") << good + good;
        QTest::newRow("gzip, not zlib") << rawDeflate("hello", 15 + 16);
        QTest::newRow("raw deflate, not zlib") << rawDeflate("hello", -15);
        QTest::newRow("plain text") << QByteArray("<?xml version='1.0'?>");
    }
    void refusedStreams()
    {
        QFETCH(QByteArray, stream);
        QString error;
        QVERIFY(!getUnzip(stream, &error).has_value());
        // Every refusal also sets the error text.
        QVERIFY(!error.isEmpty());
    }

    void inflateIsBounded()
    {
        // A small hostile reply that inflates to 32 MiB of zeros.
        const QByteArray bomb = zlibDeflate(QByteArray(32 * 1024 * 1024, '\0'));
        // Confirms the input really is small-to-large: under 64 KiB packed, 32 MiB unpacked,
        // against a 1 MiB allowance.
        QVERIFY(bomb.size() < 64 * 1024);
        QString error;
        QVERIFY(!zlibInflate(bomb, &error, 1024 * 1024).has_value());
        QVERIFY(error.contains(QStringLiteral("limite")));

        // The bound is inclusive.
        const QByteArray exact = zlibDeflate(QByteArray(1000, 'z'));
        QCOMPARE(zlibInflate(exact, nullptr, 1000).value_or(QByteArray()).size(), 1000);
        QVERIFY(!zlibInflate(exact, nullptr, 999).has_value());

        // Calls without their own bound use the process-wide one.
        QCOMPARE(inflateLimit(), kDefaultInflateLimit);
        // The limit is lowered below the 1000-byte payload so that getUnzip, which takes no bound,
        // must fail; resetting it afterwards keeps later tests in the process unaffected.
        setInflateLimit(999);
        QVERIFY(!getUnzip(exact).has_value());
        setInflateLimit(kDefaultInflateLimit);
        QVERIFY(getUnzip(exact).has_value());
    }

    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        // Digests are compared as upper-case hex strings.
        QTest::newRow("empty") << ""
                               << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("abc") << "abc"
                             << "900150983CD24FB0D6963F7D28E17F72";
        // Hashed as the Windows-1252 byte 0xE7, not as UTF-8.
        QTest::newRow("c cedilla")
            << "ç"
            << QString::fromLatin1(
                   QCryptographicHash::hash("\xE7", QCryptographicHash::Md5).toHex().toUpper());
    }
    void md5()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(getMD5(text), digest);
    }

    void strToByte()
    {
        // Each decimal digit character becomes a byte of that value: "0129" gives 0x00 0x01 0x02
        // 0x09.
        QCOMPARE(StrToByte("0129"), QByteArray("\x00\x01\x02\x09", 4));
        QCOMPARE(StrToByte(""), QByteArray());
    }

    void webIdentifier_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("id");
        // "ddmmyyyy" as a number (leading zero dropped), divided by 37, remainder dropped.
        QTest::newRow("05/03/2024") << QDate(2024, 3, 5) << "136000";
        // 1 January 2000 gives 1012000; 37 × 27351 = 1011987, leaving remainder 13.
        QTest::newRow("01/01/2000") << QDate(2000, 1, 1) << "27351";
        QTest::newRow("29/02/2024") << QDate(2024, 2, 29) << "784379";
        QTest::newRow("31/12/2099") << QDate(2099, 12, 31) << "841137";
    }
    void webIdentifier()
    {
        QFETCH(QDate, date);
        QFETCH(QString, id);
        QCOMPARE(kIdWebDivisor, 37);
        QCOMPARE(getIDWeb(date), id);
        // The hash form is the MD5 of the web id text, and it is already upper case.
        QCOMPARE(getIDWebMD5(date), getMD5(id));
        QCOMPARE(getIDWebMD5(date), getIDWebMD5(date).toUpper());
    }

    void identityForms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        const QDate day(2024, 3, 5);
        QTest::newRow("web id packed")
            << int(IdentityForm::WebIdPacked) << int(QMetaType::QByteArray) << getIDWeb(day);
        QTest::newRow("hash packed")
            << int(IdentityForm::HashPacked) << int(QMetaType::QByteArray) << getIDWebMD5(day);
        QTest::newRow("hash external")
            << int(IdentityForm::HashExternal) << int(QMetaType::QByteArray) << getIDWebMD5(day);
        QTest::newRow("hash text")
            << int(IdentityForm::HashText) << int(QMetaType::QString) << getIDWebMD5(day);
        QTest::newRow("web id text")
            << int(IdentityForm::WebIdText) << int(QMetaType::QString) << getIDWeb(day);
    }
    void identityForms()
    {
        QFETCH(int, form);
        QFETCH(int, type);
        QFETCH(QString, text);
        // Form and type travel as int because the table columns are int; they are cast back here.
        const auto f = IdentityForm(form);
        const QDate day(2024, 3, 5);
        const QVariant arg = identityArgument(f, day);
        QCOMPARE(arg.typeId(), type);
        QCOMPARE(identityText(f, arg).value_or(QString()), text);
        // Matching is by day: an argument built for one day must fail against the next day, and
        // one built for the previous day must fail against this one.
        QVERIFY(identityMatches(f, arg, day));
        QVERIFY(!identityMatches(f, arg, day.addDays(1)));
        QVERIFY(!identityMatches(f, identityArgument(f, day.addDays(-1)), day));
        // Building again for the same day gives an equal QVariant, so the argument depends only on
        // form and day.
        QCOMPARE(identityArgument(f, day), arg); // back to the first day: its own again
        // The wrong carrier (text for bytes or the other way round) is refused.
        const QVariant other = type == QMetaType::QString ? QVariant(getZip(text)) : QVariant(text);
        QVERIFY(!identityText(f, other).has_value());
        QVERIFY(!identityMatches(f, other, day));
    }

    void sqlIdentityWithCredentials()
    {
        const QDate day(2024, 3, 5);
        // A login and a password follow the web id with the "&&__" and "|_|" separators, and
        // identityArgument also accepts such a ready-made string.
        const QString id = getIDWeb(day) + "&&__" + "login" + "|_|" + "senha";
        const QVariant arg = identityArgument(IdentityForm::WebIdPacked, id);
        QCOMPARE(identityText(IdentityForm::WebIdPacked, arg).value_or(QString()), id);
        // The argument still matches the day with the credentials appended after the web id.
        QVERIFY(identityMatches(IdentityForm::WebIdPacked, arg, day));
        // The None form yields an invalid QVariant, meaning no identity argument at all.
        QVERIFY(!identityArgument(IdentityForm::None, day).isValid());
    }
};

QTEST_GUILESS_MAIN(TstPacking)
#include "tst_packing.moc"
