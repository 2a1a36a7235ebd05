// The station's copy of the food invoices: one header per key, and the items merged
// from the server: a changed credit is taken, a new collaborator appended with a card,
// the rows of other invoices and those the server no longer lists left alone.
#include "food/FaturasLocais.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"

#include <QtTest>

using namespace zx;
using namespace zx::food;

namespace {

protocol::TRegist item(const QString &cpf, const QString &name, const QString &credit)
{
    return { { "CPF_FUNCI", "DESCR_FUNCI", "VALOR_ITFOO" }, { cpf, name, credit } };
}

QStringList describe(const QList<ItemFatura> &items)
{
    QStringList out;
    for (const ItemFatura &i : items)
        out << i.cpf + u'|' + i.nome + u'|' + i.credito + u'|' + i.confiCart;
    out.sort();
    return out;
}

} // namespace

class TstFaturasLocais : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<TDM> dm;

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        dm = std::make_unique<TDM>();
        QVERIFY(dm->criaTabelas());
    }
    void cleanup()
    {
        dm.reset();
        fp.reset();
    }

    void oneHeaderPerKey()
    {
        FaturasLocais f(*dm);
        QVERIFY(!f.temCabecalho());
        QVERIFY(f.gravaCabecalho("2", "01/05/2024 09:30:00", "A"));
        QVERIFY(f.gravaCabecalho("1", "03/04/2024 09:30:00", "B"));
        QVERIFY(f.gravaCabecalho("2", "01/05/2024 09:30:00", "B"));
        QCOMPARE(f.situacao("2"), QStringLiteral("B"));
        QCOMPARE(f.situacao("1"), QStringLiteral("B"));
        QCOMPARE(f.situacao("9"), QString());
        QVERIFY(dm->CDSFood.open());
        QCOMPARE(dm->CDSFood.recordCount(), 2);
        dm->CDSFood.close();
    }

    void itemsMerge()
    {
        FaturasLocais f(*dm);
        QVERIFY(f.mesclaItens("2", { item("72395810400", "PAULO", "175,00"), item("83406921504", "RENATA", "150,00") }));
        QVERIFY(f.mesclaItens("3", { item("72395810400", "PAULO", "50,00") }));
        // The server changed one credit, added a collaborator and no longer lists RENATA.
        QVERIFY(f.mesclaItens("2", { item("723.958.104-00", "PAULO", "190,00"),
                                       item("94517032606", "SERGIO & FILHOS", "150,00") }));
        QCOMPARE(describe(f.itens("2")),
            QStringList({ "72395810400|PAULO|190,00|1", "83406921504|RENATA|150,00|1",
                "94517032606|SERGIO & FILHOS|150,00|1" }));
        QCOMPARE(describe(f.itens("3")), QStringList({ "72395810400|PAULO|50,00|1" }));
        QVERIFY(f.itens("4").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstFaturasLocais)
#include "tst_faturaslocais.moc"
