// The logic under the employee card page: the search argument and which card is
// shown, what a save sends, which actions a status offers, weak passwords and the
// local password queue.
#include "institution/CardMaintenance.h"
#include "institution/CardSearch.h"
#include "institution/PasswordQueue.h"
#include "institution/PasswordQueueSender.h"
#include "institution/PasswordRules.h"

#include "config/CripLocal.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"

#include <QtTest>

using namespace zx;

namespace {

// Builds a table the way a server reply arrives: the rows are packed into the XML list text and
// then parsed back; the field order must match the values from linha.
protocol::TblTemp registros(const QList<QStringList> &linhas)
{
    const QStringList campos{"NUMER_CARTA", "LIMIT_CARTA", "ACUMU_CARTA", "SITUA_CARTA", "CPF_FUNCI",
                             "DESCR_FUNCI", "DEPEN_FUNCI", "VALOR_AJUDA", "MATRI_FUNCI", "NASCI_FUNCI",
                             "CELUL_FUNCI", "LIMIT_PADRA", "SITUA_FUNCI"};
    protocol::TblTemp t;
    const auto n = protocol::setTblTempXMLSt(
        protocol::joinLines(protocol::getXMLListV(campos, linhas)), t);
    // The parse result must be present; in release builds Q_ASSERT compiles to nothing.
    Q_ASSERT(n);
    return t;
}

// With the defaults, the limit of 800,00 less the accumulated 150,50 leaves the balance of 649,50
// that the cardShown rows expect.
QStringList linha(const QString &cartao, const QString &situacao, const QString &limiteCartao = "800,00",
                  const QString &padrao = "0,00", const QString &acumulado = "150,50")
{
    return {cartao, limiteCartao, acumulado, situacao, "31855421700", "ANA", "", "", "0001",
            "12/03/1985", "11988887777", padrao, "1"};
}

} // namespace

class TstCardLogic : public QObject {
    Q_OBJECT
private slots:
    // A CPF is stripped to digits and left-padded to eleven ("123.456.789-0" becomes 01234567890),
    // a card number to ten digits with its display spaces removed, and a matrícula is only
    // trimmed.
    void searchArgument_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("CPF of ten digits") << 0 << "123.456.789-0" << "01234567890" << "C.CPF_FUNCI";
        QTest::newRow("card of five digits") << 1 << "12345" << "0000012345" << "C.NUMER_CARTA";
        QTest::newRow("card as displayed") << 1 << "607 000 100 1" << "6070001001" << "C.NUMER_CARTA";
        QTest::newRow("matrícula with blanks") << 2 << "  00A1 " << "00A1" << "FC.MATRI_FUNCI";
    }
    void searchArgument()
    {
        QFETCH(int, tipo);
        QFETCH(QString, digitado);
        QFETCH(QString, valor);
        QFETCH(QString, coluna);
        // The institution's CNPJ and the card type are appended encrypted after the searched
        // column.
        const QString sql = pesquisaCartao::sql(TipoPesquisa(tipo), digitado, "60815427000190", "1");
        QVERIFY2(sql.contains(" where " + coluna + " = ENCRIP[" + valor
                              + "] and C.CNPJ_INSTI = ENCRIP[60815427000190] and C.TIPO_CARTA = ENCRIP[1]"),
                 qPrintable(sql));
        // The select list starts with the card columns in the order that registros uses.
        QVERIFY(sql.startsWith("select C.NUMER_CARTA, C.LIMIT_CARTA, C.ACUMU_CARTA, C.SITUA_CARTA, FC.CPF_FUNCI"));
    }

    // Active (1) or blocked (3) cards win over cancelled (2) ones in any order, and among only
    // cancelled cards the last is chosen.
    void cardShown_data()
    {
        QTest::addColumn<QList<QStringList>>("linhas");
        QTest::addColumn<QString>("tipoInstituicao");
        QTest::addColumn<QString>("cartao");
        QTest::addColumn<QString>("limite");
        QTest::addColumn<QString>("saldo");
        QTest::newRow("cancelled then active")
            << QList<QStringList>{linha("6070000001", "2"), linha("6070000002", "1")} << "2"
            << "6070000002" << "800,00" << "649,50";
        QTest::newRow("active before a later cancelled")
            << QList<QStringList>{linha("6070000001", "3"), linha("6070000002", "2")} << "2"
            << "6070000001" << "800,00" << "649,50";
        QTest::newRow("only cancelled: the last")
            << QList<QStringList>{linha("6070000001", "2"), linha("6070000002", "2")} << "2"
            << "6070000002" << "800,00" << "649,50";
        // A non-zero standard limit replaces the card's own limit: 1.000,00 − 150,50 = 849,50.
        QTest::newRow("standard limit first")
            << QList<QStringList>{linha("6070000001", "1", "800,00", "1.000,00")} << "2" << "6070000001"
            << "1.000,00" << "849,50";
        // Type 3 institutions take only the standard limit, so a zero standard limit shows 0,00
        // even though the card limit is 800,00.
        QTest::newRow("food card: only the standard limit")
            << QList<QStringList>{linha("6070000001", "1", "800,00", "0,00", "0,00")} << "3" << "6070000001"
            << "0,00" << "0,00";
    }
    void cardShown()
    {
        QFETCH(QList<QStringList>, linhas);
        QFETCH(QString, tipoInstituicao);
        QFETCH(QString, cartao);
        QFETCH(QString, limite);
        QFETCH(QString, saldo);
        const CartaoLido c = pesquisaCartao::escolhe(registros(linhas), tipoInstituicao);
        QVERIFY(c.encontrado);
        QCOMPARE(c.numero, cartao);
        QCOMPARE(c.limite.format(2, true), limite);
        QCOMPARE((c.limite - c.acumulado).format(2, true), saldo);
        // An empty table yields a card that is not found.
        QVERIFY(!pesquisaCartao::escolhe({}, "2").encontrado);
    }

    void changeSet()
    {
        DadosFuncionario lido;
        lido.matricula = "0001";
        lido.dependente = "LUCIA";
        lido.telefone = "(11)9888-8777";
        lido.nascimento = "12/03/1985";
        lido.limite = Money::parse("1.500,00").value();
        lido.ajuda = Money::parse("150,00").value();
        const QString cnpj = "60815427000190", cpf = "318.554.217-00";
        // Identical read and edited data produce no change at all.
        QVERIFY(manutencaoCartao::alteracoes(lido, lido, cnpj, cpf, true).vazio());

        DadosFuncionario fone = lido;
        fone.telefone = "(11)3333-4444";
        auto c = manutencaoCartao::alteracoes(lido, fone, cnpj, cpf, true);
        QVERIFY(c.basicas.isEmpty());
        // The phone number goes out as digits only, and the formatted CPF goes out as digits
        // inside ENCRIP.
        QCOMPARE(c.comandos,
                 QStringList{"update KV_FUNCIONARIO set CELUL_FUNCI = ENCRIP[1133334444] where CNPJ_INSTI = "
                             "ENCRIP[60815427000190] and CPF_FUNCI = ENCRIP[31855421700]"});

        DadosFuncionario tudo = lido;
        tudo.dependente = "JOAO ";
        tudo.limite = Money::parse("2000").value();
        tudo.ajuda = Money::parse("175,50").value();
        tudo.matricula = "0101";
        tudo.situacaoInterna = "2";
        c = manutencaoCartao::alteracoes(lido, tudo, cnpj, cpf, true);
        // Basic changes carry code, old and new values: the dependant is trimmed, and amounts lose
        // the thousands dot and trailing zeros (1.500,00 becomes 1500 and 175,50 becomes 175,5).
        QCOMPARE(c.basicas, (QList<AlteracaoBasica>{{"ADF", "LUCIA", "JOAO"}, {"ALC", "1500", "2000"},
                                                    {"AJC", "150", "175,5"}}));
        // The matrícula and the internal status each become a separate update command, in that
        // order.
        QCOMPARE(c.comandos.size(), 2);
        QVERIFY(c.comandos[0].contains("MATRI_FUNCI = ENCRIP[0101]"));
        QVERIFY(c.comandos[1].contains("SITUA_FUNCI = ENCRIP[2]"));
        // The loyalty page has no matrícula nor allowance.
        c = manutencaoCartao::alteracoes(lido, tudo, cnpj, cpf, false);
        // With false, the allowance change and the matrícula command are left out, leaving two
        // basic changes and one command.
        QCOMPARE(c.basicas.size(), 2);
        QCOMPARE(c.comandos.size(), 1);
    }

    void actionsOfAStatus_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("cartao");
        // block, cancel, unblock, authorization, term, assistant, reprint, password, forward
        QTest::addColumn<QString>("esperado");
        // Each digit follows the column order listed above; 1 means the action is offered.
        QTest::newRow("active") << "1" << true << "110101110";
        QTest::newRow("blocked") << "3" << true << "011101110";
        // Status 0 offers the same actions as status 3.
        QTest::newRow("temporarily blocked") << "0" << true << "011101110";
        QTest::newRow("cancelled") << "2" << true << "000110001";
        // Without a card, only reprint and password remain, whatever the status.
        QTest::newRow("no card") << "1" << false << "000000110";
    }
    void actionsOfAStatus()
    {
        QFETCH(QString, situacao);
        QFETCH(bool, cartao);
        QFETCH(QString, esperado);
        const auto a = manutencaoCartao::acoes(situacao, cartao);
        QString s;
        // The flags are read in the order of the comment above esperado, so the string lines up
        // with the data rows.
        for (bool b : {a.bloquear, a.cancelarDefinitivo, a.desbloquear, a.imprimirAutorizacao, a.termo,
                       a.assistente, a.reimprimir, a.senha, a.antecipar})
            s += b ? u'1' : u'0';
        QCOMPARE(s, esperado);
    }

    void weakPasswords_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("fraca");
        QTest::newRow("rising") << "123456" << true;
        QTest::newRow("falling") << "654321" << true;
        QTest::newRow("six equal") << "777777" << true;
        // Pairs that rise by one each time count as a run, as in 77-88-99 or 99-88-77.
        QTest::newRow("rising pairs from 7") << "778899" << true;
        QTest::newRow("falling pairs ending in 7") << "998877" << true;
        // The birth date 12/03/1985 passed below is weak when written as ddMMyy.
        QTest::newRow("birth date") << "120385" << true;
        QTest::newRow("digest of a run of three") << protocol::getMD5("123456") << true;
        QTest::newRow("ordinary") << "583920" << false;
        // Repeated digits that do not step by one are accepted.
        QTest::newRow("pairs not in a row") << "113355" << false;
    }
    void weakPasswords()
    {
        QFETCH(QString, senha);
        QFETCH(bool, fraca);
        QCOMPARE(senhaCartao::senhaFraca(senha, "12/03/1985"), fraca);
        // A birth date that is no date adds no rule and does not fail.
        QCOMPARE(senhaCartao::senhaFraca("120385", "99/99/1985"), false);
    }

    void passwordQueue()
    {
        FakePlatform fp;
        TDM dm;
        QVERIFY(dm.criaTabelas());
        // The queue works on the CDSIDEnviar dataset, which must exist first, hence the
        // criaTabelas check.
        PasswordQueue fila(dm.CDSIDEnviar);
        QVERIFY(fila.enfileira("60815427000190", {{"31855421700", "583920"}}));
        // Queuing the same CPF again replaces its earlier password, so three entries leave two
        // pending, and the first holds the newer 602817.
        QVERIFY(fila.enfileira("60815427000190", {{"31855421700", "602817"}, {"40233190600", "402913"}}));
        auto p = fila.pendentes();
        QCOMPARE(p.size(), 2);
        QCOMPARE(p[0].cpf, QStringLiteral("31855421700"));
        QCOMPARE(p[0].senha, QStringLiteral("602817"));
        // Nothing in the shared folder shows the password or the CPF.
        dm.CDSIDEnviar.open();
        dm.CDSIDEnviar.first();
        QVERIFY(!dm.CDSIDEnviar.asString("OBS").contains("602817"));
        // The CPF column holds the cripLocal form, and the OBS column never holds the plain
        // password.
        QCOMPARE(dm.CDSIDEnviar.asString("CPF").trimmed(), cripLocal("31855421700"));
        dm.CDSIDEnviar.close();
        // A row an older program wrote in clear is still read.
        dm.CDSIDEnviar.open();
        QVERIFY(dm.CDSIDEnviar.append());
        dm.CDSIDEnviar.setAsString("CNPJ", cripLocal("60815427000190"));
        dm.CDSIDEnviar.setAsString("CPF", cripLocal("51720844300"));
        // A password stored in plain text in OBS is still returned by pendentes, next to the
        // encrypted ones.
        dm.CDSIDEnviar.setAsString("OBS", "294715");
        QVERIFY(dm.CDSIDEnviar.post());
        dm.CDSIDEnviar.close();
        p = fila.pendentes();
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[2].senha, QStringLiteral("294715"));
        // remove takes the entries it is given and deletes their rows, leaving the queue empty.
        QVERIFY(fila.remove(p));
        QVERIFY(fila.pendentes().isEmpty());
    }

    void passwordList()
    {
        protocol::TblTemp t;
        // The password list parses back as one record per pair, and value_or(-1) turns a failed
        // parse into a count that cannot match.
        QCOMPARE(protocol::setTblTempXMLSt(
                     envioSenhas::listaSenhas({{"31855421700", "583920"}, {"40233190600", "402913"}}), t)
                     .value_or(-1),
                 2);
        // The password travels in the ID_USER field of its record.
        QCOMPARE(protocol::vlrRegByName(t[1], "ID_USER"), QStringLiteral("402913"));
    }
};

QTEST_MAIN(TstCardLogic)
#include "tst_cardlogic.moc"
