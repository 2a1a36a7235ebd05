// The company picker's lists: the kept file read back, a refresh that fails keeping
// the file, the order of the rows and the type-ahead; and the picker itself on a file.
#include "institution/CompanyList.h"
#include "institution/TfrmListInsti.h"

#include "common/core/Cp1252.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zx;

namespace {

QString institutions()
{
    return protocol::joinLines(protocol::getXMLListV(
        {"CNPJ_INSTI", "FANTA_PESSO", "DESCR_PESSO", "TIPO_INSTI"},
        {{"60815427000170", "METALURGICA HORIZONTE", "METALURGICA HORIZONTE S/A", "2"},
         {"11222333000181", "PAO e_e CIA", "PADARIA PAO e_e CIA LTDA", "3"},
         {"45312768000139", "MARCENARIA SOL", "MARCENARIA SOL LTDA", "2"},
         {"33444555000100", "MARIA ALIMENTOS", "MARIA ALIMENTOS LTDA", "4"}}));
}

bool write(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(cp1252::encode(text)) > 0;
}

QStringList column(const QTreeWidget *t, int c)
{
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        out << t->topLevelItem(i)->text(c);
    return out;
}

} // namespace

class TstCompanyList : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fp;

private slots:
    void init() { fp = std::make_unique<FakePlatform>(); }
    void cleanup()
    {
        ServiceSettings::setBaseOverride({});
        fp.reset();
    }

    void rowsOfEachKind()
    {
        const auto inst = relacaoEmpresas::linhas(institutions(), "1");
        QVERIFY(inst);
        QCOMPARE(inst->size(), 4);
        QCOMPARE(inst->at(1).cnpj, QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(inst->at(1).descricao, QStringLiteral("PAO & CIA"));
        QCOMPARE(inst->at(1).tipo, QStringLiteral("3"));
        // Merchants: the trade name is the third field; no type.
        const auto forn = relacaoEmpresas::linhas(
            protocol::joinLines(protocol::getXMLListV({"CNPJ_FORNE", "DESCR_PESSO", "FANTA_PESSO"},
                                                      {{"45312768000139", "MERCADO BOA COMPRA LTDA", "BOA COMPRA"}})),
            "2");
        QVERIFY(forn);
        QCOMPARE(forn->at(0).descricao, QStringLiteral("BOA COMPRA"));
        QVERIFY(forn->at(0).tipo.isEmpty());
        QVERIFY(!relacaoEmpresas::linhas(QStringLiteral("ERRO classe x"), "1"));
    }

    void orderAndTypeAhead()
    {
        auto l = *relacaoEmpresas::linhas(institutions(), "1");
        relacaoEmpresas::ordena(l, 1, true);
        QCOMPARE(l.first().descricao, QStringLiteral("MARCENARIA SOL"));
        QCOMPARE(relacaoEmpresas::buscaPrefixo(l, "MAR"), 0);
        QCOMPARE(relacaoEmpresas::buscaPrefixo(l, "MARI"), 1);
        QCOMPARE(relacaoEmpresas::buscaPrefixo(l, "mar"), -1); // case-sensitive
        QCOMPARE(relacaoEmpresas::buscaPrefixo(l, "X"), -1);
        relacaoEmpresas::ordena(l, 1, false);
        QCOMPARE(l.first().descricao, QStringLiteral("PAO & CIA"));
        relacaoEmpresas::ordena(l, 0, true);
        QCOMPARE(l.first().cnpj, QStringLiteral("11.222.333/0001-81"));
    }

    // The picker on a kept file: the station's row selected, header clicks sort and
    // reverse, letters search, Backspace forgets; a refresh with the server away keeps
    // the file and the list.
    void pickerOnTheKeptFile()
    {
        ServiceSettings::setBaseOverride(QStringLiteral("http://127.0.0.1:9/"));
        TfrmListInsti f("1", "45312768000139", Twc::instance());
        QVERIFY(write(f.caminhoArquivo(), institutions()));
        f.show();
        QVERIFY(fp->dialogs->messages.isEmpty());
        QTreeWidget *t = f.Lista();
        QCOMPARE(column(t, 1), (QStringList{"MARCENARIA SOL", "MARIA ALIMENTOS", "METALURGICA HORIZONTE", "PAO & CIA"}));
        QCOMPARE(t->currentItem()->text(0), QStringLiteral("45.312.768/0001-39"));
        emit t->header()->sectionClicked(1);
        QCOMPARE(column(t, 1).first(), QStringLiteral("PAO & CIA"));
        emit t->header()->sectionClicked(1);
        QCOMPARE(column(t, 1).first(), QStringLiteral("MARCENARIA SOL"));
        QTest::keyClicks(t, "mari");
        QCOMPARE(t->currentItem()->text(1), QStringLiteral("MARIA ALIMENTOS"));
        QCOMPARE(f.findChild<QLabel *>("LblBuscar")->text(), QStringLiteral("MARI"));
        QTest::keyClick(t, Qt::Key_Backspace);
        QTest::keyClicks(t, "p");
        QCOMPARE(t->currentItem()->text(1), QStringLiteral("PAO & CIA"));
        LinhaEmpresa e;
        QVERIFY(f.escolhida(e));
        QCOMPARE(e.tipo, QStringLiteral("3"));

        f.findChild<QPushButton *>("BtnAtualizar")->click();
        QCOMPARE(fp->dialogs->lastText(), kMsgConexaoInternet);
        QCOMPARE(t->topLevelItemCount(), 4);
        QFile kept(f.caminhoArquivo());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(cp1252::decode(kept.readAll()), institutions());
    }

    void pickerMessages_data()
    {
        QTest::addColumn<QString>("conteudo"); // null: no file
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no file") << QString() << "inexistente.";
        QTest::newRow("no records") << "<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n</DATASET>\r\n"
                                    << "Nenhuma instituição foi retornada!!!";
    }
    void pickerMessages()
    {
        QFETCH(QString, conteudo);
        QFETCH(QString, mensagem);
        TfrmListInsti f("2", "", Twc::instance());
        QCOMPARE(QFileInfo(f.caminhoArquivo()).fileName(), QStringLiteral("relFornecedor.xml"));
        if (!conteudo.isNull())
            QVERIFY(write(f.caminhoArquivo(), conteudo));
        f.show();
        QVERIFY2(fp->dialogs->lastText().endsWith(mensagem), qPrintable(fp->dialogs->lastText()));
        if (conteudo.isNull())
            QCOMPARE(fp->dialogs->lastText(), "Arquivo: " + f.caminhoArquivo() + " inexistente.");
        QCOMPARE(f.Lista()->topLevelItemCount(), 0);
        LinhaEmpresa e;
        QVERIFY(!f.escolhida(e));
    }
};

QTEST_MAIN(TstCompanyList)
#include "tst_companylist.moc"
