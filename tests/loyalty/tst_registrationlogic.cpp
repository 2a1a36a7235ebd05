// The registration cards' plain logic: the statements a descriptor builds from the
// controls' values, the required check, control values under their masks, the credit
// checks and the adhesion term's dates and layout.
#include "loyalty/CreditoFicha.h"
#include "loyalty/DescritoresFicha.h"
#include "loyalty/TTQBClassBD.h"
#include "loyalty/TermoAdesao.h"
#include "loyalty/ValorControle.h"

#include "platform/fakes/FakePlatform.h"
#include "printing/Report.h"

#include <QtTest>

// Registers ValorExtra with the meta-type system so a QList of it can serve as a QTest data
// column.
Q_DECLARE_METATYPE(zx::fidelidade::ValorExtra)

using namespace zx;
using namespace zx::fidelidade;

namespace {

// A customer as the server holds it, bound to three controls.
TTQBClassBD cliente()
{
    // Column order is CNPJ_X, CPF_X, NOME_X, FONE_X. The first two are the keys used in the where
    // clauses, and NOME_X is required while FONE_X is not. CNPJ_X has no control, and FONE_X
    // starts with an empty stored value.
    return TTQBClassBD(QStringLiteral("KV_X"),
                       {{QStringLiteral("CNPJ_X"), {}, QStringLiteral("71826504000190"), true, true, {}},
                        {QStringLiteral("CPF_X"), {}, QStringLiteral("26739254806"), true, true,
                         QStringLiteral("edtCPF")},
                        {QStringLiteral("NOME_X"), {}, QStringLiteral("ANA"), false, true,
                         QStringLiteral("edtNome")},
                        {QStringLiteral("FONE_X"), {}, QString(), false, false,
                         QStringLiteral("edtFone")}});
}

using Atuais = TTQBClassBD::Atuais;

} // namespace

// Tests for the registration card logic. TTQBClassBD descriptors are rebuilt from cliente() in
// each test, so no state passes between tests.
class TstRegistrationLogic : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the controls' current values, the extra column values and the update that
    // alteracoes must build. An empty string means nothing is to be sent.
    void changeSet_data()
    {
        QTest::addColumn<Atuais>("atuais");
        QTest::addColumn<QList<ValorExtra>>("extras");
        QTest::addColumn<QString>("sql");
        // These values equal the stored ones, including the empty phone matching its empty stored
        // value.
        const Atuais iguais{{"CPF_X", "26739254806"}, {"NOME_X", "ANA"}, {"FONE_X", ""}};
        // The where clause lists the key columns with their stored values, in column order, and
        // ends with a space.
        const QString onde = " where CNPJ_X=ENCRIP[71826504000190] and CPF_X=ENCRIP[26739254806] ";
        QTest::newRow("nothing changed, nothing sent") << iguais << QList<ValorExtra>{} << QString();
        // An extra is always written, so it alone produces an update even when no column changed.
        QTest::newRow("an extra always travels")
            << iguais << QList<ValorExtra>{{"CREID_X", "1"}} << "update KV_X set CREID_X=ENCRIP[1]" + onde;
        Atuais fone = iguais;
        fone["FONE_X"] = "1138881001";
        QTest::newRow("only the changed column")
            << fone << QList<ValorExtra>{} << "update KV_X set FONE_X=ENCRIP[1138881001]" + onde;
        Atuais dois = fone;
        dois["NOME_X"] = "ANA MARIA";
        // Changed columns come in descriptor order, NOME_X before FONE_X, whatever the map's
        // order. The extras follow them.
        QTest::newRow("changes in column order, then extras")
            << dois << QList<ValorExtra>{{"CREID_X", "2"}}
            << "update KV_X set NOME_X=ENCRIP[ANA MARIA],FONE_X=ENCRIP[1138881001],CREID_X=ENCRIP[2]" + onde;
        Atuais apagado = iguais;
        apagado["NOME_X"] = "";
        // Clearing a stored value counts as a change and sends an empty ENCRIP[].
        QTest::newRow("a value emptied is a change")
            << apagado << QList<ValorExtra>{} << "update KV_X set NOME_X=ENCRIP[]" + onde;
    }
    void changeSet()
    {
        QFETCH(Atuais, atuais);
        QFETCH(QList<ValorExtra>, extras);
        QFETCH(QString, sql);
        QCOMPARE(cliente().alteracoes(atuais, extras), sql);
    }

    // After the server took the values, the next change set carries only new changes,
    // and the keys stay the stored ones.
    void confirmedValuesAreNotSentAgain()
    {
        // confirma takes the given values as the stored ones, so later calls to alteracoes compare
        // against them.
        TTQBClassBD d = cliente();
        Atuais a{{"CPF_X", "26739254806"}, {"NOME_X", "BIA"}, {"FONE_X", "11"}};
        d.confirma(a);
        // The same values right after confirming produce no statement.
        QCOMPARE(d.alteracoes(a), QString());
        a["FONE_X"] = "12";
        // Only the phone differs now; the name BIA, confirmed before, is not sent again.
        QCOMPARE(d.alteracoes(a), QStringLiteral("update KV_X set FONE_X=ENCRIP[12] where "
                                                 "CNPJ_X=ENCRIP[71826504000190] and CPF_X=ENCRIP[26739254806] "));
    }

    void insertAndRewrite()
    {
        TTQBClassBD d = cliente();
        // The insert lists every descriptor column in order, then the extra REF_X. The empty
        // stored phone is sent as ENCRIP[].
        QCOMPARE(d.insercao({{"REF_X", "17/05/2009"}}),
                 QStringLiteral("insert into KV_X (CNPJ_X,CPF_X,NOME_X,FONE_X,REF_X) values "
                                "(ENCRIP[71826504000190],ENCRIP[26739254806],ENCRIP[ANA],ENCRIP[],"
                                "ENCRIP[17/05/2009])"));
        // The rewrite sends every column that is not a key, changed or not.
        QCOMPARE(d.regravacao({{"NOME_X", "ANA"}, {"FONE_X", "9"}}, {{"CREID_X", "1"}}),
                 QStringLiteral("update KV_X set NOME_X=ENCRIP[ANA],FONE_X=ENCRIP[9],CREID_X=ENCRIP[1] "
                                "where CNPJ_X=ENCRIP[71826504000190] and CPF_X=ENCRIP[26739254806] "));
    }

    // Each row sets CNPJ_X's stored value and the control values, and names the first required
    // column found blank. An empty name means none is blank.
    void requiredCheck_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<Atuais>("atuais");
        QTest::addColumn<QString>("primeiro");
        const Atuais cheio{{"CPF_X", "1"}, {"NOME_X", "ANA"}, {"FONE_X", ""}};
        QTest::newRow("all filled; optional blank") << "7182" << cheio << QString();
        Atuais semNome = cheio;
        // Spaces alone count as blank because values are trimmed before the check.
        semNome["NOME_X"] = "   ";
        QTest::newRow("blank after trimming") << "7182" << semNome << "NOME_X";
        // With both CPF_X and NOME_X empty, CPF_X is reported because it comes first. FONE_X is
        // absent from the map but is not required.
        Atuais nada{{"CPF_X", ""}, {"NOME_X", ""}};
        QTest::newRow("first in order") << "7182" << nada << "CPF_X";
        // CNPJ_X has no control, so its stored value is checked instead of the map. The same
        // filled map passes in the first row only because that row stores "7182".
        QTest::newRow("a column without control checks its stored value") << "" << cheio << "CNPJ_X";
    }
    void requiredCheck()
    {
        QFETCH(QString, cnpj);
        QFETCH(Atuais, atuais);
        QFETCH(QString, primeiro);
        TTQBClassBD d = cliente();
        d.setValor(QStringLiteral("CNPJ_X"), cnpj);
        const int i = d.primeiroObrigatorioVazio(atuais);
        // A negative index means no required column is blank; otherwise the index points into
        // campos().
        QCOMPARE(i < 0 ? QString() : d.campos().at(i).nome, primeiro);
    }

    // The cards' own descriptors: columns in the server's order, keys and required ones.
    void descriptors_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QStringList>("chaves");
        QTest::addColumn<QStringList>("obrigatorias");
        // Both complementary descriptors require these five address columns after their two keys.
        const QStringList endereco{"ENDER_LOGRA", "ENDER_BAIRR", "ENDER_CIDAD", "ENDER_ESTAD", "ENDER_CEP"};
        // The customer descriptor has five columns: two keys and four required columns.
        QTest::newRow("customer") << "KV_FUNCIONARIO" << 5 << QStringList{"CNPJ_INSTI", "CPF_FUNCI"}
                                  << QStringList{"CNPJ_INSTI", "CPF_FUNCI", "DESCR_FUNCI", "NASCI_FUNCI"};
        QTest::newRow("complementary") << "KV_DADCOMP" << 32 << QStringList{"CNPJ_COMPL", "CPF_COMPL"}
                                       << QStringList{"CNPJ_COMPL", "CPF_COMPL"} + endereco;
        QTest::newRow("partner") << "KV_DADCOMP QOVA" << 15 << QStringList{"CNPJ_COMPL", "CPF_COMPL"}
                                 << QStringList{"CNPJ_COMPL", "CPF_COMPL"} + endereco;
    }
    void descriptors()
    {
        QFETCH(QString, tabela);
        QFETCH(int, colunas);
        QFETCH(QStringList, chaves);
        QFETCH(QStringList, obrigatorias);
        const QString cnpj = QStringLiteral("71826504000190");
        // The descriptor factory is chosen by table name. Any name other than the first two goes
        // to descritorDadCompParceira.
        const TTQBClassBD d = tabela == u"KV_FUNCIONARIO" ? descritorFuncionario(cnpj)
            : tabela == u"KV_DADCOMP"                     ? descritorDadComp(cnpj)
                                                          : descritorDadCompParceira(cnpj);
        QCOMPARE(d.campos().size(), colunas);
        QStringList k, o;
        // Key and required names are collected in descriptor order, so the comparisons below also
        // check that order.
        for (const TTQBField &c : d.campos()) {
            if (c.chave)
                k << c.nome;
            if (c.obrig)
                o << c.nome;
            // Every bound control but the institution's key has a control.
            QCOMPARE(c.controle.isEmpty(), c.nome.startsWith(u"CNPJ_"));
        }
        QCOMPARE(k, chaves);
        QCOMPARE(o, obrigatorias);
        // Each factory stores the CNPJ it was given as the first column's value.
        QCOMPARE(d.campos().first().valor, cnpj);
        // In both complementary descriptors the last column is bound to EdtCPFPAtr.
        if (tabela != u"KV_FUNCIONARIO") // the referrer closes the complementary record
            QCOMPARE(d.campos().last().controle, QStringLiteral("EdtCPFPAtr"));
    }

    // Each row gives the typed text, the mask's delphi form and the value that must be stored.
    void controlValue_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("valor");
        // Masked phone, CPF and CEP text keep only their digits, and a mask left unfilled gives an
        // empty value.
        QTest::newRow("phone: digits only") << "(11)3888-1001" << kMascaraFone.delphi << "1138881001";
        QTest::newRow("phone left empty") << "()-" << kMascaraFone.delphi << "";
        QTest::newRow("cpf") << "267.392.548-06" << kMascaraCpf.delphi << "26739254806";
        QTest::newRow("cep") << "01431-000" << kMascaraCep.delphi << "01431000";
        // A date keeps its slashes, yet an unfilled date mask "//" still gives an empty value.
        QTest::newRow("date keeps its slashes") << "12/03/1985" << kMascaraData.delphi << "12/03/1985";
        QTest::newRow("date left empty is blank") << "//" << kMascaraData.delphi << "";
        // Text with no mask is only trimmed.
        QTest::newRow("plain text trimmed") << "  RUA A 1 " << QString() << "RUA A 1";
    }
    void controlValue()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mascara);
        QFETCH(QString, valor);
        QCOMPARE(valorControle(texto, mascara), valor);
    }

    // Each row gives the typed limit, the institution's maximum as text, the due day and the
    // FalhaCredito that confereCredito must return.
    void credit_data()
    {
        QTest::addColumn<QString>("limite");
        QTest::addColumn<QString>("maximo");
        QTest::addColumn<QString>("dia");
        QTest::addColumn<int>("falha");
        // A limit equal to the maximum passes, while one centavo more fails with LimiteMaximo. The
        // comparison is therefore inclusive, at cent precision.
        QTest::newRow("at the highest allowed, day 25") << "200,00" << "200,00" << "25" << int(FalhaCredito::Nenhuma);
        QTest::newRow("one centavo above") << "200,01" << "200,00" << "25" << int(FalhaCredito::LimiteMaximo);
        // "1.500" without decimals reads as 1500 and passes under a 3.000,00 maximum.
        QTest::newRow("institution allows more") << "1.500" << "3.000,00" << "1" << int(FalhaCredito::Nenhuma);
        // A zero or empty limit fails with Limite.
        QTest::newRow("zero") << "0,00" << "200,00" << "10" << int(FalhaCredito::Limite);
        QTest::newRow("empty") << "" << "200,00" << "10" << int(FalhaCredito::Limite);
        // Day 30 and a blank day fail with Vencimento, while days 1, 5 and 25 pass.
        QTest::newRow("day 30") << "100" << "200,00" << "30" << int(FalhaCredito::Vencimento);
        QTest::newRow("day blank") << "100" << "200,00" << "" << int(FalhaCredito::Vencimento);
        QTest::newRow("day 5") << "100" << "200,00" << "5" << int(FalhaCredito::Nenhuma);
    }
    void credit()
    {
        QFETCH(QString, limite);
        QFETCH(QString, maximo);
        QFETCH(QString, dia);
        QFETCH(int, falha);
        // lido receives the limit that confereCredito read; this test checks only the returned
        // failure.
        Money lido;
        QCOMPARE(int(confereCredito(limite, limitePermitido(maximo), dia, lido)), falha);
    }

    // limitePermitido parses the institution's maximum and falls back to 200,00 when the text is
    // empty or not a number.
    void highestLimitDefaults()
    {
        QCOMPARE(limitePermitido(QStringLiteral("3.000,00")).format(), QStringLiteral("3.000,00"));
        QCOMPARE(limitePermitido(QString()).format(), QStringLiteral("200,00"));
        QCOMPARE(limitePermitido(QStringLiteral("x")).format(), QStringLiteral("200,00"));
        // The refusal names 200,00 whatever the institution allows.
        QCOMPARE(mensagemCredito(FalhaCredito::LimiteMaximo),
                 QStringLiteral("O valor máximo do limite é de R$: 200,00!!!"));
    }

    // Each row gives the card's issue text and the contract date that dataContrato returns for a
    // fixed today.
    void contractDate_data()
    {
        QTest::addColumn<QString>("emissao");
        QTest::addColumn<QDate>("data");
        const QDate hoje(2026, 12, 13);
        // An issue on the cut day, or no issue date at all, gives today. An issue from the next
        // day on gives the issue date itself.
        QTest::newRow("issued on the cut day") << "01/06/2009" << hoje;
        QTest::newRow("issued the day after") << "02/06/2009" << QDate(2009, 6, 2);
        QTest::newRow("recent card") << "10/01/2024" << QDate(2024, 1, 10);
        QTest::newRow("no date") << "" << hoje;
    }
    void contractDate()
    {
        QFETCH(QString, emissao);
        QFETCH(QDate, data);
        // Today is passed in explicitly, so the result does not depend on the clock.
        QCOMPARE(dataContrato(emissao, QDate(2026, 12, 13)), data);
    }

    void termLayout()
    {
        FakePlatform fp; // the print date comes from the clock
        // dataPorExtenso writes the weekday, the day, the month name and the year in Portuguese,
        // joined by commas and "de".
        QCOMPARE(dataPorExtenso(QDate(2026, 12, 13)), QStringLiteral("domingo, 13 de dezembro de 2026"));
        DadosTermo d;
        d.estabelecimento = QStringLiteral("AUTO POSTO ESTRELA LTDA");
        d.cnpjEstab = QStringLiteral("71.826.504/0001-90");
        d.dataCadastro = QDate(2024, 1, 10);
        d.cliente = QStringLiteral("ZILDA MARQUES PORTO");
        d.logradouro = QStringLiteral("RUA A");
        d.numero = QStringLiteral("115");
        d.limite = QStringLiteral("1.180,00");
        // camposTermo yields one string per pipeline field of the report. Index 2 holds the
        // registration date as dd/MM/yyyy, and index 6 holds street and number joined by ", ".
        const QStringList campos = camposTermo(d);
        QCOMPARE(campos.size(), rptTermoAdesao().pipeline.fields.size());
        QCOMPARE(campos.at(2), QStringLiteral("10/01/2024"));
        QCOMPARE(campos.at(6), QStringLiteral("RUA A, 115"));

        // One page per copy, each with the data and the obligations' text.
        const ReportLayout layout = rptTermoAdesao();
        // The fields are joined with '|' and parsed back into one record through the layout's
        // pipeline.
        const ReportData::Record rec = ReportData::parseLine(layout.pipeline, campos.join(u'|'));
        Report r(layout);
        // Two copies of the same record give the two pages checked below.
        r.setRecords({rec, rec});
        // The place-and-date label is set directly, so the page text does not depend on the clock.
        r.setLabel(QStringLiteral("lblLocalData"), QStringLiteral("SAO PAULO, quarta-feira, 10 de janeiro de 2024."));
        const ReportDocument doc = r.build();
        QCOMPARE(doc.pageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            QCOMPARE(doc.textOf(QStringLiteral("Cliente"), p), QStringLiteral("ZILDA MARQUES PORTO"));
            QCOMPARE(doc.textOf(QStringLiteral("Limite"), p), QStringLiteral("1.180,00"));
            QVERIFY(doc.texts(p).contains(QStringLiteral("TERMO DE ADESÃO")));
            QVERIFY(doc.texts(p).contains(QStringLiteral("Assinatura Gerente Loja (carimbo Loja)")));
        }
    }
};

// Runs the tests under a full QApplication, unlike the GUI-less loyalty logic tests.
QTEST_MAIN(TstRegistrationLogic)
#include "tst_registrationlogic.moc"
