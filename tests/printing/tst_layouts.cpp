// Layout descriptions: the receipts' page layouts element by element against their
// golden dumps (any moved, renamed or restyled element shows as a changed line), and
// the columnar layouts generated from a small description.
#include "TestSupport.h"
#include "helper_printing.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ColumnarLayout.h"
#include "printing/Report.h"
#include "printing/ReportCsv.h"
#include "printing/ReportLayouts.h"

#include <QFile>
#include <QTest>

using namespace zx;

namespace {

// The dump writes one line for the layout, one per pipeline field, one per band and one per
// element, so a golden mismatch points at the exact item. Rects use two decimals. Font and flag
// words appear only when they are set, and a hidden element is marked " hidden".
QString dump(const ReportLayout &l)
{
    QStringList out;
    out << QStringLiteral("layout %1 paper %2x%3 margins %4 pipeline %5 %6")
               .arg(l.name)
               .arg(l.paperMm.width())
               .arg(l.paperMm.height())
               .arg(l.marginsMm.left())
               .arg(l.hasPipeline ? l.pipeline.name : QStringLiteral("-"))
               .arg(l.groups.join(QLatin1Char(',')));
    for (const ReportField &f : l.pipeline.fields)
        out << QStringLiteral("field %1 %2 %3").arg(f.name).arg(f.number).arg(f.maxLength);
    for (const ReportBand &b : l.bands) {
        out << QStringLiteral("band %1 h %2 group %3").arg(b.kind).arg(b.height).arg(b.group);
        for (const ReportElement &e : b.elements)
            out << QStringLiteral(
                "  %1 [%2] \"%3\" %4,%5 %6x%7 %8 %9pt%10%11%12 align %13%14%15%16")
                       .arg(e.kind)
                       .arg(e.name, e.text)
                       .arg(e.rect.x(), 0, 'f', 2)
                       .arg(e.rect.y(), 0, 'f', 2)
                       .arg(e.rect.width(), 0, 'f', 2)
                       .arg(e.rect.height(), 0, 'f', 2)
                       .arg(e.font.family)
                       .arg(e.font.size)
                       .arg(e.font.bold ? QStringLiteral(" bold") : QString(),
                           e.font.italic ? QStringLiteral(" italic") : QString(),
                           e.font.underline ? QStringLiteral(" underline") : QString())
                       .arg(int(e.align))
                       .arg(e.wordWrap ? QStringLiteral(" wrap") : QString(),
                           e.stretch ? QStringLiteral(" stretch") : QString(),
                           e.visible ? QString() : QStringLiteral(" hidden"));
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void golden(const QString &actual, const QString &name)
{
    const QString path = zxtest::sourcePath(QStringLiteral("printing/golden/") + name);
    // In update mode the dump overwrites the golden file and returns without comparing, so the
    // test passes whatever the layout is.
    if (zxtest::updateGolden()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
        return;
    }
    const QString expected = QString::fromUtf8(printtest::readFile(path));
    // A missing or empty golden file fails, and the message names its path.
    QVERIFY2(!expected.isEmpty(), qPrintable(path));
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    // Lines are compared one by one up to the shorter length, so the first differing line is
    // reported. The sizes are compared afterwards, so an extra or missing line at the end also
    // fails.
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        QCOMPARE(a.at(i), e.at(i));
    QCOMPARE(a.size(), e.size());
}

} // namespace

class TstLayouts : public QObject {
    Q_OBJECT
private slots:
    void receiptLayouts_data();
    void receiptLayouts();
    void columnarBands_data();
    void columnarBands();
    void columnWidths();
    void csvCells_data();
    void csvCells();
};

void TstLayouts::receiptLayouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("rptAutoriz") << QStringLiteral("rptAutoriz");
    QTest::newRow("rptGrafMatric") << QStringLiteral("rptGrafMatric");
}

void TstLayouts::receiptLayouts()
{
    QFETCH(QString, name);
    const ReportLayout l
        = name == QLatin1String("rptAutoriz") ? layouts::rptAutoriz() : layouts::rptGrafMatric();
    golden(dump(l), name + QStringLiteral(".layout"));
}

namespace {

// The detailed closing: grouped by card with card totals, general total and count.
ColumnarLayout analitico()
{
    // Records are grouped by Cartao, and each group header shows "Cartão" with the Cartao and Nome
    // values. A group footer totals Valor per card, and the report ends with a grand total of
    // Valor and a count of Data.
    ColumnarLayout l;
    l.name = QStringLiteral("rptFuncAnalit");
    l.pipeline = QStringLiteral("txtFuncAnalit");
    l.fields = { { QStringLiteral("Nome"), false, 60 }, { QStringLiteral("Cartao"), false, 20 },
        { QStringLiteral("Data"), false, 20 }, { QStringLiteral("Valor"), true, 0 } };
    l.title = QStringLiteral("ANALÍTICO POR FUNCIONÁRIO");
    l.labels = { { QStringLiteral("lblPeriodo4"), QStringLiteral("sem período") } };
    l.columns = { { QStringLiteral("Data"), QStringLiteral("Data"), 30, {} },
        { QStringLiteral("Valor"), QStringLiteral("Valor"), 30, {} } };
    l.groupField = QStringLiteral("Cartao");
    l.groupCaption = QStringLiteral("Cartão");
    l.groupFields = { QStringLiteral("Cartao"), QStringLiteral("Nome") };
    l.groupFooterCaption = QStringLiteral("Total do Cartão>>>");
    l.totals = { QStringLiteral("Valor") };
    l.totalCaption = QStringLiteral("Total Geral >>>");
    l.countCaption = QStringLiteral("QTDE:");
    l.countField = QStringLiteral("Data");
    return l;
}

} // namespace

void TstLayouts::columnarBands_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected"); // texts after the title, in order

    // Every page starts with the page number, the clock time, the label's default text (no
    // setLabel is called here) and the column captions.
    const QStringList head
        = { QStringLiteral("Página 1 de 1"), QStringLiteral("09/03/2026 14:05:06"),
              QStringLiteral("sem período"), QStringLiteral("Data"), QStringLiteral("Valor") };
    // The card totals are 1.234,56 + 0,44 = 1.235,00 and 10,00. The amount "10" is shown as 10,00.
    // The grand total is 1.245,00 and the count is 3.
    QTest::newRow("two cards") << QStringList { QStringLiteral("ANA|0001|01/03/2026|1.234,56"),
        QStringLiteral("ANA|0001|02/03/2026|0,44"), QStringLiteral("BIA|0002|03/03/2026|10") }
                               << head
            + QStringList { QStringLiteral("Cartão"), QStringLiteral("0001"), QStringLiteral("ANA"),
                  QStringLiteral("01/03/2026"), QStringLiteral("1.234,56"),
                  QStringLiteral("02/03/2026"), QStringLiteral("0,44"),
                  QStringLiteral("Total do Cartão>>>"), QStringLiteral("1.235,00"),
                  QStringLiteral("Cartão"), QStringLiteral("0002"), QStringLiteral("BIA"),
                  QStringLiteral("03/03/2026"), QStringLiteral("10,00"),
                  QStringLiteral("Total do Cartão>>>"), QStringLiteral("10,00"),
                  QStringLiteral("Total Geral >>>"), QStringLiteral("1.245,00"),
                  QStringLiteral("QTDE:"), QStringLiteral("3") };
    // With no records there are no group bands, but the header, a 0,00 total and a count of 0 are
    // still printed.
    QTest::newRow("no data: headers and zero totals") << QStringList {}
                                                      << head
            + QStringList { QStringLiteral("Total Geral >>>"), QStringLiteral("0,00"),
                  QStringLiteral("QTDE:"), QStringLiteral("0") };
}

void TstLayouts::columnarBands()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    FakePlatform fp;
    fp.clock->current = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 6));
    const ReportLayout l = analitico().build();
    QList<ReportData::Record> records;
    for (const QString &line : lines)
        records.append(ReportData::parseLine(l.pipeline, line));
    Report r(l);
    r.setRecords(records);
    const ReportDocument doc = r.build();
    QCOMPARE(doc.pageCount(), 1);
    QStringList texts = doc.texts(0);
    // The title comes first, and the remaining texts must match the expected list in page order.
    QCOMPARE(texts.takeFirst(), QStringLiteral("ANALÍTICO POR FUNCIONÁRIO"));
    QCOMPARE(texts, expected);

    // Amounts and their totals sit right-aligned in the amount column.
    const ReportPage &page = doc.pages.first();
    QList<QRectF> amounts;
    for (const PlacedItem &i : page.items)
        if (i.source == QLatin1String("Valor") && i.kind == PlacedItem::Text) {
            amounts.append(i.rect);
            QVERIFY(i.align & Qt::AlignRight);
        }
    QVERIFY(!amounts.isEmpty());
    for (const QRectF &a : amounts)
        QCOMPARE(a.left(), amounts.first().left());
}

void TstLayouts::columnWidths()
{
    ColumnarLayout l;
    l.fields = { { QStringLiteral("A"), false, 0 }, { QStringLiteral("B"), true, 0 } };
    l.columns = { { QStringLiteral("A"), QStringLiteral("A"), 20, {} },
        { QStringLiteral("B"), QStringLiteral("B"), 0, {} },
        { QStringLiteral("C"), QStringLiteral("A"), 0, {} } };
    // Width 20 is kept. The two zero-width columns share what is left of 210 mm minus two 6.35 mm
    // margins: (197.3 − 20) / 2 = 88.65 each.
    const QList<qreal> w = l.widths();
    QCOMPARE(w.size(), 3);
    QCOMPARE(w.at(0), 20.0);
    QCOMPARE(w.at(1), w.at(2));
    QVERIFY(qAbs(w.at(0) + w.at(1) + w.at(2) - (210 - 2 * 6.35)) < 1e-9);
    // Each detail field stays inside its column, none reaching into the next.
    const ReportLayout built = l.build();
    const ReportBand *detail = built.band(ReportBand::Detail);
    QVERIFY(detail);
    QCOMPARE(detail->elements.size(), 3);
    for (int i = 0; i + 1 < detail->elements.size(); ++i)
        QVERIFY(detail->elements.at(i).rect.right() <= detail->elements.at(i + 1).rect.left());
    // Alignment follows the field's number flag: field B is a number and goes right, while column
    // C shows text field A and goes left.
    QVERIFY(detail->elements.at(1).align & Qt::AlignRight); // a number field
    QVERIFY(detail->elements.at(2).align & Qt::AlignLeft);
}

void TstLayouts::csvCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    // Plain text passes unchanged. A cell with ";" or quotes is quoted, and its inner quotes are
    // doubled.
    QTest::newRow("plain") << "JOSE DA SILVA"
                           << "JOSE DA SILVA";
    QTest::newRow("separator") << "MERCADO; CENTRAL"
                               << "\"MERCADO; CENTRAL\"";
    QTest::newRow("quotes") << "ANA \"ANINHA\""
                            << "\"ANA \"\"ANINHA\"\"\"";
    // Text starting with "=", "+", "@" or "-" gets a leading "'", except for a number such as
    // -0,50. The formula row is then also quoted because of its quotes.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                             << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+55 11 9999"
                          << "'+55 11 9999";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    QTest::newRow("negative amount as text") << "-0,50"
                                             << "-0,50";
    QTest::newRow("dash text") << "-X"
                               << "'-X";
    QTest::newRow("empty") << ""
                           << "";
}

void TstLayouts::csvCells()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    // inert runs before cell, so the added "'" ends up inside any quoting that cell adds.
    QCOMPARE(ReportCsv::cell(ReportCsv::inert(text)), written);
}

QTEST_MAIN(TstLayouts)
#include "tst_layouts.moc"
