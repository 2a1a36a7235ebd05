// The loyalty card's plain rules: the referral reply and the tree's node rules, the
// credited-invoices lines, the monthly-debit statements, the loyalty search and the
// modality encoding.
#include "common/core/ModalidadeFidelidade.h"
#include "loyalty/DebitoMensal.h"
#include "loyalty/FaturasCreditadas.h"
#include "loyalty/FidelidPesquisa.h"
#include "loyalty/RedeIndicacao.h"
#include "service/protocol/RecordList.h"

#include <QtTest>

using namespace zx;

// Tests for the loyalty card helpers. Each private slot is a Qt Test function, and a slot ending
// in _data supplies the rows that its partner slot runs once each.
class TstLoyaltyLogic : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a server reply with three expectations: whether separa yields a value, the
    // name it takes from after the MENSA_RETOR_DESCR= marker, and how many referral rows the
    // remaining list parses to.
    void referralReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        // A one-record list in the protocol's record-list text form. The rows append the name
        // marker after it.
        const QString list = protocol::recordListText({ "NUMER_CARTA", "QTDE", "DESCR_FUNCI" },
            { "6070004002", "2", "WANDA PEREIRA LUZ" });
        QTest::newRow("list and name") << QString(list + "MENSA_RETOR_DESCR=VALTER DIAS FONSECA") << true
                                       << "VALTER DIAS FONSECA" << 1;
        // Without the marker separa yields no value, so the empty name and zero rows in this row
        // are never compared.
        QTest::newRow("no marker: nothing shown") << list << false << "" << 0;
        // A 60-character name comes back as its first 50 characters.
        QTest::newRow("name cut at 50") << QString(list + "MENSA_RETOR_DESCR=" + QString(60, u'N')) << true
                                        << QString(50, u'N') << 1;
    }
    void referralReply()
    {
        QFETCH(QString, reply);
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QFETCH(int, rows);
        const auto r = redeIndicacao::separa(reply);
        QCOMPARE(r.has_value(), shown);
        // The test stops here when no value is expected, because dereferencing an empty optional
        // is undefined.
        if (!r)
            return;
        QCOMPARE(r->nome, name);
        // The list part that separa leaves behind is parsed on its own by indicados.
        const auto list = redeIndicacao::indicados(r->lista);
        QVERIFY(list);
        QCOMPARE(list->size(), rows);
    }

    // Values as the server may send them: an "&" in a name, a count that is no number.
    void referralRows()
    {
        // Two records in the XML list form: one name contains an ampersand, and one count is not a
        // number.
        const QString list = protocol::joinLines(protocol::getXMLListV(
            { "NUMER_CARTA", "QTDE", "DESCR_FUNCI" },
            { { "6070004004", "2", "ZELIA & FILHOS" }, { "6070004005", "x", "ALICE" } }));
        const auto rows = redeIndicacao::indicados(list);
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        QCOMPARE(rows->at(0).nome, QStringLiteral("ZELIA & FILHOS"));
        // The numeric count parses to 2, and "x" parses to 0 instead of failing the whole list.
        QCOMPARE(rows->at(0).qtde, 2);
        QCOMPARE(rows->at(1).qtde, 0);
        // Text that is not a record list yields no value.
        QVERIFY(!redeIndicacao::indicados(QStringLiteral("<html>proxy</html>")));
    }

    // Each row gives a tree level, a referral count and whether the node already has children. It
    // expects the icon index and whether a click or Enter expands the node.
    void nodeRules_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("qtde");
        QTest::addColumn<bool>("hasChildren");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("enter");
        QTest::newRow("root holds 0") << 0 << 0 << true << 1 << false << false;
        QTest::newRow("level 1 with referrals") << 1 << 2 << false << 0 << true << true;
        // A click expands only a level 1 node that has referrals and no children yet. Enter
        // depends on the count alone: any referral expands.
        QTest::newRow("level 1 opened already") << 1 << 2 << true << 0 << false << true;
        QTest::newRow("level 2 without referrals") << 2 << 0 << false << 1 << false << false;
        // With referrals, levels 1 and 4 use icon 0 and level 3 uses icon 2. Every row with no
        // referrals, root included, uses icon 1.
        QTest::newRow("level 3 with referrals") << 3 << 1 << false << 2 << false << true;
        QTest::newRow("level 3 without") << 3 << 0 << false << 1 << false << false;
        QTest::newRow("level 4 with referrals") << 4 << 1 << false << 0 << false << true;
    }
    void nodeRules()
    {
        QFETCH(int, level);
        QFETCH(int, qtde);
        QFETCH(bool, hasChildren);
        QFETCH(int, icon);
        QFETCH(bool, click);
        QFETCH(bool, enter);
        QCOMPARE(redeIndicacao::icone(level, qtde), icon);
        QCOMPARE(redeIndicacao::expandeNoClique(level, hasChildren, qtde), click);
        QCOMPARE(redeIndicacao::expandeNoEnter(qtde), enter);
    }

    // Each row maps the four server fields of a credited invoice to the line shown. The number is
    // trimmed, day and month are padded to two digits, the stamp gains seconds, and the amount
    // loses its thousands dot and gets two decimals.
    void invoiceLine_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("line");
        QTest::newRow("server forms")
            << QStringList { "000101", "05/03/2012", "05/03/2012 14:07:09", "1.234,50" }
            << QStringList { "000101", "05/03/2012", "05/03/2012 14:07:09", "1234,50" };
        QTest::newRow("short forms")
            << QStringList { " 7 ", "5/3/2012", "5/3/2012 14:07:09", "1.234,5" }
            << QStringList { "7", "05/03/2012", "05/03/2012 14:07:09", "1234,50" };
        // A year-first date is also read. A stamp with a one-digit hour and no seconds gets the
        // hour padded and ":00" appended.
        QTest::newRow("stamp without seconds or time")
            << QStringList { "8", "2012-03-05", "5/3/2012 4:07", "0,1" }
            << QStringList { "8", "05/03/2012", "05/03/2012 04:07:00", "0,10" };
        // Fields that parse as neither date nor amount pass through unchanged.
        QTest::newRow("not dates: passed on") << QStringList { "9", "ontem", "agora", "abc" }
                                              << QStringList { "9", "ontem", "agora", "abc" };
    }
    void invoiceLine()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, line);
        QCOMPARE(faturasCreditadas::linha(fields), line);
        // The mapping from mapa() must produce the same line as linha, so the two paths cannot
        // drift apart.
        QCOMPARE(faturasCreditadas::mapa().record(fields), line);
    }

    // Each statement is compared whole, so column order, spacing and every ENCRIP[...] wrapping
    // are part of the test.
    void monthlyDebitStatements()
    {
        const QString e = "45312768000190", cpf = "26739254801", i = "71826504000105";
        QCOMPARE(debitoMensal::sqlConsulta(e, "6070004001"),
            QStringLiteral("select C.CPF_FUNCI, C.CNPJ_INSTI, FC.DESCR_FUNCI, AM.SITUA_MENSA from "
                           "KV_CARTAO C join KV_FUNCIONARIO FC on C.CPF_FUNCI = FC.CPF_FUNCI and "
                           "C.CNPJ_INSTI = FC.CNPJ_INSTI left join KV_ASSMENSAL AM on C.CPF_FUNCI = "
                           "AM.CPF_FUNCI and C.CNPJ_INSTI = AM.CNPJ_INSTI and AM.CNPJ_FORNE = "
                           "ENCRIP[45312768000190] where C.NUMER_CARTA = ENCRIP[6070004001]"));
        QCOMPARE(debitoMensal::sqlInclui(e, cpf, i),
            QStringLiteral("insert into KV_ASSMENSAL (CNPJ_FORNE, CPF_FUNCI, CNPJ_INSTI, SITUA_MENSA ) "
                           "values (ENCRIP[45312768000190], ENCRIP[26739254801], "
                           "ENCRIP[71826504000105], ENCRIP[1])"));
        // Reactivate and cancel share this key condition and differ only in SITUA_MENSA: 1 versus
        // 2. The insert writes the same 1.
        const QString where = " where CNPJ_FORNE = ENCRIP[45312768000190] and CPF_FUNCI = "
                              "ENCRIP[26739254801] and CNPJ_INSTI = ENCRIP[71826504000105]";
        QCOMPARE(debitoMensal::sqlReativa(e, cpf, i),
            QString("update KV_ASSMENSAL set SITUA_MENSA = ENCRIP[1]" + where));
        QCOMPARE(debitoMensal::sqlCancela(e, cpf, i),
            QString("update KV_ASSMENSAL set SITUA_MENSA = ENCRIP[2]" + where));
    }

    // Kind 0 searches by CPF and kind 1 by card number.
    void loyaltySearch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("condition");
        // The CPF loses spaces, dots and dash but keeps its 10 digits unpadded. The card number
        // "12345" is left-padded with zeros to ten digits.
        QTest::newRow("CPF as typed, not padded")
            << 0 << " 123.456.789-0 " << "C.CPF_FUNCI = ENCRIP[1234567890]";
        QTest::newRow("card padded to 10") << 1 << "12345" << "C.NUMER_CARTA = ENCRIP[0000012345]";
    }
    void loyaltySearch()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, condition);
        // The institution CNPJ is passed with surrounding spaces and must appear trimmed in the
        // condition.
        const QString sql = pesquisaFidelidade::sql(kind, typed, " 71826504000105 ");
        QVERIFY2(sql.contains(QString(" where " + condition
                     + " and C.CNPJ_INSTI = ENCRIP[71826504000105] and C.TIPO_CARTA = ENCRIP[3]")),
            qPrintable(sql));
        // These checks pin the selected complementary columns and the left join to KV_DADCOMP,
        // which the where clause follows directly.
        QVERIFY(sql.contains(
            "DC.FONE1_COMPL, FC.MATRI_FUNCI, FC.NASCI_FUNCI, FC.CELUL_FUNCI, FC.LIMIT_PADRA"));
        QVERIFY(sql.contains("left join KV_DADCOMP DC on FC.CPF_FUNCI = DC.CPF_COMPL where"));
    }

    // The registration phone is the one of the card shown, not of the first record.
    void loyaltyPhone()
    {
        protocol::TblTemp rows;
        QVERIFY(protocol::setTblTempXMLSt(
            protocol::joinLines(protocol::getXMLListV({ "NUMER_CARTA", "FONE1_COMPL" },
                { { "6070004001", "1138881001" }, { "6070004010", "1138889999" } })),
            rows));
        // telefone returns the FONE1_COMPL of the row whose NUMER_CARTA matches. For an unknown
        // card it falls back to the first row's phone.
        QCOMPARE(pesquisaFidelidade::telefone(rows, "6070004010"), QStringLiteral("1138889999"));
        QCOMPARE(pesquisaFidelidade::telefone(rows, "x"), QStringLiteral("1138881001"));
    }

    // Rows for modalidadeLigada: "1" and "S" in either case mean on, after trimming spaces. The
    // empty string, "0", "2", "N", "5" and "SIM" mean off.
    void modalityEncoding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        for (const char *v : { "1", "S", "s", " 1 " })
            QTest::newRow(v) << QString::fromLatin1(v) << true;
        for (const char *v : { "", "0", "2", "N", "5", "SIM" })
            QTest::newRow(*v ? v : "empty") << QString::fromLatin1(v) << false;
    }
    void modalityEncoding()
    {
        QFETCH(QString, value);
        QFETCH(bool, on);
        QCOMPARE(modalidadeLigada(value), on);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstLoyaltyLogic)
#include "tst_loyaltylogic.moc"
