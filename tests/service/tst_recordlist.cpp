/*
 * Tests the record-list protocol in three areas: building the XML request text sent to the server
 * from captions and rows, parsing XML replies into TblTemp tables of TRegist rows, and the text
 * helpers around them. Replies are parsed by setTblTempXMLSt. The scanner test shows that it
 * agrees with the general reader readRecordListXml whether or not the fast scanRecordList accepts
 * the input. The dump helper flattens a table so that expected results can be written as short
 * strings. Field names come from the first row, and later values are placed by position, which
 * several parse rows check.
 */
#include "common/core/Cp1252.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/RecordListScanner.h"
#include "service/protocol/TextRules.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace zx::protocol;

namespace {

// "A=1;B=2|A=3;B=4": rows by '|', fields by ';'.
QString dump(const TblTemp &table)
{
    QStringList rows;
    for (const TRegist &r : table) {
        QStringList fields;
        for (qsizetype i = 0; i < r.campos.size(); ++i)
            fields << r.campos.at(i) + QLatin1Char('=') + r.valores.value(i);
        rows << fields.join(QLatin1Char(';'));
    }
    return rows.join(QLatin1Char('|'));
}

// The single-quoted declaration as the server writes it; most reply rows prepend it because a
// reply without a declaration is refused.
const QString kDecl = QStringLiteral("<?xml version='1.0' standalone='yes'?>");

} // namespace

class TstRecordList : public QObject {
    Q_OBJECT
private slots:
    void requestBytes_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QByteArray>("bytes");
        // Even with no rows, the request keeps the declaration, the DATASET root and CR LF line
        // ends.
        QTest::newRow("no rows")
            << QStringList { "NUMER_CARTA", "CNPJ_FORNE" } << QList<QStringList> {}
            << QByteArray("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n</DATASET>\r\n");
        // Values go out as they are: no trimming, no escaping, Windows-1252.
        QTest::newRow("loyalty statement")
            << QStringList { "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "DATA1", "DATA2" }
            << QList<QStringList> { { " joão ", "a&b", "12345678000195", "01/03/2024",
                   "31/03/2024" } }
            << QByteArray("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n<REGISTRO>\r\n"
                          "<LOGIN_USER> jo\xE3o </LOGIN_USER>\r\n<SENHA_USER>a&b</SENHA_USER>\r\n"
                          "<CNPJ_INSTI>12345678000195</CNPJ_INSTI>\r\n<DATA1>01/03/2024</DATA1>\r\n"
                          "<DATA2>31/03/2024</DATA2>\r\n</REGISTRO>\r\n</DATASET>\r\n");
        // Rows are fitted to the captions: a short row gets an empty element for the missing
        // column, and values past the last caption are dropped.
        QTest::newRow("short and long rows")
            << QStringList { "A", "B" } << QList<QStringList> { { "1" }, { "2", "3", "ignored" } }
            << QByteArray("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n<REGISTRO>\r\n"
                          "<A>1</A>\r\n<B></B>\r\n</REGISTRO>\r\n<REGISTRO>\r\n<A>2</A>\r\n"
                          "<B>3</B>\r\n</REGISTRO>\r\n</DATASET>\r\n");
    }
    void requestBytes()
    {
        QFETCH(QStringList, captions);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QByteArray, bytes);
        GridModel grid(captions);
        for (const QStringList &r : rows)
            grid.addRow(r);
        // The grid, the line list joined by joinLines and the captions-plus-rows overload must all
        // yield these exact bytes after Windows-1252 encoding.
        QCOMPARE(zx::cp1252::encode(recordListText(grid)), bytes);
        QCOMPARE(zx::cp1252::encode(joinLines(getXMLListV(captions, rows))), bytes);
        QCOMPARE(zx::cp1252::encode(recordListText(captions, rows)), bytes);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("fields"); // -1: refused
        QTest::addColumn<QString>("rows");
        const QString d = kDecl;
        // The count returned is the number of fields taken from the first row, not the number of
        // rows; "two rows" reports 2 because each row has A and B.
        QTest::newRow("two rows") << d
                + "<DATASET><REGISTRO><A>1</A><B>x</B></REGISTRO>"
                  "<REGISTRO><A>2</A><B>y</B></REGISTRO></DATASET>"
                                  << 2 << "A=1;B=x|A=2;B=y";
        // Root and row element names are not checked, and whitespace between elements is skipped.
        QTest::newRow("root and row names not examined") << d
                + "\r\n<NewDataSet>\r\n  <Table>\r\n    <A>1</A>\r\n  </Table>\r\n</NewDataSet>\r\n"
                                                         << 1 << "A=1";
        QTest::newRow("no rows") << d + "<DATASET></DATASET>" << 0 << "";
        QTest::newRow("no rows, empty root") << d + "<DATASET/>" << 0 << "";
        // Field names come from the first row only, so the second row's X and Y are read by
        // position into A and B.
        QTest::newRow("second row named differently")
            << d + "<D><R><A>1</A><B>2</B></R><R><X>3</X><Y>4</Y></R></D>" << 2
            << "A=1;B=2|A=3;B=4";
        QTest::newRow("missing field reads empty")
            << d + "<D><R><A>1</A><B>2</B></R><R><A>3</A></R></D>" << 2 << "A=1;B=2|A=3;B=";
        QTest::newRow("extra field dropped")
            << d + "<D><R><A>1</A></R><R><A>2</A><B>3</B></R></D>" << 1 << "A=1|A=2";
        // &amp; is first decoded and the resulting & is then folded to "E"; the other predefined
        // entities decode normally.
        QTest::newRow("entity ampersand folds to E")
            << d + "<D><R><N>A &amp; B</N><M>&lt;x&gt;</M></R></D>" << 2 << "N=A E B;M=<x>";
        QTest::newRow("empty and self-closed values")
            << d + "<D><R><A></A><B/></R></D>" << 2 << "A=;B=";
        // The encoding declaration does not apply to text that is already a QString, so "ção" is
        // kept as given.
        QTest::newRow("encoding declaration ignored on text")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><D><R><A>ção</A></R></D>" << 1 << "A=ção";
        // A bare & is not well-formed XML and is refused here, unlike in montRegUnicoXML, which
        // escapes it first.
        QTest::newRow("raw ampersand") << d + "<D><R><N>A & B</N></R></D>" << -1 << "";
        QTest::newRow("no declaration") << "<D><R><A>1</A></R></D>" << -1 << "";
        QTest::newRow("empty text") << "" << -1 << "";
        QTest::newRow("declaration only") << d << -1 << "";
        QTest::newRow("unclosed") << d + "<D><R><A>1</A></R>" << -1 << "";
        QTest::newRow("mismatched tag") << d + "<D><R><A>1</B></R></D>" << -1 << "";
        QTest::newRow("content after root") << d + "<D></D><D></D>" << -1 << "";
        // A DTD is refused even when it is well-formed, so declared entities are never expanded.
        QTest::newRow("DTD with entity")
            << d + "<!DOCTYPE D [<!ENTITY e 'boom'>]><D><R><A>&e;</A></R></D>" << -1 << "";
        // A failed server query returns plain error text, which must be refused rather than read
        // as an empty table.
        QTest::newRow("error text of a failed query")
            << "ERRO classe EHTTP | conexão recusada" << -1 << "";
    }
    void parse()
    {
        QFETCH(QString, reply);
        QFETCH(int, fields);
        QFETCH(QString, rows);
        // A table that already holds a row: success appends, failure leaves it alone.
        TblTemp table { TRegist { { "OLD" }, { "1" } } };
        QString error;
        const auto n = setTblTempXMLSt(reply, table, &error);
        if (fields < 0) {
            QVERIFY(!n.has_value());
            QVERIFY(!error.isEmpty());
            QCOMPARE(dump(table), QStringLiteral("OLD=1"));
        } else {
            QVERIFY2(n.has_value(), qPrintable(error));
            QCOMPARE(*n, fields);
            // mid(1) skips the seeded OLD row, so only the appended rows are compared.
            QCOMPARE(dump(table.mid(1)), rows);
            QCOMPARE(table.first().campos, QStringList { "OLD" });
        }
    }

    // The fast scanner either declines or reads exactly what the general XML reader reads.
    void scannerAgreesWithReader_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("scanned");
        const QString d = kDecl;
        QTest::newRow("plain rows, CR LF between elements") << d
                + "\r\n<DATASET>\r\n<REGISTRO>\r\n<A>1</A>\r\n<B>JOSÉ</B>\r\n</REGISTRO>\r\n"
                  "<REGISTRO>\r\n<A>2</A>\r\n</REGISTRO>\r\n</DATASET>\r\n"
                                                            << true;
        QTest::newRow("predefined entities")
            << d + "<D><R><N>A &amp; B &quot;x&apos; &lt;&gt;</N></R></D>" << true;
        QTest::newRow("extra and missing fields")
            << d + "<D><R><A>1</A><B/></R><R><X>3</X><Y>4</Y><Z>5</Z></R><R><A>6</A></R></D>"
            << true;
        // A self-closed row element is one of the forms the scanner leaves to the general reader.
        QTest::newRow("self-closed row") << d + "<D><R><A>1</A></R><R/></D>" << false;
        QTest::newRow("double-quoted declaration with encoding")
            << "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\" ?><D><R><A>ç</A></R></D>"
            << true;
        QTest::newRow("no rows") << d + "<DATASET>\n</DATASET>" << true;
        // CR LF between elements is scanned, but inside a value it makes the scanner decline.
        QTest::newRow("value with CR LF") << d + "<D><R><A>x\r\ny</A></R></D>" << false;
        QTest::newRow("character reference") << d + "<D><R><A>&#65;&#x42;</A></R></D>" << false;
        QTest::newRow("comment") << d + "<D><!-- c --><R><A>1</A></R></D>" << false;
        QTest::newRow("CDATA") << d + "<D><R><A><![CDATA[a<b]]></A></R></D>" << false;
        QTest::newRow("nested element in a field") << d + "<D><R><A>1<I>2</I>3</A></R></D>" << false;
        QTest::newRow("attribute") << d + "<D><R x='1'><A>1</A></R></D>" << false;
        QTest::newRow("text at row level") << d + "<D><R>lixo<A>1</A></R></D>" << false;
        QTest::newRow("control character") << d + "<D><R><A>a\x01b</A></R></D>" << false;
        QTest::newRow("]]> in text") << d + "<D><R><A>a]]>b</A></R></D>" << false;
        QTest::newRow("mismatched end tag") << d + "<D><R><A>1</AB></R></D>" << false;
        QTest::newRow("unknown entity") << d + "<D><R><A>&nbsp;</A></R></D>" << false;
        QTest::newRow("content after the root") << d + "<D></D>x" << false;
        QTest::newRow("version 1.1") << "<?xml version='1.1'?><D><R><A>1</A></R></D>" << false;
        QTest::newRow("byte-order mark") << QChar(0xFEFF) + d + "<D><R><A>1</A></R></D>" << true;
    }
    void scannerAgreesWithReader()
    {
        QFETCH(QString, reply);
        QFETCH(bool, scanned);
        TblTemp byScanner, byReader, combined;
        QStringView body(reply);
        // Only the scanner call gets the text without the byte-order mark; the reader and
        // setTblTempXMLSt get the full text, mark included.
        if (body.startsWith(QChar(0xFEFF)))
            body = body.sliced(1);
        const auto s = scanRecordList(body, byScanner);
        const auto r = readRecordListXml(reply, byReader);
        const auto c = setTblTempXMLSt(reply, combined);
        QCOMPARE(s.has_value(), scanned);
        if (s) {
            // When the scanner accepts, its returned count and rows must equal the reader's.
            QCOMPARE(s, r);
            QCOMPARE(dump(byScanner), dump(byReader));
        } else {
            // A declining scanner must not have added partial rows.
            QVERIFY(byScanner.isEmpty());
        }
        // For every row, setTblTempXMLSt must give the reader's result, whichever path it takes.
        QCOMPARE(c, r);
        QCOMPARE(dump(combined), dump(byReader));
    }

    void parseBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("value"); // empty: refused
        // Without an encoding declaration the bytes are Windows-1252, so 0xC7 and 0x80 read as Ç
        // and €.
        QTest::newRow("no encoding: Windows-1252")
            << QByteArray("<?xml version='1.0' standalone='yes'?><D><R><A>\xC7\x80</A></R></D>")
            << QStringLiteral("Ç€");
        QTest::newRow("windows-1252 declared") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><D><R><A>\xE7</A></R></D>")
                                               << QStringLiteral("ç");
        // ISO-8859-1 is read as Windows-1252, which is why 0x80 becomes € rather than a control
        // character.
        QTest::newRow("iso-8859-1 read as its superset") << QByteArray(
            "<?xml version='1.0' encoding='ISO-8859-1'?><D><R><A>\x80\xE7</A></R></D>")
                                                         << QStringLiteral("€ç");
        QTest::newRow("utf-8 declared")
            << QByteArray("<?xml version='1.0' encoding='utf-8'?><D><R><A>\xC3\xA7</A></R></D>")
            << QStringLiteral("ç");
        QTest::newRow("utf-8 byte-order mark")
            << QByteArray("\xEF\xBB\xBF<?xml version='1.0'?><D><R><A>\xC3\xA7</A></R></D>")
            << QStringLiteral("ç");
        // The little-endian byte-order mark is followed by the UTF-16LE encoding of the text, with
        // no encoding declared.
        QTest::newRow("utf-16 byte-order mark") << (QByteArray("\xFF\xFE")
            + QByteArray(
                QStringEncoder(QStringEncoder::Utf16LE)
                    .encode(QStringLiteral("<?xml version='1.0'?><D><R><A>ç</A></R></D>"))))
                                                << QStringLiteral("ç");
        // Bytes invalid for the declared encoding, and an unsupported encoding, are refused with
        // an error and nothing is appended.
        QTest::newRow("utf-8 declared, invalid bytes")
            << QByteArray("<?xml version='1.0' encoding='utf-8'?><D><R><A>\xE7</A></R></D>")
            << QString();
        QTest::newRow("unsupported encoding")
            << QByteArray("<?xml version='1.0' encoding='ebcdic-cp-us'?><D/>") << QString();
    }
    void parseBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, value);
        TblTemp table;
        QString error;
        const auto n = setTblTempXMLSt(bytes, table, &error);
        if (value.isEmpty()) {
            QVERIFY(!n.has_value());
            QVERIFY(!error.isEmpty());
            QVERIFY(table.isEmpty());
        } else {
            QVERIFY2(n.has_value(), qPrintable(error));
            QCOMPARE(table.size(), 1);
            QCOMPARE(vlrRegByName(table.first(), "A"), value);
        }
    }

    void fileAndStream()
    {
        QTemporaryDir dir;
        // The file holds CR LF line ends and raw Windows-1252 bytes, as a saved server reply
        // would.
        const QString path = dir.filePath("confInsti.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n<REGISTRO>\r\n"
            "<CNPJ_PESSO>1</CNPJ_PESSO>\r\n<FANTA_PESSO>Padaria S\xE3o Jo\xE3o</FANTA_PESSO>\r\n"
            "</REGISTRO>\r\n</DATASET>\r\n");
        f.close();
        TblTemp table;
        QString error;
        // setTblTempXML reads from a path; 2 is the field count of the single row.
        QCOMPARE(setTblTempXML(path, table, &error).value_or(-1), 2);
        QCOMPARE(vlrRegByName(table.first(), "FANTA_PESSO"), QStringLiteral("Padaria São João"));

        // A missing file fails, and the error text names the file.
        QVERIFY(!setTblTempXML(dir.filePath("missing.xml"), table, &error));
        QVERIFY(error.contains("missing.xml"));

        // A stream longer than the bound is refused before parsing.
        QByteArray big = "<?xml version='1.0'?><D>" + QByteArray(2000, ' ') + "</D>";
        QBuffer buffer(&big);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(!setTblTempXMLSt(buffer, table, &error, 1000));
        // Rewound so the second read starts again from the declaration.
        buffer.seek(0);
        // The accepted stream has a root with no rows, so it reports zero fields and adds nothing.
        QCOMPARE(setTblTempXMLSt(buffer, table, &error, 4000).value_or(-1), 0);

        // Only the row from the file is left, since the refusals and the empty reply added none.
        QCOMPARE(table.size(), 1);
        limpTBlTemp(table);
        QVERIFY(table.isEmpty());
    }

    void vlrRegByNameIsExact()
    {
        // The duplicate field name A checks which value wins.
        const TRegist row { { "NUMER_CARTA", "A", "A" }, { "123", "first", "second" } };
        QCOMPARE(vlrRegByName(row, "NUMER_CARTA"), QStringLiteral("123"));
        // Lookup is case-sensitive.
        QCOMPARE(vlrRegByName(row, "numer_carta"), QString());
        // With duplicate names, the first match is returned.
        QCOMPARE(vlrRegByName(row, "A"), QStringLiteral("first"));
        QCOMPARE(vlrRegByName(row, "MISSING"), QString());
        // A field name with no value at its position gives an empty string.
        QCOMPARE(vlrRegByName(TRegist { { "A" }, {} }, "A"), QString());
    }

    void montRegUnicoXML_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("row"); // dump of the row; empty: none
        QTest::addColumn<bool>("failed"); // error text set
        const QString d = kDecl;
        // montRegUnicoXML returns only the first row of the reply, as an optional TRegist; the
        // server's "e_e" escape comes back as &.
        QTest::newRow("escaped e_e comes back as &") << d + "<D><R><N>A e_e B</N></R></D>"
                                                     << "N=A & B" << false;
        // A raw & is escaped to e_e before parsing and restored afterwards, so a reply that
        // setTblTempXMLSt refuses is read here; the second row is ignored.
        QTest::newRow("raw & survives the escaping")
            << d + "<D><R><N>A & B</N><C>1</C></R><R><N>x</N></R></D>"
            << "N=A & B;C=1" << false;
        // Accents are folded to plain letters in the returned values.
        QTest::newRow("accents folded") << d + "<D><R><N>Ação</N></R></D>"
                                        << "N=Acao" << false;
        // Blank text and a reply with no rows give no row and no error; only a reply that is not a
        // record list sets the error.
        QTest::newRow("blank") << "  \r\n "
                               << "" << false;
        QTest::newRow("no rows") << d + "<D/>"
                                 << "" << false;
        QTest::newRow("not a record list") << "ERRO classe EHTTP - sem conexão"
                                           << "" << true;
    }
    void montRegUnicoXML()
    {
        QFETCH(QString, reply);
        QFETCH(QString, row);
        QFETCH(bool, failed);
        QString error;
        const auto r = zx::protocol::montRegUnicoXML(reply, &error);
        // A row exists exactly when the expected dump is non-empty.
        QCOMPARE(r.has_value(), !row.isEmpty());
        if (r)
            QCOMPARE(dump({ *r }), row);
        QCOMPARE(!error.isEmpty(), failed);
    }

    void montXMLListV()
    {
        const QString reply = kDecl
            + "<D><R><CARTAO>1</CARTAO><NOME>Ana</NOME></R>"
              "<R><CARTAO>2</CARTAO><NOME>Rui</NOME></R></D>";
        GridModel grid;
        // false means append, so the second fill below keeps the first two rows and the count
        // reaches 4.
        QCOMPARE(zx::protocol::montXMLListV(reply, grid, false), FillResult::Filled);
        QCOMPARE(grid.captions(), (QStringList { "CARTAO", "NOME" }));
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.data(grid.index(1, 1)).toString(), QStringLiteral("Rui"));
        QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("CARTAO"));

        // Appending keeps the rows; clearing replaces them; columns stay as they were.
        QCOMPARE(zx::protocol::montXMLListV(reply, grid, false), FillResult::Filled);
        QCOMPARE(grid.rowCount(), 4);
        // true clears the rows first but leaves the captions; the X value lands in column 0 by
        // position.
        QCOMPARE(zx::protocol::montXMLListV(kDecl + "<D><R><X>9</X></R></D>", grid, true),
            FillResult::Filled);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.captions(), (QStringList { "CARTAO", "NOME" }));
        QCOMPARE(grid.row(0), QStringList { "9" });

        // Empty and invalid replies leave the grid untouched, even with the clear flag.
        QCOMPARE(zx::protocol::montXMLListV(kDecl + "<D/>", grid, true), FillResult::Empty);
        QString error;
        // The missing declaration is what makes this reply invalid.
        QCOMPARE(zx::protocol::montXMLListV("<D><R><X>1</X></R></D>", grid, true, &error),
            FillResult::Invalid);
        QVERIFY(!error.isEmpty());
        QCOMPARE(grid.rowCount(), 1);
    }

    void ajustTextXML_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Accents are folded, & is removed, runs of spaces collapse to one and the ends are
        // trimmed: "  Ação  &  Cia  " becomes "Acao Cia".
        QTest::newRow("accents, ampersand, spaces") << "  Ação  &  Cia  "
                                                    << "Acao Cia";
        // Each of the thirteen characters between a and b is removed.
        QTest::newRow("all thirteen specials") << "a&§@ªº#$¨*´^~`b"
                                               << "ab";
        QTest::newRow("long run of spaces") << "a      b"
                                            << "a b";
        // Angle brackets are kept, because this function does not escape for XML.
        QTest::newRow("angle brackets untouched") << "<x>"
                                                  << "<x>";
        QTest::newRow("upper-case accents") << "ÇÃO ÉÜ"
                                            << "CAO EU";
    }
    void ajustTextXML()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(AjustTextXML(in), out);
    }

    void fmtCartao_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Only digits are kept, left-padded with zeros to ten and grouped in threes with the last
        // digit alone: "1234" becomes "0000001234", then "000 000 123 4".
        QTest::newRow("short") << "1234"
                               << "000 000 123 4";
        QTest::newRow("punctuated") << "12.345.678-90"
                                    << "123 456 789 0";
        QTest::newRow("ten digits") << "0012345678"
                                    << "001 234 567 8";
        // Longer input is not cut, and the grouping in threes continues: sixteen digits give five
        // groups and a single digit.
        QTest::newRow("sixteen digits not cut") << "1234567890123456"
                                                << "123 456 789 012 345 6";
        // Empty input pads to ten zeros.
        QTest::newRow("empty") << ""
                               << "000 000 000 0";
    }
    void fmtCartao()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(zx::protocol::fmtCartao(typed), shown);
    }

    void ampersandConventions()
    {
        // escapeAmpersands replaces every & with e_e, and restoreAmpersands reverses it exactly;
        // foldAmpersands turns each & into E instead.
        QCOMPARE(escapeAmpersands("A & B&C"), QStringLiteral("A e_e Be_eC"));
        QCOMPARE(restoreAmpersands("A e_e Be_eC"), QStringLiteral("A & B&C"));
        QCOMPARE(foldAmpersands("A & B"), QStringLiteral("A E B"));
    }
};

QTEST_GUILESS_MAIN(TstRecordList)
#include "tst_recordlist.moc"
