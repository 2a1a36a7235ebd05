// The service-invoice calls of the service client against a live zentrix-server: the
// RPS batch, the city's return file read back into the server, the staff's new RPS and
// its rate, an employer's payroll code, and a refused user forgotten.
#include "helper_server.h"
#include "TestSupport.h"

#include "DemoSeed.h"
#include "food/ServiceInvoiceCalls.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"

#include <QtTest>

using namespace zx;
using namespace zxe2e;

class TstFoodServiceInvoices : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<ServerProcess> srv;
    const server::DemoFacts &f = server::demoFacts();

    // Reads NOTA_RPS of one RPS row, as a string.
    QString note(int rps)
    {
        return serverScalar(srv->databasePath(), "SELECT NOTA_RPS FROM rps WHERE CHAVE_RPS = ?", { rps })
            .toString();
    }

private slots:
    // No local store or page host is needed here; only the fake platform, the server and a cleared
    // `Twc` login are set up.
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime(); // the server's day: the client identity
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why), qPrintable(why));
        ServiceSettings::setBaseOverride(srv->base());
        Twc::instance().limpaLoginWeb();
    }
    void cleanup()
    {
        srv.reset();
        fp.reset();
        ServiceSettings::setBaseOverride(QString());
    }

    // `getTxtNFe` returns the pending batch as CR LF text: a header line starting "H|", a line per
    // RPS carrying the CNPJ and value, and a "T" trailer with the count and total, here 2 and
    // 219.80.
    void batchThenReturnFile()
    {
        Twc &wc = Twc::instance();
        const QString batch = food::getTxtNFe(wc);
        QVERIFY2(batch.startsWith(QStringLiteral("H|004728|")), qPrintable(batch));
        QVERIFY(batch.contains(QStringLiteral("|%1|89.90|").arg(f.foodCnpj)));
        QVERIFY(batch.contains(QStringLiteral("\r\nT|2|219.80\r\n")));

        // As the city's file comes: blank lines between, LF or CR LF.
        const QString reply = food::setNF_RPS(wc,
            QStringLiteral("\r\nN|1|21|AA11-BB22|%1\n\n   \r\nE|2|ALIQUOTA DIVERGENTE\r\n")
                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        QVERIFY2(reply.startsWith(QStringLiteral("SUCESSO: 1 NF-e registrada(s), 1 RPS recusado(s)")),
            qPrintable(reply));
        QCOMPARE(note(1), QStringLiteral("21"));
        QCOMPARE(note(2), QStringLiteral("0"));
        QVERIFY(fp->dialogs->messages.isEmpty());

        // Only the refused one is still pending.
        const QString again = food::getTxtNFe(wc);
        QVERIFY2(again.contains(QStringLiteral("\r\nR|2|")) && !again.contains(QStringLiteral("\r\nR|1|")),
            qPrintable(again));
    }

    // The staff user adds an RPS of "45,00", which is stored as 4500 cents under key 5. Setting
    // its rate to "4,00" stores 400. The user stays logged in after these successful calls.
    void staffCalls()
    {
        Twc &wc = Twc::instance();
        wc.guardaUsuarioWeb({ f.staffUser, f.staffUserPassword });
        const QString added = food::addRPS(wc, { f.loyaltyCnpj, QStringLiteral("45,00"),
            QStringLiteral("TAXA DE ADESAO"), QDate(), QStringLiteral("3,00") });
        QCOMPARE(Twc::getParam(added, QStringLiteral("CHAVE_RPS")), QStringLiteral("5"));
        QCOMPARE(serverScalar(srv->databasePath(), "SELECT VALOR_RPS FROM rps WHERE CHAVE_RPS = 5").toInt(), 4500);
        QCOMPARE(food::setRPSTx(wc, QStringLiteral("5"), QStringLiteral("4,00")), QStringLiteral("SUCESSO"));
        QCOMPARE(serverScalar(srv->databasePath(), "SELECT ALIQU_RPS FROM KV_RPSDET WHERE CHAVE_RPS = 5").toInt(), 400);
        QVERIFY(wc.temUsuarioWeb());

        // An employer's user is refused and forgotten.
        wc.guardaUsuarioWeb({ QStringLiteral("PILAR"), QStringLiteral("8642") });
        const QString refused = food::setRPSTx(wc, QStringLiteral("5"), QStringLiteral("2,00"));
        QVERIFY2(refused.contains(QStringLiteral("USUARIO SEM PERMISSAO")), qPrintable(refused));
        QVERIFY(!wc.temUsuarioWeb());
    }

    void payrollCode()
    {
        Twc &wc = Twc::instance();
        wc.guardaUsuarioWeb({ QStringLiteral("PILAR"), QStringLiteral("8642") });
        // The period is passed with spaces around it. The code returned must begin with 202606
        // followed by the first eight digits of the CNPJ, which shows the period is trimmed and
        // reordered as year then month.
        const QString reply = food::getCodCPTFol(wc, f.foodCnpj, QStringLiteral(" 06/2026 "));
        QVERIFY2(reply.contains(QStringLiteral("<CODIG_FOLHA>202606") + f.foodCnpj.left(8)), qPrintable(reply));
        QVERIFY(wc.temUsuarioWeb());
    }

    void unreachableServer()
    {
        // The server is stopped before the call, so the request cannot connect. The reply is
        // empty, and the first line of the message shown is the connection warning.
        srv.reset();
        const QString reply = food::getTxtNFe(Twc::instance());
        QCOMPARE(reply, QString());
        QCOMPARE(fp->dialogs->lastText().section(u'\n', 0, 0),
            QStringLiteral("Erro ao tentar acessar. Verifique a conexão com a Internet!!!"));
    }
};

QTEST_MAIN(TstFoodServiceInvoices)
#include "tst_food_serviceinvoices.moc"
