// CA_WS: where the file is looked for, and what a request then trusts.
#include "TestCertificates.h"

#include "config/ServerTrust.h"
#include "config/StationSettings.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTest>

using namespace zx;

class TstServerTrust : public QObject {
    Q_OBJECT
private slots:
    // A relative name is taken from the folder of configura.ini; blanks around it go.
    void caFileFromConfiguration_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // "@" stands for the program folder
        QTest::newRow("missing: system store") << QString() << QString();
        QTest::newRow("blank: system store") << "   " << QString();
        QTest::newRow("absolute") << "/etc/zentrix/ca.pem" << "/etc/zentrix/ca.pem";
        QTest::newRow("relative") << "ca.pem" << "@/ca.pem";
        QTest::newRow("relative, folder, blanks") << "  certs/../certs/ca.pem " << "@/certs/ca.pem";
    }
    void caFileFromConfiguration()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        FakePlatform fp;
        StationSettings s;
        if (!stored.isNull())
            QVERIFY(s.installFile().writeString(StationSettings::kConfig, ServerTrust::kCaKey, stored));
        expected.replace(QLatin1Char('@'), QDir::cleanPath(fp.programFolder()));
        QCOMPARE(ServerTrust::caFile(s), expected);
    }

    // Only the named authorities are believed; a file without one believes nobody and
    // says so, and never falls back to the system's store.
    void trustedAuthorities()
    {
        zxtest::TestCertificates pki;
        QVERIFY2(pki.ok(), qPrintable(pki.error()));
        const QSslCertificate ca = QSslCertificate::fromPath(pki.caFile()).value(0);
        QVERIFY(!ca.isNull());

        QString problem;
        QSslConfiguration c = ServerTrust::configuration(pki.caFile(), &problem);
        QCOMPARE(c.caCertificates(), QList<QSslCertificate>{ca});
        QVERIFY(problem.isEmpty());
        QCOMPARE(c.peerVerifyMode(), QSslSocket::VerifyPeer);
        QCOMPARE(c.protocol(), QSsl::TlsV1_2OrLater);

        QFile der(pki.folder() + QStringLiteral("/ca.der"));
        QVERIFY(der.open(QIODevice::WriteOnly));
        der.write(ca.toDer());
        der.close();
        QCOMPARE(ServerTrust::configuration(der.fileName()).caCertificates(), QList<QSslCertificate>{ca});

        // The server's key is no certificate at all.
        for (const QString &wrong : QStringList{pki.keyFile(), pki.folder() + QStringLiteral("/none.pem")}) {
            problem.clear();
            c = ServerTrust::configuration(wrong, &problem);
            QVERIFY(c.caCertificates().isEmpty());
            QVERIFY2(problem.contains(QStringLiteral("CA_WS")) && problem.contains(wrong), qPrintable(problem));
        }

        // Without CA_WS the system's store stays in charge.
        problem.clear();
        c = ServerTrust::configuration(QString(), &problem);
        QVERIFY(problem.isEmpty());
        QCOMPARE(c.caCertificates(), QSslConfiguration::defaultConfiguration().caCertificates());
    }
};

QTEST_MAIN(TstServerTrust)
#include "tst_servertrust.moc"
