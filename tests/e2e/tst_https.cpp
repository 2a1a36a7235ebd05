// The station and zentrix-server over HTTPS, with certificates made by openssl for the
// test: a sale, its reversal and the web user go through when CA_WS names the authority;
// a station that cannot verify the server (no CA_WS, an expired certificate, another
// authority, an unreadable CA_WS) refuses it with the connection message and the line
// saying why, and the server receives no request at all.
#include "helper_server.h"
#include "helper_typing.h"

#include "TestCertificates.h"
#include "TestSupport.h"

#include "DemoSeed.h"
#include "config/ServerTrust.h"
#include "config/StationHttpClient.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "merchant/CardPage.h"
#include "platform/fakes/FakePlatform.h"
#include "service/Atualizacao.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "shell/TFrmPrincipal.h"

#include <QLineEdit>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

enum class CaSetting { None, TestAuthority, OtherAuthority, Unreadable };

// Counts lines that contain the needle, not occurrences: a line naming it twice still adds one,
// because the bool from contains adds as 0 or 1.
int count(const QStringList &lines, const QString &needle)
{
    int n = 0;
    for (const QString &l : lines)
        n += l.contains(needle);
    return n;
}

// Log lines of answered calls: the dated lines other than refusals (the server's own
// notes at start begin with its name).
int answeredCalls(const QStringList &log)
{
    int n = 0;
    // The isEmpty check comes first because front() must not be called on an empty string. A line
    // then counts only if it starts with a digit and lacks "refused:", so the server's start-up
    // notes and its refusals add nothing.
    for (const QString &l : log)
        n += !l.isEmpty() && l.front().isDigit() && !l.contains(QLatin1String("refused:"));
    return n;
}

// Reads SITUA_VEND from every row of the station's sales table, in table order, and joins them
// with commas. One pending sale gives "P", and a cancelled row followed by a pending one gives
// "C,P". Closing first makes open read the table afresh after the window's work. The "<cannot
// open>" marker makes a failed open show up in the comparison instead of matching.
QString localSituation(TDM &dm)
{
    DbfTable &t = dm.CDSVenda;
    t.close();
    if (!t.open())
        return QStringLiteral("<cannot open>");
    QStringList all;
    for (t.first(); !t.eof(); t.next())
        all << t.asString("SITUA_VEND");
    t.close();
    return all.join(u',');
}

} // namespace

// Lets QTest::addColumn<CaSetting> and QFETCH carry the enum in data rows.
Q_DECLARE_METATYPE(CaSetting)

class TstHttps : public QObject {
    Q_OBJECT

    std::unique_ptr<zxtest::TestCertificates> pki;
    // Made fresh in init and destroyed last in cleanup. pki, by contrast, lives for the whole test
    // case.
    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrmPrincipal> frame;
    // Not owned: it points at a child of frame, so it is reset together with frame.
    CardPage *page = nullptr;

    // The path returned here is written to the station's settings and then expected back from
    // ServiceSettings and StationHttpClient. None yields an empty value, and Unreadable yields
    // missing.pem inside the certificate folder. The return after the switch covers values outside
    // the four enumerators.
    QString caPath(CaSetting ca) const
    {
        switch (ca) {
        case CaSetting::None:
            return {};
        case CaSetting::TestAuthority:
            return pki->caFile();
        case CaSetting::OtherAuthority:
            return pki->otherCaFile();
        case CaSetting::Unreadable:
            return pki->folder() + QStringLiteral("/missing.pem");
        }
        return {};
    }
    // With expired set, the server starts with the expired certificate's options. Its base must be
    // https on the loopback address, so every URL later built from it goes over TLS.
    void startServer(bool expired = false)
    {
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why, pki->serverOptions(expired)), qPrintable(why));
        QVERIFY(srv->base().startsWith(QLatin1String("https://127.0.0.1:")));
    }
    void startStation(CaSetting ca)
    {
        QString why;
        // Segment 1 makes this an ordinary sale station. The settings are written before dm is
        // created.
        QVERIFY2(prepareStation(*fp, srv->base(), 1, &why), qPrintable(why));
        StationSettings s;
        // Writes CA_WS into the install file. The next line confirms that the service client reads
        // back the same path, so the refusals tested below come from this setting.
        QVERIFY(s.installFile().writeString(StationSettings::kConfig, ServerTrust::kCaKey, caPath(ca)));
        QCOMPARE(ServiceSettings::endpoint().caFile, caPath(ca));
        dm = std::make_unique<TDM>();
    }
    void openWindow()
    {
        // The singleton's company number is cleared so that a value left by an earlier test does
        // not carry into start-up.
        Twc::instance().cnpjEstac.clear();
        frame = std::make_unique<TFrmPrincipal>(*dm, QStringList{QStringLiteral("zentrix")});
        page = frame->findChild<CardPage *>();
        QVERIFY(page);
        frame->show();
        // Waits for start-up and activation so that later clicks and typed text reach this window.
        QTRY_VERIFY(frame->startupFinished());
        QApplication::setActiveWindow(frame.get());
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    }
    QPushButton *validar() { return zxtest::byName<QPushButton>(frame.get(), QStringLiteral("BtnValidar")); }
    void sell(const QString &value)
    {
        frame->activatePage(TFrmPrincipal::Page::Autorizar);
        zxtest::byName<QLineEdit>(frame.get(), QStringLiteral("EdtNrCartao"))->setText(Demo::card());
        zxtest::byName<QLineEdit>(frame.get(), QStringLiteral("EdtValor"))->setText(value);
        // The password handler is queued before the click because the password dialog opens during
        // the click.
        fp->dialogs->formHandlers.push_back(holderTypesPassword(Demo::cardPassword()));
        validar()->click();
    }

private slots:
    void initTestCase()
    {
        pki = std::make_unique<zxtest::TestCertificates>();
        QVERIFY2(pki->ok(), qPrintable(pki->error()));
    }
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime();
        fp->keys->deliver = true;
    }
    void cleanup()
    {
        if (frame) {
            // Answers No to the question that closing asks about a pending sale, so the pending
            // row is kept.
            fp->dialogs->answers.push_back(MsgButton::No); // a pending sale stays for later
            frame->close();
        }
        // Teardown order: the window goes while dm and fp still exist, then dm, then the server,
        // then the base override, and fp goes last because the others use it.
        frame.reset();
        page = nullptr;
        dm.reset();
        srv.reset();
        ServiceSettings::setBaseOverride({});
        fp.reset();
    }
    void cleanupTestCase() { pki.reset(); }

    void saleReversalAndWebUserOverHttps()
    {
        startServer();
        startStation(CaSetting::TestAuthority);
        openWindow();
        // Clears the dialogs left by start-up, so the final comparison sees only what the sale and
        // reversal showed.
        fp->dialogs->clear();

        sell(QStringLiteral("61,00"));
        const QString number = page->ultimaAutorizacao();
        QVERIFY2(!number.isEmpty(), qPrintable(fp->dialogs->texts().join(" | ")));
        QCOMPARE(serverSales(srv->databasePath(), "A", Demo::card()), 1);

        frame->activatePage(TFrmPrincipal::Page::Extorno);
        // The round trip through toLongLong drops leading zeros, so "000123" is typed as "123".
        zxtest::byName<QLineEdit>(frame.get(), QStringLiteral("EdtAutoriz"))->setText(QString::number(number.toLongLong()));
        // The reversal asks for the merchant's web user. Its handler is queued before the click.
        fp->dialogs->formHandlers.push_back(webUserTypes(Demo::merchantUser(), Demo::merchantUserPassword()));
        validar()->click();
        QCOMPARE(localSituation(*dm), QStringLiteral("C"));
        QCOMPARE(serverSales(srv->databasePath(), "C", Demo::card()), 1);
        // The sale moved from A to C on the server instead of a second row being added.
        QCOMPARE(serverSales(srv->databasePath(), "A", Demo::card()), 0);

        // A separate Twc, given the merchant company, asks the web user once more over HTTPS,
        // which accounts for the second getUserOk.
        Twc wc;
        wc.cnpjEstac = Demo::merchantCnpj();
        fp->dialogs->formHandlers.push_back(webUserTypes(Demo::merchantUser(), Demo::merchantUserPassword()));
        QString login;
        QVERIFY(wc.valUserWeb(login));
        QCOMPARE(login, Demo::merchantUser());

        const QStringList log = srv->log();
        QCOMPARE(count(log, QStringLiteral("getAutoriz")), 1);
        QCOMPARE(count(log, QStringLiteral("getUserOk")), 2); // the reversal's web user, then valUserWeb
        QCOMPARE(count(log, QStringLiteral("refused:")), 0);
        // The sale's confirmation only: no connection message on the way.
        QCOMPARE(fp->dialogs->texts(), QStringList{QStringLiteral("Confirma a autorização de R$: 61,00?")});
    }

    // The station refuses the server before a request leaves it: the sale stays pending
    // on the station, nothing reaches the server's tables or its call log.
    void untrustedServerIsSentNothing_data()
    {
        QTest::addColumn<CaSetting>("ca");
        QTest::addColumn<bool>("expired");
        QTest::newRow("no CA_WS: system store") << CaSetting::None << false;
        // Only the TestAuthority row uses the expired server certificate; in the other rows the
        // certificate is valid but the station cannot verify it.
        QTest::newRow("expired certificate") << CaSetting::TestAuthority << true;
        QTest::newRow("another authority") << CaSetting::OtherAuthority << false;
        QTest::newRow("CA_WS names no file") << CaSetting::Unreadable << false;
    }
    void untrustedServerIsSentNothing()
    {
        QFETCH(CaSetting, ca);
        QFETCH(bool, expired);
        startServer(expired);
        startStation(ca);
        openWindow();
        fp->dialogs->clear();

        sell(QStringLiteral("62,00"));
        // An empty last authorization together with the local "P" shows that the sale stayed on
        // the station.
        QVERIFY(page->ultimaAutorizacao().isEmpty());
        QCOMPARE(localSituation(*dm), QStringLiteral("P"));
        // The connection message and the refusal reason arrive as one text, joined by a newline.
        const QString refused = kMsgConexaoInternet + u'\n' + ServerTrust::kCertificadoRecusado;
        QVERIFY2(fp->dialogs->texts().contains(refused), qPrintable(fp->dialogs->texts().join(" | ")));

        Twc wc;
        wc.cnpjEstac = Demo::merchantCnpj();
        fp->dialogs->clear();
        fp->dialogs->formHandlers.push_back(webUserTypes(Demo::merchantUser(), Demo::merchantUserPassword()));
        QString login;
        // The web user check fails too, this time with the page-connection message in front of the
        // same reason.
        QVERIFY(!wc.valUserWeb(login));
        QCOMPARE(fp->dialogs->texts(), QStringList{kMsgConexaoPagina + u'\n' + ServerTrust::kCertificadoRecusado});

        // No server row in any of the four situations, so nothing of the sale reached the server's
        // tables.
        for (const char *situation : {"A", "R", "C", "P"})
            QCOMPARE(serverSales(srv->databasePath(), situation, Demo::card()), 0);
        QStringList log;
        // The server writes to its log asynchronously, so the log is re-read on each poll until
        // two failed handshakes appear, one for the sale and one for the web user. Only after that
        // is the absence of answered calls checked.
        QTRY_VERIFY((log = srv->log(), count(log, QStringLiteral("TLS handshake failed")) >= 2));
        QCOMPARE(answeredCalls(log), 0);
    }

    // The plain HTTP client of the station trusts exactly what the service client does.
    void plainClientTrustsTheSame_data()
    {
        QTest::addColumn<CaSetting>("ca");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("test authority") << CaSetting::TestAuthority << false << true;
        QTest::newRow("no CA_WS") << CaSetting::None << false << false;
        QTest::newRow("expired") << CaSetting::TestAuthority << true << false;
    }
    void plainClientTrustsTheSame()
    {
        QFETCH(CaSetting, ca);
        QFETCH(bool, expired);
        QFETCH(bool, trusted);
        startServer(expired);
        startStation(ca);
        StationHttpClient http;
        // A fresh StationSettings reads the CA_WS that startStation has just written.
        http.aplicaConexao(StationSettings());
        QCOMPARE(http.caFile(), caPath(ca));
        std::unique_ptr<QNetworkReply> reply(http.get(QUrl(srv->base() + QStringLiteral("kv1.asmx"))));
        // Allows up to ten seconds for either the answer or the handshake failure.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        if (trusted) {
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QVERIFY(reply->readAll().startsWith("kv1"));
            // motivoFalha gives an empty string on success and kCertificadoRecusado on a handshake
            // failure, the same text the service client shows.
            QCOMPARE(StationHttpClient::motivoFalha(reply.get()), QString());
        } else {
            QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
            QCOMPARE(StationHttpClient::motivoFalha(reply.get()), ServerTrust::kCertificadoRecusado);
            QCOMPARE(answeredCalls(srv->log()), 0);
        }
    }

    // The update package over https is checked against the same authorities.
    void updateDownloadTrustsTheSame()
    {
        startServer();
        startStation(CaSetting::TestAuthority);
        StationSettings s;
        // Points the update download at the test server, so the package URL is https too.
        QVERIFY(s.installFile().writeString(StationSettings::kConfig, ServiceSettings::kUpdateUrlKey,
                                            srv->base() + QStringLiteral("atualizacao/Zentrix.zip")));
        Twc wc;
        baixaAtualizacao(wc, false, QStringLiteral("9.9.9.9"));
        // The fake platform records the processes started. Exactly one process is expected, its
        // arguments naming the test authority and ending with the package URL.
        QCOMPARE(fp->processes->started.size(), 1);
        const QStringList args = fp->processes->started.first().arguments;
        QVERIFY(args.contains(QStringLiteral("--ca-certificate=") + pki->caFile()));
        QCOMPARE(args.last(), srv->base() + QStringLiteral("atualizacao/Zentrix.zip"));
    }
};

// Creates the application object the widgets need. initTestCase runs once, and init and cleanup
// run around each test slot.
QTEST_MAIN(TstHttps)
#include "tst_https.moc"
