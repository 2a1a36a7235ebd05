// What the support console decides before it sends anything, and the texts it sends
// and shows: refused inputs, the padding of a search argument and of an authorization
// number, the bank code, the statements' value markers and quoting, the pending
// invoice list and the installation values of the default password and the invoice
// folders.
#include "institution/console/ConsoleChecks.h"
#include "institution/console/ConsoleSettings.h"
#include "institution/console/ConsoleSql.h"
#include "institution/console/RpsPendentes.h"

#include "config/IniFile.h"
#include "config/StationSettings.h"
#include "platform/fakes/FakePlatform.h"
#include "service/protocol/RecordList.h"

#include <QDir>
#include <QtTest>

using namespace zx;

class TstConsoleRules : public QObject {
    Q_OBJECT

private slots:
    void login_data()
    {
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("refusal");
        const QString longo = QStringLiteral("Login muito longo. Deverá ter no máximo 14 caracteres!!!");
        QTest::newRow("14 characters") << "ABCDEFGHIJKLMN" << QString();
        QTest::newRow("15 characters") << "ABCDEFGHIJKLMNO" << longo;
        // counted untrimmed, as typed
        QTest::newRow("14 and a blank") << "ABCDEFGHIJKLMN " << longo;
        QTest::newRow("blank") << "   " << "Não é permitido login em branco!!!";
        QTest::newRow("empty") << "" << "Não é permitido login em branco!!!";
        QTest::newRow("unchanged after trimming") << " ATUAL " << "O login não foi modificado!!!";
        QTest::newRow("closing bracket") << "A]B" << "O caractere ] não é permitido!!!";
    }
    void login()
    {
        QFETCH(QString, novo);
        QFETCH(QString, refusal);
        QCOMPARE(ConsoleChecks::recusaLogin(novo, QStringLiteral("ATUAL")), refusal);
    }

    void instalments_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<int>("atual");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("nova");
        QTest::newRow("abc is 1, the current value") << "abc" << 1 << "A parcela não foi modificada!!!" << 0;
        QTest::newRow("abc is 1, a change") << "abc" << 3 << QString() << 1;
        QTest::newRow("blank") << " " << 3 << "Não é permitido parcela em branco!!!" << 0;
        QTest::newRow("twelve") << "12" << 3 << QString() << 12;
        QTest::newRow("thirteen") << "13" << 3 << "Quantidade de parcelas superior ao permitido!!!" << 0;
        QTest::newRow("blanks around") << " 5 " << 3 << QString() << 5;
        QTest::newRow("zero") << "0" << 3 << "Quantidade de parcelas inválida!!!" << 0;
        QTest::newRow("negative") << "-2" << 3 << "Quantidade de parcelas inválida!!!" << 0;
    }
    void instalments()
    {
        QFETCH(QString, resposta);
        QFETCH(int, atual);
        QFETCH(QString, refusal);
        QFETCH(int, nova);
        int got = 0;
        QCOMPARE(ConsoleChecks::recusaParcelas(resposta, atual, &got), refusal);
        QCOMPARE(got, nova);
    }

    void searchArgument_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("CPF: digits, not filled") << 0 << "318.554.217-0" << "C.CPF_FUNCI" << "3185542170"
                                                 << "Informe o nº do CPF:";
        QTest::newRow("card of 4 digits") << 1 << "4001" << "C.NUMER_CARTA" << "0000004001"
                                          << "Inf. o nº do Cartão:";
        QTest::newRow("card with punctuation") << 1 << "607.000-1001" << "C.NUMER_CARTA" << "6070001001"
                                               << "Inf. o nº do Cartão:";
        QTest::newRow("matrícula trimmed, kept") << 2 << " 0002 " << "FC.MATRI_FUNCI" << "0002"
                                                 << "Informe a Matrícula:";
    }
    void searchArgument()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(QString, rotulo);
        const ConsoleChecks::Argumento a = ConsoleChecks::argumento(tipo, texto);
        QCOMPARE(a.coluna, coluna);
        QCOMPARE(a.valor, valor);
        QCOMPARE(ConsoleChecks::rotuloArgumento(tipo), rotulo);
    }

    void authorizationNumber_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("numero");
        QTest::newRow("leading zeros typed") << "00012345" << "000000012345";
        QTest::newRow("punctuation dropped") << "12.345" << "000000012345";
        QTest::newRow("no digits") << "abc" << "000000000000";
        QTest::newRow("twelve digits") << "123456789012" << "123456789012";
    }
    void authorizationNumber()
    {
        QFETCH(QString, texto);
        QFETCH(QString, numero);
        QCOMPARE(ConsoleChecks::autorizacao(texto), numero);
    }

    void bank_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("banco"); // empty: refused
        QTest::newRow("1") << "1" << "001";
        QTest::newRow("237") << "237" << "237";
        QTest::newRow("999") << "999" << "999";
        QTest::newRow("1000") << "1000" << QString();
        QTest::newRow("0") << "0" << QString();
        QTest::newRow("letters") << "BB" << QString();
    }
    void bank()
    {
        QFETCH(QString, texto);
        QFETCH(QString, banco);
        QCOMPARE(ConsoleChecks::banco(texto).value_or(QString()), banco);
    }

    void authorizationDetails_data()
    {
        QTest::addColumn<QString>("situa");
        QTest::addColumn<QString>("comd5");
        QTest::addColumn<QString>("tail");
        QTest::newRow("cancelled, with password") << "C" << "1" << "Situação: CANCELADA\rCom Senha?: SIM\r";
        QTest::newRow("active, without") << "A" << "0" << "Situação: ATIVA\rCom Senha?: NÃO\r";
    }
    void authorizationDetails()
    {
        QFETCH(QString, situa);
        QFETCH(QString, comd5);
        QFETCH(QString, tail);
        const protocol::TRegist r {
            { "DATA_VENDA", "CARTA_VENDA", "HORA_VENDA", "SITUA_VENDA", "DESCR_FUNCI", "DESCR_PESSO",
                "VALOR_VENDA", "PARCE_VENDA", "COMD5_VENDA" },
            { "01/12/2026", "6070001001", "10:15:00", situa, "ANA", "MERCADO", "84,90", "2", comd5 }
        };
        QCOMPARE(ConsoleChecks::detalhesAutorizacao(r),
            QStringLiteral("Dados da Autorização:\rCartão: 6070001001\rUsuário: ANA\rEstabelecimento: "
                           "MERCADO\rData: 01/12/2026\rHora: 10:15:00\rValor: 84,90\rQtde Parcelas: 2\r")
                + tail);
    }

    void statusCaption()
    {
        QCOMPARE(ConsoleChecks::legendaSituacao("1"), QStringLiteral("Bloquear"));
        QCOMPARE(ConsoleChecks::legendaSituacao("2"), QStringLiteral("Desbloquear"));
        QCOMPARE(ConsoleChecks::textoStatus("Bloquear"), QStringLiteral("Status: ATIVA"));
        QCOMPARE(ConsoleChecks::textoStatus("Ver Situação"), QStringLiteral("Status: BLOQUEADA"));
    }

    // Values meet the server inside markers; quoted literals keep a quote inside them.
    void statements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new login")
            << ConsoleSql::criaLogin("45312768000139", "202CB962AC59075B964B07152D234B70")
            << "insert into KV_USUARIO (LOGIN_USUAR, EMPRE_USUAR, DESCR_USUAR, SENHA_USUAR, VENDA_USUAR, "
               "FUNCI_USUAR, MYADM_USUAR) values (ENCRIP[45312768000139], ENCRIP[45312768000139], "
               "ENCRIP[45312768000139], '202CB962AC59075B964B07152D234B70', 'Hu3wZc5Tn0R=', "
               "'Hu3wZc5Tn0R=', 'Pb6sGy1Vk8J=')";
        QTest::newRow("login travels as typed")
            << ConsoleSql::alteraLogin("1", "VELHO", " NOVO")
            << "update KV_USUARIO set LOGIN_USUAR = ENCRIP[ NOVO] where EMPRE_USUAR = ENCRIP[1] and "
               "LOGIN_USUAR = ENCRIP[VELHO]";
        QTest::newRow("grace period, new")
            << ConsoleSql::incluiCarencia("3185542170", "60815427000170", "2027-01-12")
            << "insert into KV_NAOBLOQUEAR (CPF_FUNCI, CNPJ_INSTI, DATA_INCLU) values(ENCRIP[3185542170], "
               "ENCRIP[60815427000170], '2027-01-12')";
        QTest::newRow("grace period, again")
            << ConsoleSql::alteraCarencia("3185542170", "60815427000170", "2027-01-12")
            << "update KV_NAOBLOQUEAR set DATA_INCLU = '2027-01-12' where CPF_FUNCI = ENCRIP[3185542170] "
               "and CNPJ_INSTI = ENCRIP[60815427000170]";
        QTest::newRow("a quote in the integration code")
            << ConsoleSql::alteraCodigoRuvurer("1", "X' or '1'='1")
            << "update kv_fornecedor set ID_ALGOR = 'X'' or ''1''=''1' where CNPJ_FORNE = ENCRIP[1]";
        QTest::newRow("municipality code that is not a number")
            << ConsoleSql::incluiPessoa({ "1", "R", "F", "L", "N", "B", "2; drop", "e", "t", "f", "c", "1" })
            << "insert into kv_pessoa (CNPJ_PESSO, DESCR_PESSO, FANTA_PESSO, TIPO_PESSO, LOGRA_PESSO, "
               "NRRES_PESSO, BAIRR_PESSO, CHAVE_MUNIC, EMAIL_PESSO, TELEF_PESSO, FAX_PESSO, CELUL_PESSO, "
               "CNPJ_RESPO) values (ENCRIP[1], ENCRIP[R], ENCRIP[F], ENCRIP[2], ENCRIP[L], ENCRIP[N], "
               "ENCRIP[B], 0, ENCRIP[e], ENCRIP[t], ENCRIP[f], ENCRIP[c], ENCRIP[1])";
        QTest::newRow("pending count")
            << ConsoleSql::contaRpsPendentes("006381")
            << "select count(R.CHAVE_RPS) as QTDE from rps R where INSCR_MUNIC = '006381' and NOTA_RPS = 0 "
               "and VALOR_RPS <> 0 and SITUA_RPS = '1'";
    }
    void statements()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(sql, expected);
    }

    // Columns padded to 6, 11, 20 and 60; a longer value pushes the next column along.
    void pendingList()
    {
        protocol::TblTemp rows;
        QVERIFY(protocol::setTblTempXMLSt(
            protocol::joinLines(protocol::getXMLListV({ "CHAVE_RPS", "DATA_RPS", "CNPJ_TOMAD", "FANTA_PESSO" },
                { { "3", "05/12/2026", "60815427000170", "HORIZONTE" },
                    { "1234567", "06/12/2026", "1", "X" } })),
            rows));
        const QStringList lines = RpsPendentes::listagem(rows).split(u'\r');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("RPS   DATA       CNPJ                EMPRESA").leftJustified(97));
        QCOMPARE(lines[1],
            QStringLiteral("3     05/12/2026 60815427000170      HORIZONTE").leftJustified(97));
        QCOMPARE(lines[2], QStringLiteral("123456706/12/2026 1                   X").leftJustified(98));
        QCOMPARE(RpsPendentes::inscricao(0), QStringLiteral("004728"));
        QCOMPARE(RpsPendentes::inscricao(1), QStringLiteral("006381"));
        QCOMPARE(RpsPendentes::inscricao(2), QString());
    }

    void installationValues_data()
    {
        QTest::addColumn<QString>("stored"); // SENHA_PADRAO; "-" for missing
        QTest::addColumn<QString>("digest");
        QTest::newRow("default 123") << "-" << "202CB962AC59075B964B07152D234B70";
        QTest::newRow("three digits") << "456" << "250CF8B51C773F3F8DC8B4BE867A9A02";
        QTest::newRow("not three digits") << "12a" << "202CB962AC59075B964B07152D234B70";
        QTest::newRow("four digits") << "1234" << "202CB962AC59075B964B07152D234B70";
    }
    void installationValues()
    {
        QFETCH(QString, stored);
        QFETCH(QString, digest);
        FakePlatform fp;
        IniFile ini(StationSettings::installFilePath());
        if (stored != u"-")
            QVERIFY(ini.writeString(StationSettings::kConfig, ConsoleSettings::kSenhaPadraoKey, stored));
        QCOMPARE(ConsoleSettings::senhaPadraoMd5(), digest);
        QCOMPARE(ConsoleSettings::arquivoRemessa(), QDir(fp.root()).filePath("NFSe/Remessa/NfsEnviar.txt"));
        QVERIFY(ini.writeString(StationSettings::kSistema, ConsoleSettings::kPastaNfseKey, fp.root() + "/dev/"));
        QCOMPARE(ConsoleSettings::pastaRetorno(), fp.root() + "/dev/Retorno");
    }
};

QTEST_GUILESS_MAIN(TstConsoleRules)
#include "tst_consolerules.moc"
