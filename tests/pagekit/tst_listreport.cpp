// The list-and-report path from a fake reply: the reply conventions, the rows in the
// grid and its named view, the report data file through the column map, the report in
// the preview and from there the PDF and the CSV.
#include "TestSupport.h"
#include "pagekit/ListQuery.h"
#include "pagekit/ListReport.h"
#include "pagekit/ListView.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportPreview.h"
#include "service/protocol/RecordList.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace zx;
using protocol::GridModel;
using As = ReportColumnMap::As;

namespace {

// A sales-list reply: date and time, institution, holder, card, authorization, amount,
// instalment of a closing, instalment of a day list.
QString salesReply(const QList<QStringList> &rows)
{
    // The field order fixes the reply columns. Rows are read with value(i), so a shorter row
    // leaves the missing fields empty: the six-item row in conventions_data has no PARCE_FECHA or
    // PARCE_VENDA. Values are not escaped, so a raw "&" reaches the XML unchanged.
    static const QStringList names = { "DATA_VENDA", "DESCR_INSTI", "DESCR_FUNCI", "NUMER_CARTA",
        "NUMER_AUTOR", "VALOR_VENDA", "PARCE_FECHA", "PARCE_VENDA" };
    QString x = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATASET>\r\n");
    for (const QStringList &r : rows) {
        x += QStringLiteral("<REGISTRO>\r\n");
        for (int i = 0; i < names.size(); ++i)
            x += QStringLiteral("<%1>%2</%1>\r\n").arg(names.at(i), r.value(i));
        x += QStringLiteral("</REGISTRO>\r\n");
    }
    return x + QStringLiteral("</DATASET>\r\n");
}

// The merchant's sales list as a columnar description.
ColumnarLayout relVenda()
{
    // Each field is name, number flag and length, and only Valor is a number. Each column is
    // caption, field and width, where width 0 shares the free space. The two labels start empty
    // and are filled later with setLabel.
    ColumnarLayout l;
    l.name = QStringLiteral("RptRelVenda");
    l.pipeline = QStringLiteral("TxtRelVenda");
    l.fields = { { "VencVenda", false, 15 }, { "Valor", true, 0 }, { "Cartao", false, 15 },
        { "Autorizacao", false, 20 }, { "CNPJ_INSTI", false, 15 }, { "DESCR_INSTI", false, 60 },
        { "DESCR_FUNCI", false, 60 }, { "Parcela", false, 15 } };
    l.title = QStringLiteral("RELAÇÃO DE VENDAS");
    l.labels = { { "lblEstabel", {} }, { "lblPeriodo", {} } };
    l.columns = { { "Data", "VencVenda", 20, {} }, { "Funcionário", "DESCR_FUNCI", 0, {} },
        { "Parcela", "Parcela", 15, {} }, { "Autorização", "Autorizacao", 25, {} },
        { "Valor", "Valor", 25, {} }, { "Empresa", "DESCR_INSTI", 0, {} } };
    l.totalCaption = QStringLiteral("Total das Vendas >>>");
    l.totals = { QStringLiteral("Valor") };
    return l;
}

// Reply columns to the pipeline's fields, as the day list writes them.
ReportColumnMap relVendaMap()
{
    // Each column() call fills the next pipeline field in order: reply column 0 as a date goes to
    // VencVenda, 5 as an amount goes to Valor, 3 to Cartao, 4 to Autorizacao, 1 twice to
    // CNPJ_INSTI and DESCR_INSTI, 2 to DESCR_FUNCI and 7 to Parcela. Column 6, PARCE_FECHA, is
    // never used.
    return ReportColumnMap()
        .column(0, As::Date)
        .column(5, As::Amount)
        .column(3)
        .column(4)
        .column(1)
        .column(1)
        .column(2)
        .column(7);
}

QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // After 30 seconds without the tool finishing, the result is empty, so the contains checks
    // fail instead of hanging.
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which then fails the byte comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstListReport : public QObject {
    Q_OBJECT
private slots:
    void conventions_data();
    void conventions();
    void columnMap_data();
    void columnMap();
    void replyToPdfAndCsv();
    void manyRowsPaginate();
};

void TstListReport::conventions_data()
{
    QTest::addColumn<bool>("failed"); // the call itself failed
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("mensaRetor");
    QTest::addColumn<bool>("versao");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("userKept");
    // Row 0 starts as the single row "01/01/2026 | antiga". The expected first cell shows whether
    // the run replaced it.
    QTest::addColumn<QString>("firstCell"); // grid row 0, column 1 afterwards

    const QString rows
        = salesReply({ { "05/03/2026 10:00", "PADARIA A & B", "JOSE", "1", "2", "10,00" } });
    // This is the refused-login text in server-error form: "ERRO ENCONTRADO:", then MENSA_RETOR up
    // to "|", then a description.
    const QString refused = QStringLiteral(
        "ERRO ENCONTRADO: MENSA_RETOR=Usuario ou senha invalidos|MENSA_RETOR_DESCR=x");
    // A fetch that yields no reply at all fails without a dialog from this run and keeps both the
    // grid and the web user.
    QTest::newRow("call failed") << true << QString() << false << false << int(ListOutcome::Failed)
                                 << QString() << true << "antiga";
    // A refused login drops the stored web user. Without mensaRetor the dialog shows the whole
    // reply. With it, as in the next row, the dialog shows only the MENSA_RETOR value up to "|".
    QTest::newRow("refused user, whole reply")
        << false << refused << false << false << int(ListOutcome::ServerError) << refused << false
        << "antiga";
    QTest::newRow("refused user, MENSA_RETOR")
        << false << refused << true << false << int(ListOutcome::ServerError)
        << "Usuario ou senha invalidos" << false << "antiga";
    // Any other server error is reported but keeps the web user.
    QTest::newRow("other server error keeps the user")
        << false << "ERRO ENCONTRADO: MENSA_RETOR=Competencia nao fechada|" << true << false
        << int(ListOutcome::ServerError) << "Competencia nao fechada" << true << "antiga";
    // A reply that is empty, or a list with no records, gives Empty and the no-records warning.
    // The old row stays.
    QTest::newRow("empty reply") << false << QString() << false << false << int(ListOutcome::Empty)
                                 << ListQuery::kNenhumRegistro << true << "antiga";
    QTest::newRow("list without rows")
        << false << "<?xml version='1.0'?><DATASET></DATASET>" << false << false
        << int(ListOutcome::Empty) << ListQuery::kNenhumRegistro << true << "antiga";
    // A reply that cannot be read as a record list counts as a failed report connection.
    QTest::newRow("not a record list")
        << false << "<html><body>proxy</body></html>" << false << false << int(ListOutcome::Failed)
        << kMsgConexaoRelatorio << true << "antiga";
    // A raw "&" does not break parsing. The single reply row replaces the old one, so column 1
    // becomes "PADARIA A & B".
    QTest::newRow("rows with a raw &") << false << rows << false << false << int(ListOutcome::Rows)
                                       << QString() << true << "PADARIA A & B";
    // With versao, the trailing "VERSA_EXECU=..." text is cut off before parsing.
    QTest::newRow("report reply ending in the server version")
        << false << rows + "VERSA_EXECU=2.1.0.0042" << false << true << int(ListOutcome::Rows)
        << QString() << true << "PADARIA A & B";
    // Without the version cut the text after the list makes it no record list.
    QTest::newRow("version left in a plain query")
        << false << rows + "VERSA_EXECU=2.1.0.0042" << false << false << int(ListOutcome::Failed)
        << kMsgConexaoRelatorio << true << "antiga";
}

void TstListReport::conventions()
{
    QFETCH(bool, failed);
    QFETCH(QString, reply);
    QFETCH(bool, mensaRetor);
    QFETCH(bool, versao);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(bool, userKept);
    QFETCH(QString, firstCell);

    FakePlatform fp;
    Twc wc;
    wc.guardaUsuarioWeb({ QStringLiteral("loja"), QStringLiteral("segredo") });
    GridModel grid;
    grid.addRow({ QStringLiteral("01/01/2026"), QStringLiteral("antiga") });

    // An empty optional makes the fixed fetch behave like a call that failed. Otherwise it hands
    // back exactly the reply text.
    ListQuery q(wc, ListQuery::fixed(failed ? std::nullopt : std::optional<QString>(reply)));
    const ListOutcome got = q.run(grid, { .mensaRetor = mensaRetor, .versao = versao });
    QCOMPARE(int(got), outcome);
    QCOMPARE(fp.dialogs->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty()) {
        // The caption of the connection message is compared with itself, so it is not pinned.
        // Every other message must carry the caption "ZENTrix".
        QCOMPARE(fp.dialogs->messages.first().caption,
            message == kMsgConexaoRelatorio ? fp.dialogs->messages.first().caption
                                            : QStringLiteral("ZENTrix"));
        // Only the no-records message is a warning; every other message is an error.
        QCOMPARE(fp.dialogs->messages.first().icon,
            message == ListQuery::kNenhumRegistro ? MsgIcon::Warning : MsgIcon::Error);
    }
    QCOMPARE(wc.temUsuarioWeb(), userKept);
    // There is always exactly one row: either the old row is kept or it is replaced by the one
    // reply row.
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.cell(0, 1), firstCell);
}

void TstListReport::columnMap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("as");
    QTest::addColumn<QString>("written");
    // As::Date keeps only dd/MM/yyyy, from a "date time" text and from ISO alike.
    QTest::newRow("date and time") << "05/03/2026 10:11:12" << int(As::Date) << "05/03/2026";
    QTest::newRow("ISO date-time") << "2026-03-05T10:11:12" << int(As::Date) << "05/03/2026";
    // As::Amount reads a comma-decimal number with a dot for thousands, or a point-decimal number,
    // and writes two decimals with a comma and no thousands mark: "1.234,5" and "1234.5" both
    // become "1234,50". Unreadable text is only trimmed. As::Text keeps even the spaces.
    QTest::newRow("amount, program format") << "1.234,5" << int(As::Amount) << "1234,50";
    QTest::newRow("amount, point") << "1234.5" << int(As::Amount) << "1234,50";
    QTest::newRow("amount, negative") << "-0,07" << int(As::Amount) << "-0,07";
    QTest::newRow("unreadable amount kept") << " n/d " << int(As::Amount) << "n/d";
    QTest::newRow("text unchanged") << " A & B " << int(As::Text) << " A & B ";
}

void TstListReport::columnMap()
{
    QFETCH(QString, text);
    QFETCH(int, as);
    QFETCH(QString, written);
    QCOMPARE(ReportColumnMap::convert(text, As(as)), written);
}

void TstListReport::replyToPdfAndCsv()
{
    FakePlatform fp;
    // The fake clock fixes the print time, so "09/03/2026 14:05:06" can be looked for in the PDF.
    fp.clock->current = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 6));
    Twc wc;
    // The three rows cover each conversion: a comma amount and a point amount, a "date time" text
    // and an ISO date, a name with ";", a name with quotes, and non-ASCII letters.
    const QString reply = salesReply({
        { "05/03/2026 10:11:12", "PADARIA A & B", "JOSE DA SILVA", "6011000000000001", "000123",
            "1.234,5", "1/1", "1/2" },
        { "06/03/2026 08:00:00", "MERCADO; CENTRAL", "ANA \"ANINHA\" SOUZA", "6011000000000002",
            "000124", "1234.50", "", "2/2" },
        { "2026-03-07T09:30:00", "AÇOUGUE BOI", "JOÃO", "6011000000000003", "000125", "0,99", "",
            "1/1" },
    });

    GridModel grid;
    QTableView *view = ListView::create(QStringLiteral("LvVendas"), &grid);
    // The view is deleted when the test ends. The test only reads its name and its model.
    std::unique_ptr<QTableView> owner(view);
    ListQuery query(wc, ListQuery::fixed(reply));
    ListReport rel(relVenda(), relVendaMap());
    rel.setLabel(QStringLiteral("lblEstabel"), QStringLiteral("LOJA TESTE"));
    rel.setLabel(QStringLiteral("lblPeriodo"),
        QStringLiteral("Período: 05/03/2026 - 07/03/2026 (Autorizações Ativas)"));

    // The preview: save the PDF and the CSV from its tool bar, as a person would.
    const QString pdf = fp.root() + QStringLiteral("/vendas.pdf");
    const QString csv = fp.root() + QStringLiteral("/vendas.csv");
    int previews = 0;
    // Each form the fake platform opens goes through this handler, and its return value is the
    // dialog result. For the preview it queues the PDF path and then the CSV path, and triggers
    // the two save actions in that same order, so each save dialog gets its own file.
    fp.dialogs->formHandlers.push_back([&](QDialog &form) {
        ++previews;
        auto *preview = qobject_cast<ReportPreview *>(&form);
        if (!preview)
            return 0;
        fp.dialogs->fileAnswers = { pdf, csv };
        auto *actPdf = preview->findChild<QAction *>(QStringLiteral("ActSalvarPdf"));
        auto *actCsv = preview->findChild<QAction *>(QStringLiteral("ActSalvarCsv"));
        if (!actPdf || !actCsv)
            return 0;
        actPdf->trigger();
        actCsv->trigger();
        return int(QDialog::Accepted);
    });

    // This one call runs the query into the grid and shows the report in a single preview, with no
    // message along the way.
    QCOMPARE(rel.imprime(query, grid), fp.root() + QStringLiteral("/rel.txt"));
    QCOMPARE(previews, 1);
    QCOMPARE(fp.dialogs->texts(), QStringList());

    // The named view shows the rows, "&" given back.
    QCOMPARE(view->objectName(), QStringLiteral("LvVendas"));
    QCOMPARE(view->model()->rowCount(), 3);
    QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("PADARIA A & B"));
    // The view's header uses the reply's field names, here VALOR_VENDA for column 5.
    QCOMPARE(
        view->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("VALOR_VENDA"));

    // The report data file, through the column map ("|" and ";" as they go there).
    QCOMPARE(readFile(rel.dataPath()),
        QByteArray("05/03/2026|1234,50|6011000000000001|000123|PADARIA A & B|PADARIA A & B|"
                   "JOSE DA SILVA|1/2\r\n"
                   "06/03/2026|1234,50|6011000000000002|000124|MERCADO; CENTRAL|MERCADO; CENTRAL|"
                   "ANA \"ANINHA\" SOUZA|2/2\r\n"
                   "07/03/2026|0,99|6011000000000003|000125|A\xc7OUGUE BOI|A\xc7OUGUE BOI|"
                   "JO\xc3O|1/1\r\n"));

    // The CSV: the report's columns and texts, exactly.
    QCOMPARE(readFile(csv),
        QByteArray(
            "Data;Funcion\xe1rio;Parcela;Autoriza\xe7\xe3o;Valor;Empresa\r\n"
            "05/03/2026;JOSE DA SILVA;1/2;000123;1.234,50;PADARIA A & B\r\n"
            "06/03/2026;\"ANA \"\"ANINHA\"\" SOUZA\";2/2;000124;1.234,50;\"MERCADO; CENTRAL\"\r\n"
            "07/03/2026;JO\xc3O;1/1;000125;0,99;A\xc7OUGUE BOI\r\n"));

    // The PDF: one page with the header, the rows and the total.
    QVERIFY(readFile(pdf).startsWith("%PDF-"));
    // Without pdftotext the test stops after the "%PDF-" check. pdfinfo is then assumed to be
    // present as well.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(
        runTool(QStringLiteral("pdfinfo"), { pdf }).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString text = runTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // The total is 1.234,50 + 1.234,50 + 0,99 = 2.469,99.
    for (const QString &expected :
        { QStringLiteral("RELAÇÃO DE VENDAS"), QStringLiteral("LOJA TESTE"),
            QStringLiteral("Período: 05/03/2026 - 07/03/2026 (Autorizações Ativas)"),
            QStringLiteral("Página 1 de 1"), QStringLiteral("09/03/2026 14:05:06"),
            QStringLiteral("Funcionário"), QStringLiteral("PADARIA A & B"),
            QStringLiteral("ANA \"ANINHA\" SOUZA"), QStringLiteral("Total das Vendas >>>"),
            QStringLiteral("2.469,99") })
        QVERIFY2(
            text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
}

void TstListReport::manyRowsPaginate()
{
    FakePlatform fp;
    fp.clock->current = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 6));
    Twc wc;
    QList<QStringList> rows;
    // There are 130 rows, enough for more than one page. Names are zero-padded (FUNCIONARIO 000 to
    // 129) and each amount is 1,00.
    for (int i = 0; i < 130; ++i)
        rows.append({ QStringLiteral("05/03/2026 10:00:00"), QStringLiteral("EMPRESA"),
            QStringLiteral("FUNCIONARIO %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("1"),
            QString::number(1000 + i), QStringLiteral("1,00"), QString(), QStringLiteral("1/1") });
    GridModel grid;
    ListQuery query(wc, ListQuery::fixed(salesReply(rows)));
    ListReport rel(relVenda(), relVendaMap());
    QCOMPARE(query.run(grid), ListOutcome::Rows);
    // writeData and build are called directly from the grid, so no preview form is involved here.
    QVERIFY(rel.writeData(grid));
    const ReportDocument doc = rel.report().build();
    QVERIFY(doc.pageCount() >= 2);
    const QString pdf = fp.root() + QStringLiteral("/muitas.pdf");
    QVERIFY(rel.savePdf(pdf));
    // The CSV has 131 CRLF line ends: one header line and 130 rows.
    QCOMPARE(rel.csv().count("\r\n"), 131);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(
        runTool(QStringLiteral("pdfinfo"), { pdf })
            .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(doc.pageCount()))));
    // Every page repeats the header; the last one carries the total.
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const QString text = runTool(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"), QString::number(p),
                QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY2(text.contains(QStringLiteral("RELAÇÃO DE VENDAS")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Página %1 de %2").arg(p).arg(doc.pageCount())));
        // The total appears on the last page only.
        QCOMPARE(text.contains(QStringLiteral("Total das Vendas >>>")), p == doc.pageCount());
    }
    const QString all = runTool(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    QVERIFY(all.contains(QStringLiteral("FUNCIONARIO 000")));
    QVERIFY(all.contains(QStringLiteral("FUNCIONARIO 129")));
    // The total is 130 × 1,00 = 130,00.
    QVERIFY(all.contains(QStringLiteral("130,00")));
}

QTEST_MAIN(TstListReport)
#include "tst_listreport.moc"
