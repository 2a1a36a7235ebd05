// The handler registry: every operation of the catalogue is either answered by a
// handler or refused with the "not served" fault, and a new handler is all it takes
// to serve one more.
#include "helper_server.h"
#include "service/protocol/Packing.h"
#include "service/protocol/ServiceCatalog.h"

#include <QtTest>

using namespace zx;
using namespace zx::server;

namespace {

// What the stations call today and this server must keep answering.
const QSet<QString> kServed
    = { "kv1.getResp", "kv1.getResCart", "kv1.getAutoriz", "kv1.CancAutoriz", "kv1_F.getResp",
          "kv1_F.getResCart", "kv1_F.getAutoriz", "kv1_F.CancAutoriz", "kv3.getDSXML2",
          "kv3.execSQL2", "kv3.execTrans", "kv3.getDatHor", "kv3.getUserOk", "servico.getUltMatr",
          "kv3.altStatCart", "kv3.altDepFunc", "kv3.altLimitFunc", "kv3.altAjuCust",
          "kv3.getAntParcFut", "kv3.ajustAcum", "kv3.ajustAcumTp2", "kv3.altIdUser",
          "kv3.incFuncXML", "kv2.getFuncSint", "kv2.getFuncAnalit", "kv2.getAutApFec",
          "kv2.getRelAut", "kv2.getERF", "kv2.getDebResFc", "kv2.getAutUserPer",
          "servico.dispFechDiar", "kv2.getTxtNFe", "kv2.setNF_RPS", "kv2.getNfPdf", "kv2.addRPS",
          "kv2.setRPSTx", "kv2.getCodCPTFol", "kv2.getResFcAl", "kv3.setAjusFinFood",
          "kv2.getFatFidelid", "kv3_F.getIndicDiret" };

// Test handler that answers its operations with fixed text, a colon and one named request
// parameter, or with "no" when identityOk is false. It lets the registry and dispatcher be watched
// without any real logic.
class FixedAnswer : public ServiceHandler {
public:
    // Only the parameter pointer is stored, not a copy of its text, so callers pass string
    // literals.
    FixedAnswer(QList<OperationKey> ops, QString answer, const char *parameter = "prmCons")
        : m_ops(std::move(ops))
        , m_answer(std::move(answer))
        , m_parameter(parameter)
    {
    }
    QList<OperationKey> operations() const override { return m_ops; }
    OperationResult handle(const OperationCall &call) override
    {
        OperationResult r;
        // With answer "RELATORIO" and parameter "chavFood" carrying "pedido", the value is
        // "RELATORIO:pedido".
        r.value = call.identityOk ? m_answer + u':' + call.text(m_parameter) : QStringLiteral("no");
        return r;
    }

private:
    QList<OperationKey> m_ops;
    QString m_answer;
    const char *m_parameter;
};

} // namespace

class TstHandlers : public QObject {
    Q_OBJECT

private slots:
    void everyOperationHandledOrRefused_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("operation");
        // One row per operation of every catalogue service, named "service.operation".
        for (const auto &s : protocol::ServiceCatalog::services())
            for (const auto &op : s.operations)
                QTest::newRow(qPrintable(s.name + u'.' + op.name)) << s.name << op.name;
    }
    void everyOperationHandledOrRefused()
    {
        QFETCH(QString, service);
        QFETCH(QString, operation);
        zxtest::DemoServer d;
        // The registry must serve exactly the operations in kServed. A handler added without an
        // entry in kServed fails here, and so does an entry with no handler.
        const bool served = d.dispatcher().registry().serves(service, operation);
        QCOMPARE(served, kServed.contains(service + u'.' + operation));
        // The empty argument list may make a served handler fault on its input, but only a missing
        // handler yields the "not served" fault.
        const auto r = d.call(service, operation, {});
        if (served) {
            // Answered by its handler: a value, or at most a fault about the (empty)
            // request itself, never the "not served" one.
            QVERIFY2(
                r.ok() || !r.fault.string.contains("não atendida"), qPrintable(r.fault.string));
        } else {
            QCOMPARE(int(r.kind), int(soap::SoapResponse::Fault));
            QCOMPARE(r.fault.code, QStringLiteral("soap:Server"));
            QCOMPARE(r.fault.string,
                "Operação declarada mas não atendida por este servidor: " + service + u'.'
                    + operation);
        }
    }

    void registryRefusesWhatIsNotInTheCatalogueOrTaken_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown operation") << "kv1"
                                           << "dropAll"
                                           << "catalogue";
        QTest::newRow("operation of another service") << "kv1"
                                                      << "getDatHor"
                                                      << "catalogue";
        QTest::newRow("already served") << "kv1"
                                        << "getAutoriz"
                                        << "two handlers";
    }
    // The handler lists a free key together with a refused one. Registration is all or nothing, so
    // the free key must stay unserved as well.
    void registryRefusesWhatIsNotInTheCatalogueOrTaken()
    {
        QFETCH(QString, service);
        QFETCH(QString, operation);
        QFETCH(QString, reason);
        zxtest::DemoServer d;
        HandlerRegistry &reg = d.dispatcher().registry();
        QString error;
        // The first operation is free: a refused handler registers none of its operations.
        QVERIFY(!reg.add(std::make_unique<FixedAnswer>(
                             QList<ServiceHandler::OperationKey> {
                                 { "kv3", "getConfFood" }, { service, operation } },
                             "x"),
            &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(!reg.serves("kv3", "getConfFood"));
        // The registry's existing state is left as it was: kv1.getAutoriz is still served, and the
        // unknown keys still are not.
        QCOMPARE(reg.serves(service, operation), kServed.contains(service + u'.' + operation));
    }

    // Serving one more operation: write a handler, register it. Identity, unpacking and
    // packing come from the catalogue.
    void newHandlerServesItsOperation()
    {
        zxtest::DemoServer d;
        QVERIFY(d.dispatcher().registry().add(std::make_unique<FixedAnswer>(
            QList<ServiceHandler::OperationKey> { { "kv3", "getConfFood" } }, "RELATORIO", "chavFood")));
        // "pedido" is passed positionally; the catalogue maps it to the chavFood parameter that
        // the handler echoes.
        QCOMPARE(d.callText("kv3", "getConfFood", { "pedido" }), QStringLiteral("RELATORIO:pedido"));
        // A date five days in the past gives an identity that fails the check, so the handler sees
        // identityOk false and answers "no".
        QCOMPARE(d.callText("kv3", "getConfFood", { "pedido" }, d.now.date().addDays(-5)),
            QStringLiteral("no"));
        // Registering getConfFood serves only that key; other declared operations stay unserved.
        QVERIFY(!d.dispatcher().registry().serves("kv2", "getTtDebFc"));
    }
};

QTEST_GUILESS_MAIN(TstHandlers)
#include "tst_handlers.moc"
