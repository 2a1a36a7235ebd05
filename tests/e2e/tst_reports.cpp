// The report pages against a live zentrix-server: the merchant's closing list and
// summary statement in the real main window, the employer's synthetic closing (report
// and payroll file) and analytic closing; each total on the printed page is checked
// against a sum computed by SQL on the server's own database.
#include "helper_server.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "FakePageHost.h"

#include "DemoSeed.h"
#include "common/core/Money.h"
#include "DocDigits.h"
#include "common/core/TextHelpers.h"
#include "institution/ActiveCards.h"
#include "institution/ClosingCalls.h"
#include "institution/FuncPage.h"
#include "institution/MailMerge.h"
#include "institution/ReportsPage.h"
#include "merchant/TwcCartao.h"
#include "service/protocol/RecordList.h"
#include "localstore/TDM.h"
#include "merchant/StatementPage.h"
#include "pagekit/RadioGroup.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportPreview.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "shell/TFrmPrincipal.h"

#include <QDateTime>
#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

// Handler for a web-user prompt: it fills login and password by object name and accepts. Handlers
// run in queue order, so it is pushed where the prompt is expected.
std::function<int(QDialog &)> webUser(const QString &login, const QString &password)
{
    return [=](QDialog &d) {
        d.findChild<QLineEdit *>("edtUsuario")->setText(login);
        d.findChild<QLineEdit *>("edtSenha")->setText(password);
        return int(QDialog::Accepted);
    };
}

// The preview saves its PDF, as a person would from its tool bar.
std::function<int(QDialog &)> savesPdf(FakePlatform &fp, const QString &pdf, int *previews)
{
    // fp is captured by reference, so the FakePlatform must outlive every queued handler. The PDF
    // path and the counter pointer are captured by value.
    return [&fp, pdf, previews](QDialog &form) {
        auto *preview = qobject_cast<ReportPreview *>(&form);
        // Any other form gets 0, which equals QDialog::Rejected, and is not counted.
        if (!preview)
            return 0;
        ++*previews;
        // The save-file dialog that the action raises is answered with pdf, so the preview writes
        // exactly there.
        fp.dialogs->fileAnswers = { pdf };
        if (auto *act = preview->findChild<QAction *>(QStringLiteral("ActSalvarPdf")))
            act->trigger();
        return int(QDialog::Accepted);
    };
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // -layout keeps columns, so a label and its value stay on one line, as the "Total das Vendas
    // >>>" regex needs; "-" writes to stdout. The wait is at most 30 s. Callers check the
    // pdftotext flag first.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Report files are read as Latin-1 with CR LF line ends. The final CR LF leaves an empty last
    // piece, which is dropped, so "a|1\r\nb|2\r\n" gives two rows. A file that cannot be opened
    // gives an empty list.
    QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Runs one aggregate on the server's database (cents).
qint64 sqlCents(const QString &dbPath, const QString &sql, const QVariantList &binds)
{
    // -1 marks an absent value, so a test asserting expected > 0 fails instead of comparing
    // against a missing sum.
    const QVariant v = serverScalar(dbPath, sql, binds);
    return v.isValid() ? v.toLongLong() : -1;
}

// The instalments whose own date falls in [from, to]: instalment k of a sale of n
// parts is dated k months after the sale and is worth value / n, the last one taking
// the remainder. WHERE holds the extra condition on V.
// Either store: the instalment's date in each one's date arithmetic.
const QString kInstalments = QStringLiteral(
    "WITH RECURSIVE K(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM K WHERE k < 11) "
    "SELECT coalesce(sum(CASE WHEN K.k + 1 = V.PARCE_VENDA "
    "THEN V.VALOR_VENDA - (V.VALOR_VENDA / V.PARCE_VENDA) * (V.PARCE_VENDA - 1) "
    "ELSE V.VALOR_VENDA / V.PARCE_VENDA END), 0) "
    "FROM KV_VENDA V JOIN K ON K.k < V.PARCE_VENDA "
    "WHERE V.SITUA_VENDA = 'A' AND %1 BETWEEN ? AND ? ")
    .arg(zxtest::TestDatabase::clusterUrl().isEmpty()
            ? QStringLiteral("date(V.DATA_VENDA, '+' || K.k || ' months')")
            : QStringLiteral("to_char(CAST(V.DATA_VENDA AS date) + K.k * INTERVAL '1 month', 'YYYY-MM-DD')"));

// One text value of the server's database.
QString sqlText(const QString &dbPath, const QString &sql, const QVariantList &binds)
{
    const QVariant v = serverScalar(dbPath, sql, binds);
    return v.isValid() ? v.toString() : QStringLiteral("<none>");
}

// Runs statements on the server's database (data made at test time).
bool sqlRun(const QString &dbPath, const std::function<bool(QSqlDatabase &)> &work)
{
    // A fresh UUID names the connection, so it never collides with another open connection name.
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        // The inner scope ends db before removeDatabase, since Qt warns when a connection is
        // removed while a QSqlDatabase still refers to it. The result is false when the database
        // did not open or work returned false.
        QSqlDatabase db = zxtest::TestDatabase::open(dbPath, name);
        ok = db.isOpen() && work(db);
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The payroll institution's employer station on a FakePageHost: the card page and the
// report page, as the program composes them.
struct EmployerStation {
    // dm and wc are declared before host, so they are destroyed after it; host is built over both.
    TDM dm;
    Twc wc;
    std::unique_ptr<zxtest::FakePageHost> host;
    FuncPage *func = nullptr;
    ReportsPage *reports = nullptr;
    EmployerStation(const QString &cnpj, const QString &type, const QString &company)
    {
        dm.criaTabelas();
        wc.cnpjEstac = cnpj;
        host = std::make_unique<zxtest::FakePageHost>(dm, &wc);
        host->state().stationKind = 2;
        host->state().stationCnpj = cnpj;
        host->state().institutionType = type;
        host->state().companyName = company;
        // Both pages are children of host and are deleted with it; func and reports only point at
        // them.
        func = new FuncPage(*host, host.get());
        reports = new ReportsPage(*host, host.get());
    }
    // Looks a child up by object name under the host, across both pages.
    template <typename T> T *w(const char *name) { return zxtest::byName<T>(host.get(), QLatin1String(name)); }
    void search(int kind, const QString &argument)
    {
        // kind selects the radio button rgTpPesq<kind>; the tests here pass card numbers with kind
        // 1.
        w<QAbstractButton>(qPrintable(QStringLiteral("rgTpPesq%1").arg(kind)))->click();
        w<QLineEdit>("edtArgum")->setText(argument);
        w<QPushButton>("BtnListar")->click();
    }
};

QString money(qint64 cents)
{
    // Formats cents the way amounts are expected on the printed pages and in the data files. The
    // result is matched against pdftotext output and statement columns.
    return Money::fromCents(cents).format(2, true);
}

// Sums one '|'-separated column as money, and a field that does not parse counts as zero. For
// example, rows "x|1,50" and "y|abc" give 150 for column 1.
qint64 dataFileCents(const QStringList &rows, int column)
{
    qint64 c = 0;
    for (const QString &r : rows)
        c += Money::parse(r.section(u'|', column, column)).value_or(Money()).cents();
    return c;
}

} // namespace

class TstReports : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    // One server, started in initTestCase, serves every test.
    std::unique_ptr<ServerProcess> srv;
    bool pdftotext = false;

private slots:
    void initTestCase()
    {
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why), qPrintable(why));
        // Without pdftotext the PDF text checks are skipped, while the data-file checks still run.
        pdftotext = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime(); // the server checks the station against its own date
        // Every test talks to the shared server; cleanup restores the default base.
        ServiceSettings::setBaseOverride(srv->base());
        // A web login or station CNPJ left by an earlier test would otherwise be reused.
        Twc::instance().limpaLoginWeb();
        Twc::instance().cnpjEstac.clear();
    }
    void cleanup()
    {
        fp.reset();
        ServiceSettings::setBaseOverride(QString());
    }
    // The server is stopped once, after all tests.
    void cleanupTestCase() { srv.reset(); }

    void merchantClosingListAndStatement();
    void merchantRefusalsRequestNothing();
    void employerClosings();
    void cancellationTerm();
    void mailMergeExport();
    void statementKeys();
    void closingCalls();
    void activeCardsInPages();
    void loyaltyPeriodList();
};

void TstReports::merchantClosingListAndStatement()
{
    QString why;
    QVERIFY2(prepareStation(*fp, srv->base(), 1, &why), qPrintable(why));
    TDM dm;
    TFrmPrincipal frame(dm, { QStringLiteral("zentrix") });
    frame.show();
    // Waits, processing events, until the main window reports that its startup work is done.
    QTRY_VERIFY(frame.startupFinished());
    frame.activatePage(TFrmPrincipal::Page::Relatorio);
    auto *page = frame.findChild<StatementPage *>();
    QVERIFY(page);
    // Clears the startup messages, so the counts below see only this report.
    fp->dialogs->clear();

    // The closing list of 01/2018, both fortnights.
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("RGOpcao_2"))->click();
    QCOMPARE(fp->dialogs->messages.size(), 1); // the warning that it may take long
    zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtCompet"))->setText("01/2018");
    // Competence 01/2018 becomes the period from the 21st of the previous month to the 20th, here
    // 21/12/2017 - 20/01/2018. The same rule gives 2018-02-21..2018-03-20 for 03/2018 in
    // employerClosings.
    QCOMPARE(zxtest::byName<QLineEdit>(&frame, QStringLiteral("EdtLblAuxPer"))->text(),
        QStringLiteral("21/12/2017 - 20/01/2018"));
    const auto &demo = server::demoFacts();
    const QString pdf = fp->root() + QStringLiteral("/vendas.pdf");
    int previews = 0;
    // Queued in the order the print raises them: the web-user prompt, then the preview.
    fp->dialogs->formHandlers.push_back(webUser(demo.merchantUser, demo.merchantUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    zxtest::byName<QPushButton>(&frame, QStringLiteral("btnImpRelat"))->click();
    QCOMPARE(previews, 1);
    // The data file behind the printed list is rel.txt in the fake root, and its rows are summed
    // below.
    QCOMPARE(page->ultimoResultado(), fp->root() + QStringLiteral("/rel.txt"));
    const QStringList rows = lines(page->ultimoResultado());
    QVERIFY(rows.size() > 3);
    // The expected total is the instalments of the merchant's active sales whose own date falls in
    // the period, excluding FUNCI_VENDA '2'. Column 1 of the data file must sum to it.
    const qint64 expected = sqlCents(srv->databasePath(),
        kInstalments + QStringLiteral("AND V.FORNE_VENDA = ? AND V.FUNCI_VENDA <> '2'"),
        { "2017-12-21", "2018-01-20", demo.merchantCnpj });
    QVERIFY(expected > 0);
    QCOMPARE(dataFileCents(rows, 1), expected);
    QVERIFY(QFile::exists(pdf));
    if (pdftotext) {
        const QString text = pdfText(pdf);
        // money(expected) is escaped because its separators, such as '.', would otherwise act as
        // regex syntax.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Total das Vendas >>>\\s+")
                     + QRegularExpression::escape(money(expected)))),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Fechamento relativo ao período: 21/12/2017 - 20/01/2018")));
    }

    // The summary statement of the same closing: the web user is asked again.
    fp->dialogs->clear();
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("RGOpcao_3"))->click();
    const QString pdf2 = fp->root() + QStringLiteral("/extrato.pdf");
    fp->dialogs->formHandlers.push_back(webUser(demo.merchantUser, demo.merchantUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf2, &previews));
    zxtest::byName<QPushButton>(&frame, QStringLiteral("btnImpRelat"))->click();
    QCOMPARE(previews, 2);
    const QStringList ext = lines(page->ultimoResultado());
    QCOMPARE(ext.size(), 3);
    // The first line of the statement carries the gross, equal to the closing list's total.
    QCOMPARE(Money::parse(ext.at(0).section(u'|', 1, 1))->cents(), expected);
    // A 4 % fee, rounded half up to the cent. For 12345 cents: (49380 + 50) / 100 = 494, so the
    // third line must show 11851.
    const qint64 fee = (expected * 4 + 50) / 100;
    QCOMPARE(ext.at(2).section(u'|', 1, 1), money(expected - fee));
    if (pdftotext)
        QVERIFY(pdfText(pdf2).contains(money(expected - fee)));
    frame.close();
}

void TstReports::merchantRefusalsRequestNothing()
{
    QString why;
    QVERIFY2(prepareStation(*fp, srv->base(), 1, &why), qPrintable(why));
    TDM dm;
    TFrmPrincipal frame(dm, { QStringLiteral("zentrix") });
    frame.show();
    QTRY_VERIFY(frame.startupFinished());
    frame.activatePage(TFrmPrincipal::Page::Relatorio);
    auto *imprimir = zxtest::byName<QPushButton>(&frame, QStringLiteral("btnImpRelat"));
    auto *compet = zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtCompet"));
    // Server log length before any action. An equal length later means no request was made.
    const int before = int(srv->log().size());

    // A 46-day period is refused, 45 days would be taken.
    compet->setText("04/2018");
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("RGOpcao_5"))->click();
    zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtDat1"))->setText("01/03/2018");
    // 01/03/2018 to 16/04/2018 is 46 days apart (31 days to 01/04, then 15), one more than
    // allowed.
    zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtDat2"))->setText("16/04/2018");
    fp->dialogs->clear();
    imprimir->click();
    QCOMPARE(fp->dialogs->texts(), QStringList { "O período máximo permitido é de 45 dias!!!" });

    // A cancelled web-user prompt: no request, no message.
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("RGOpcao_2"))->click();
    fp->dialogs->clear();
    // Rejecting the web-user prompt cancels the print.
    fp->dialogs->formHandlers.push_back([](QDialog &) { return int(QDialog::Rejected); });
    imprimir->click();
    // Only that prompt was shown.
    QCOMPARE(fp->dialogs->modalForms.size(), 1);
    QVERIFY(fp->dialogs->messages.isEmpty());
    // The wait lets any request that was sent reach the log before it is counted.
    QTest::qWait(200);
    QCOMPARE(int(srv->log().size()), before);

    // A competence after 04/2018 only offers the web application.
    compet->setText("05/2018");
    fp->dialogs->clear();
    // Yes accepts the offer of the web application. The desktop then opens base + "relatorios/",
    // without any call to the server.
    fp->dialogs->answers = { MsgButton::Yes };
    imprimir->click();
    QCOMPARE(fp->dialogs->messages.size(), 1);
    QVERIFY(fp->dialogs->lastText().startsWith("As competências após 04/2018"));
    QCOMPARE(fp->desktop->opened, QStringList { srv->base() + QStringLiteral("relatorios/") });
    QCOMPARE(int(srv->log().size()), before);
    frame.close();
}

void TstReports::employerClosings()
{
    const auto &demo = server::demoFacts();
    TDM dm;
    Twc wc;
    // The host is local here, so the ReportsPage parented to it goes with it at the end of the
    // test.
    zxtest::FakePageHost host(dm, &wc);
    host.state().stationKind = 2;
    host.state().stationCnpj = demo.payrollCnpj;
    host.state().institutionType = QStringLiteral("2");
    host.state().companyName = QStringLiteral("METALURGICA HORIZONTE S/A");
    auto *page = new ReportsPage(host, &host);
    auto *compet = zxtest::byName<QLineEdit>(&host, QStringLiteral("edtCompFunc"));
    auto *imprimir = zxtest::byName<QPushButton>(&host, QStringLiteral("btnImpFunc"));
    compet->setText("03/2018");
    const qint64 expected = sqlCents(srv->databasePath(),
        kInstalments + QStringLiteral("AND V.CNPJ_INSTI = ? AND V.FUNCI_VENDA <> '2'"),
        { "2018-02-21", "2018-03-20", demo.payrollCnpj });
    QVERIFY(expected > 0);

    // The synthetic closing as a report: gross per employee sums to the server's sales.
    const QString pdf = fp->root() + QStringLiteral("/sintetico.pdf");
    int previews = 0;
    // The queued Yes answers the first question asked during this print.
    fp->dialogs->answers = { MsgButton::Yes };
    fp->dialogs->formHandlers.push_back(webUser(demo.institutionUser, demo.institutionUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    imprimir->click();
    QCOMPARE(previews, 1);
    const QStringList sint = lines(page->ultimoResultado());
    QVERIFY(sint.size() >= 3);
    // Column 3 holds the gross per employee and must sum to the server's instalments.
    QCOMPARE(dataFileCents(sint, 3), expected);
    // The column sums must satisfy column 3 minus column 4 equals column 5.
    QCOMPARE(dataFileCents(sint, 3) - dataFileCents(sint, 4), dataFileCents(sint, 5));
    if (pdftotext) {
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(money(expected)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Fechamento relativo ao mês: 03/2018")));
    }

    // The payroll file in the institution's own layout: one line per employee, CR LF,
    // the net values with a point.
    zxtest::byName<QRadioButton>(&host, QStringLiteral("rbTpSintTxt"))->setChecked(true);
    fp->dialogs->clear();
    // Two answers for this run's two questions. The last message shown asks whether to display the
    // generated file.
    fp->dialogs->answers = { MsgButton::Yes, MsgButton::No };
    imprimir->click(); // the cached web user is reused
    // The payroll file is named after the competence: 03/2018 gives MES_032018.txt in the program
    // folder.
    QCOMPARE(page->ultimoResultado(), fp->programFolder() + QStringLiteral("/MES_032018.txt"));
    QFile f(page->ultimoResultado());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Splitting on '\n' leaves an empty piece after the last line, hence size() - 1 lines, one per
    // synthetic row.
    const QList<QByteArray> payroll = f.readAll().split('\n');
    QCOMPARE(payroll.size() - 1, sint.size());
    qint64 net = 0;
    for (const QByteArray &l : payroll.mid(0, payroll.size() - 1)) {
        QVERIFY(l.endsWith('\r'));
        // Three ';' give four fields. The last is the net value, written with a point, and the net
        // values must sum to column 5 of the synthetic file.
        QCOMPARE(l.count(';'), 3);
        net += Money::parse(QString::fromLatin1(l.split(';').last().trimmed()))->cents();
    }
    QCOMPARE(net, dataFileCents(sint, 5));
    QCOMPARE(fp->dialogs->lastText(),
        QStringLiteral("Arquivo gerado em: ") + page->ultimoResultado()
            + QStringLiteral(". Deseja exibi-lo?"));

    // The analytic closing of the institution: the same total, grouped by card.
    zxtest::byName<QRadioButton>(&host, QStringLiteral("rgOpcFunc_3"))->click();
    fp->dialogs->clear();
    fp->dialogs->answers = { MsgButton::Yes };
    const QString pdf3 = fp->root() + QStringLiteral("/analitico.pdf");
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf3, &previews));
    imprimir->click();
    QCOMPARE(previews, 2);
    const QStringList analit = lines(page->ultimoResultado());
    // In the analytic file the value is column 6, and it must reach the same total.
    QCOMPARE(dataFileCents(analit, 6), expected);
    // The first line is a group header beginning with four digits and " - ".
    QVERIFY(analit.first().contains(QRegularExpression("^\\d{4} - ")));
    if (pdftotext) {
        const QString text = pdfText(pdf3);
        QVERIFY(text.contains(QStringLiteral("ANALÍTICO POR FUNCIONÁRIO")));
        QVERIFY(text.contains(QStringLiteral("Total Geral >>>")));
        QVERIFY(text.contains(money(expected)));
    }

    // The active cards, fetched in pages and sorted by name; QTDE is the server's count.
    zxtest::byName<QRadioButton>(&host, QStringLiteral("rgOpcFunc_6"))->click();
    fp->dialogs->clear();
    const QString pdf4 = fp->root() + QStringLiteral("/cartoes.pdf");
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf4, &previews));
    imprimir->click();
    QCOMPARE(previews, 3);
    QCOMPARE(page->ultimoResultado(), fp->programFolder() + QStringLiteral("/Rel.txt"));
    const QStringList cards = lines(page->ultimoResultado());
    // Counts the active cards of employees not in situation '2'; sqlCents is reused here for a
    // count rather than cents.
    const qint64 active = sqlCents(srv->databasePath(),
        QStringLiteral("select count(*) from KV_CARTAO C join KV_FUNCIONARIO FC on "
                       "C.CPF_FUNCI = FC.CPF_FUNCI and C.CNPJ_INSTI = FC.CNPJ_INSTI where "
                       "C.CNPJ_INSTI = ? and C.SITUA_CARTA = '1' and FC.SITUA_FUNCI <> '2'"),
        { demo.payrollCnpj });
    QCOMPARE(cards.size(), int(active));
    QStringList names;
    for (const QString &c : cards)
        names << c.section(u'|', 1, 1);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    QCOMPARE(cards.first(), QStringLiteral("607 000 100 1|ANA PAULA FERREIRA|318.554.217-71|1500,00"));
    if (pdftotext)
        QVERIFY(pdfText(pdf4).contains(QRegularExpression(
            QStringLiteral("QTDE:\\s+%1").arg(active))));

    // The summarised debt of one employee: its competences and their total.
    zxtest::byName<QRadioButton>(&host, QStringLiteral("rgOpcFunc_7"))->click();
    zxtest::byName<QLineEdit>(&host, QStringLiteral("edtCPFRelFunc"))->setText("16739254800");
    fp->dialogs->clear();
    const QString pdf5 = fp->root() + QStringLiteral("/debito.pdf");
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf5, &previews));
    imprimir->click();
    // No messages at all for a CPF with debt.
    QCOMPARE(fp->dialogs->texts(), QStringList());
    QCOMPARE(previews, 4);
    const QStringList debt = lines(page->ultimoResultado());
    QVERIFY(debt.size() >= 3);
    QVERIFY(debt.last().startsWith(QStringLiteral("TOTAL DO D")));
    // The last line, the total, must equal the sum of column 1 over every line above it.
    QCOMPARE(Money::parse(debt.last().section(u'|', 1, 1))->cents(),
        dataFileCents(debt.mid(0, debt.size() - 1), 1));
    if (pdftotext)
        QVERIFY(pdfText(pdf5).contains(QStringLiteral("Func.: HELENA CARDOSO VIEIRA")));
}

// A definitive cancellation prints the cancellation term with the moment the server
// kept; the term again from its button; a card the server did not cancel prints nothing.
void TstReports::cancellationTerm()
{
    const auto &demo = server::demoFacts();
    // The payroll employer station, institution type "2".
    EmployerStation st(demo.payrollCnpj, "2", "METALURGICA HORIZONTE S/A");
    const QString card = QStringLiteral("6070001011");
    const QString cpf = server::cpfWithDigits("490625871");
    st.search(1, card);
    // The search starts the report page from the card it found.
    QCOMPARE(st.w<QLineEdit>("edtNumCartFunc")->text(), card);
    QCOMPARE(funcao::SoNumero(st.w<QLineEdit>("edtCPFRelFunc")->text()), cpf);
    // Before cancelling, the term button is disabled while the authorization print is enabled.
    QVERIFY(!st.w<QPushButton>("btnTermCanc")->isEnabled());
    QVERIFY(st.w<QPushButton>("btnImpCont")->isEnabled());

    const QString pdf = fp->root() + QStringLiteral("/termo.pdf");
    int previews = 0;
    fp->dialogs->clear();
    // Yes confirms the definitive cancellation; the web-user prompt and the preview follow in that
    // order.
    fp->dialogs->answers = { MsgButton::Yes };
    fp->dialogs->formHandlers.push_back(webUser(demo.institutionUser, demo.institutionUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    st.w<QPushButton>("btnCancDefin")->click();
    QCOMPARE(fp->dialogs->texts().first(), QStringLiteral("Deseja mesmo cancelar definitivamente o cartão?"));
    // value(1) gives an empty string when there is no second message, so the failure prints all
    // texts instead of crashing.
    QVERIFY2(fp->dialogs->texts().value(1).contains("SUCESSO"), qPrintable(fp->dialogs->texts().join('|')));
    QCOMPARE(previews, 1);
    QCOMPARE(sqlText(srv->databasePath(), "SELECT SITUA_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ?", { card }),
        QStringLiteral("2"));
    const QDateTime kept = QDateTime::fromString(
        sqlText(srv->databasePath(), "SELECT DTHOR_CANCE FROM KV_CARTCANCE WHERE NUMER_CARTA = ?", { card }),
        "yyyy-MM-dd HH:mm:ss");
    QVERIFY(kept.isValid());
    // The moment the server kept must be recent: within two minutes of now, in either direction.
    QVERIFY(qAbs(kept.secsTo(QDateTime::currentDateTime())) < 120);
    // Reformatted as dd/MM/yyyy HH:mm:ss, the form the term prints after "Data/Hora: ".
    const QString moment = kept.toString("dd/MM/yyyy HH:mm:ss");

    // The debt above the term: its competences and their total, as the server sums them.
    const QStringList debt = lines(fp->root() + QStringLiteral("/rel.txt"));
    QVERIFY(debt.size() >= 3);
    QVERIFY(debt.last().startsWith(QStringLiteral("TOTAL DO D")));
    // The debt total on the last line of rel.txt is the amount the term must show.
    const qint64 total = Money::parse(debt.last().section(u'|', 1, 1))->cents();
    QCOMPARE(total, dataFileCents(debt.mid(0, debt.size() - 1), 1));
    QVERIFY(total > 0);
    if (pdftotext) {
        const QString text = pdfText(pdf);
        // The card 6070001011 prints in groups as "607 000 101 1", and the CPF is rebuilt with
        // points and a dash from its digits.
        for (const QString &part : QStringList { QStringLiteral("TERMO DE CANCELAMENTO DO CARTÃO"),
                 QStringLiteral("Cartão...: 607 000 101 1"), QString("CPF......: " + cpf.left(3) + "." + cpf.mid(3, 3) + "." + cpf.mid(6, 3) + "-" + cpf.right(2)),
                 QString(QStringLiteral("Data/Hora: ") + moment), QStringLiteral("Assinatura do funcionário"),
                 QStringLiteral("Func.: LUCAS RIBEIRO MONTEIRO"), money(total) })
            QVERIFY2(text.contains(part), qPrintable(part + "\n" + text));
    }

    // The term's own button (offered for a cancelled card): the same moment.
    QVERIFY(st.w<QPushButton>("btnTermCanc")->isEnabled());
    fp->dialogs->clear();
    const QString pdf2 = fp->root() + QStringLiteral("/termo2.pdf");
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf2, &previews));
    st.w<QPushButton>("btnTermCanc")->click();
    QCOMPARE(previews, 2);
    QVERIFY(fp->dialogs->messages.isEmpty());
    if (pdftotext)
        QVERIFY(pdfText(pdf2).contains(QStringLiteral("Data/Hora: ") + moment));

    // A card the server did not cancel: the error, and nothing printed.
    st.search(1, QStringLiteral("6070001012"));
    fp->dialogs->clear();
    // Called directly on the page, not through the button, for a card the server did not cancel.
    st.func->btnTermCancClick();
    QCOMPARE(fp->dialogs->texts(),
        QStringList { "Houve um erro no cancelamento do cartão,\rentre em contato com a ZENTrix" });
    // The error leaves the preview count at 2: nothing more was printed.
    QCOMPARE(previews, 2);
}

// "&Imprimir autorização": the panel's employee in malaDireta.html and the document
// opened; without the document, only the message.
void TstReports::mailMergeExport()
{
    const auto &demo = server::demoFacts();
    // A company name with <, > and & exercises the HTML escaping checked below.
    EmployerStation st(demo.payrollCnpj, "2", "METALURGICA <HORIZONTE> & CIA");
    st.search(1, QStringLiteral("6070001007"));
    fp->dialogs->clear();
    st.w<QPushButton>("btnImpCont")->click();
    QCOMPARE(fp->dialogs->messages.size(), 1);
    QVERIFY(fp->dialogs->lastText().startsWith("O arquivo Autorizacao.doc não consta no diretório: \r"));
    // Without the template only the message appears, and no document is written.
    QVERIFY(!QFile::exists(MailMerge::documentPath()));

    // An empty template file is enough for the export to go ahead.
    QFile tpl(MailMerge::templatePath());
    QVERIFY(tpl.open(QIODevice::WriteOnly));
    tpl.close();
    fp->dialogs->clear();
    st.w<QPushButton>("btnImpCont")->click();
    QVERIFY(fp->dialogs->messages.isEmpty());
    // The template path is what the desktop is asked to open.
    QCOMPARE(fp->desktop->opened, QStringList { MailMerge::templatePath() });
    QFile doc(MailMerge::documentPath());
    QVERIFY(doc.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(doc.readAll());
    const QString matricula = sqlText(srv->databasePath(),
        "SELECT MATRI_FUNCI FROM KV_FUNCIONARIO WHERE CPF_FUNCI = ?", { server::cpfWithDigits("956281437") });
    // The row's lines end in CR LF, the CPF is shown with points and dash, and the company cell
    // has <, > and & escaped as &lt;, &gt; and &amp;.
    QVERIFY2(html.contains("<tr>\r\n<td>GUSTAVO MARTINS DIAS</td><td>PEDRO MARTINS DIAS</td>"
                           "<td>956.281.437-" + server::cpfWithDigits("956281437").right(2) + "</td><td>"
                           + matricula + "</td><td>METALURGICA &lt;HORIZONTE&gt; &amp; CIA</td>\r\n</tr>"),
        qPrintable(html));
}

// Ctrl+R and Ctrl+A anywhere but the employees page: the summary statement of the
// print page's closing with the receipt, and with the advance line too.
void TstReports::statementKeys()
{
    QString why;
    QVERIFY2(prepareStation(*fp, srv->base(), 1, &why), qPrintable(why));
    TDM dm;
    TFrmPrincipal frame(dm, { QStringLiteral("zentrix") });
    frame.show();
    QTRY_VERIFY(frame.startupFinished());
    frame.activatePage(TFrmPrincipal::Page::Relatorio);
    auto *page = frame.findChild<StatementPage *>();
    // With this fortnight option and competence 03/2018, the expected sum covers
    // 2018-03-06..2018-03-20.
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("rgQuinzen_1"))->click();
    auto *compet = zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtCompet"));
    compet->setText("03/2018");
    const auto &demo = server::demoFacts();
    const qint64 expected = sqlCents(srv->databasePath(),
        kInstalments + QStringLiteral("AND V.FORNE_VENDA = ? AND V.FUNCI_VENDA <> '2'"),
        { "2018-03-06", "2018-03-20", demo.merchantCnpj });
    QVERIFY(expected > 0);
    // The same 4 % fee, rounded half up, as in the summary statement.
    const qint64 net = expected - (expected * 4 + 50) / 100;

    int previews = 0;
    const QString pdf = fp->root() + QStringLiteral("/recibo.pdf");
    fp->dialogs->clear();
    fp->dialogs->formHandlers.push_back(webUser(demo.merchantUser, demo.merchantUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    compet->setFocus();
    // Ctrl+R prints the statement with the receipt and asks for no date.
    QTest::keyClick(compet, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(previews, 1);
    QVERIFY(fp->dialogs->inputPrompts.isEmpty());
    QStringList ext = lines(page->ultimoResultado());
    QCOMPARE(ext.size(), 3);
    QCOMPARE(ext.last().section(u'|', 1, 1), money(net));
    if (pdftotext) {
        const QString text = pdfText(pdf);
        // (the reader may close up the receipt's spaced title)
        QVERIFY2(text.contains(QRegularExpression("R ?E ?C ?I ?B ?O\\s")) && text.contains("RECEBI(EMOS) da ZENTRIX"),
            qPrintable(text));
        QVERIFY(!text.contains("TERMO DE CANCELAMENTO"));
        QVERIFY(text.contains("Fechamento relativo ao mês: 03/2018"));
    }

    // Ctrl+A: the advance from 10/04/2018 to the due date 25/04/2018 at 3 % a month.
    const QString pdf2 = fp->root() + QStringLiteral("/antecipacao.pdf");
    fp->dialogs->clear();
    // The date given to the advance prompt; the due date 25/04/2018 comes from the closing itself.
    fp->dialogs->inputAnswers = { QStringLiteral("10/04/2018") };
    fp->dialogs->formHandlers.push_back(webUser(demo.merchantUser, demo.merchantUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf2, &previews));
    // The wait window took the activation; the user is back on the page.
    QApplication::setActiveWindow(&frame);
    compet->setFocus();
    // The shortcut needs the frame active and the field focused, so the test waits until focus has
    // really moved back.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(compet));
    QTest::keyClick(compet, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(previews, 2);
    QCOMPARE(fp->dialogs->inputPrompts, QStringList { "Antecipação de Pagamento: Informe a Data Inicial" });
    ext = lines(page->ultimoResultado());
    // A fourth line, the advance, is appended to the three statement lines.
    QCOMPARE(ext.size(), 4);
    QVERIFY2(ext.last().startsWith("VALOR PARA ANTECIPACAO: |")
            && ext.last().endsWith("|CORRECAO DO DIA: 10/04/2018 AT\u00c9 25/04/2018"),
        qPrintable(ext.last()));
    const qint64 advance = Money::parse(ext.last().section(u'|', 1, 1))->cents();
    // The advanced value lies between zero and the net of the closing.
    QVERIFY(advance > 0 && advance < net);
    if (pdftotext) {
        const QString text = pdfText(pdf2);
        QVERIFY(text.contains("RECEBI(EMOS) da ZENTRIX"));
        QVERIFY(text.contains("VALOR PARA ANTECIPACAO:"));
    }
    // The competence limit of the print button does not hold for the keys.
    compet->setText("06/2018");
    fp->dialogs->clear();
    // The web-user prompt is rejected, so nothing is requested for 06/2018.
    fp->dialogs->formHandlers.push_back([](QDialog &) { return int(QDialog::Rejected); });
    QApplication::setActiveWindow(&frame);
    compet->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(compet));
    QTest::keyClick(compet, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(fp->dialogs->modalForms.size(), 1); // the web-user prompt, no redirect question
    QVERIFY(fp->dialogs->messages.isEmpty());
    frame.close();
}

// The two closing operations no screen calls: an employee's purchases of a competence
// and the daily closing, both read back on the server.
void TstReports::closingCalls()
{
    const auto &demo = server::demoFacts();
    // A bare Twc carrying the payroll CNPJ is enough for both calls.
    Twc wc;
    wc.cnpjEstac = demo.payrollCnpj;
    const QString cpf = server::cpfWithDigits("956281437");
    // Asks for the employee's purchases of competence 03/2018.
    const QString reply = closing::getXMLFcPer(wc, QStringLiteral("1"), cpf, QStringLiteral("03/2018"));
    protocol::TblTemp rows;
    // The first 200 characters of the reply go into the failure message.
    QVERIFY2(protocol::setTblTempXMLSt(reply, rows) && !rows.isEmpty(), qPrintable(reply.left(200)));
    qint64 sum = 0;
    for (const auto &r : rows)
        sum += Money::parse(protocol::vlrRegByName(r, "VALOR_PARCE"))->cents();
    // The VALOR_PARCE values must sum to the instalments of that CPF dated 2018-02-21..2018-03-20.
    QCOMPARE(sum, sqlCents(srv->databasePath(),
                      kInstalments
                          + QStringLiteral("AND V.CNPJ_INSTI = ? AND V.CPF_FUNCI = ? AND V.FUNCI_VENDA <> '2'"),
                      { "2018-02-21", "2018-03-20", demo.payrollCnpj, cpf }));

    // Runs the daily closing, which writes KV_FECHDIARIO rows for yesterday.
    QVERIFY(closing::acionFechDiar(wc));
    QVERIFY(fp->dialogs->messages.isEmpty());
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    // The row with an empty CNPJ_FORNE must hold the gross of all active sales of yesterday.
    QCOMPARE(sqlCents(srv->databasePath(),
                 "SELECT VALOR_BRUTO FROM KV_FECHDIARIO WHERE DATA_FECHA = ? AND CNPJ_FORNE = ''",
                 { yesterday }),
        sqlCents(srv->databasePath(),
            "SELECT coalesce(sum(VALOR_VENDA), 0) FROM KV_VENDA WHERE DATA_VENDA = ? AND SITUA_VENDA = 'A'",
            { yesterday }));
    // Each merchant's row must count that merchant's active sales of yesterday.
    QCOMPARE(sqlCents(srv->databasePath(),
                 "SELECT QTDE_VENDA FROM KV_FECHDIARIO WHERE DATA_FECHA = ? AND CNPJ_FORNE = ?",
                 { yesterday, demo.merchantCnpj }),
        sqlCents(srv->databasePath(),
            "SELECT count(*) FROM KV_VENDA WHERE DATA_VENDA = ? AND SITUA_VENDA = 'A' AND FORNE_VENDA = ?",
            { yesterday, demo.merchantCnpj }));
}

// 250 active cards (made on the server now) come in three pages of 100 and print
// sorted by name with QTDE 250.
void TstReports::activeCardsInPages()
{
    // A new institution CNPJ keeps these 252 rows apart from the demo data.
    const QString inst = server::cnpjWithDigits(QStringLiteral("123123120001"));
    QVERIFY(sqlRun(srv->databasePath(), [&](QSqlDatabase &db) {
        QSqlQuery f(db), c(db);
        f.prepare("INSERT INTO KV_FUNCIONARIO (CNPJ_INSTI, CPF_FUNCI, MATRI_FUNCI, DESCR_FUNCI, "
                  "LIMIT_PADRA, SITUA_FUNCI) VALUES (?, ?, ?, ?, 50000, ?)");
        c.prepare("INSERT INTO KV_CARTAO (NUMER_CARTA, CNPJ_INSTI, CPF_FUNCI, TIPO_CARTA, SITUA_CARTA, "
                  "LIMIT_CARTA, ACUMU_CARTA, IMPRE_CARTA) VALUES (?, ?, ?, '1', ?, 50000, 0, 1)");
        // All inserts run in one transaction, committed at the end.
        db.transaction();
        // 250 active, plus one cancelled card and one inactive employee that do not count.
        for (int n = 0; n < 252; ++n) {
            const QString cpf = server::cpfWithDigits(QString::number(700000000 + n));
            f.addBindValue(inst);
            f.addBindValue(cpf);
            f.addBindValue(QString::number(n));
            // 97 and 252 share no factor, so (n * 97) % 252 gives every number 0..251 exactly
            // once, out of insertion order: n=1 gives 097, n=2 gives 194, n=3 gives 039. Padding
            // to three digits makes text order match numeric order.
            f.addBindValue(QStringLiteral("PESSOA %1").arg((n * 97) % 252, 3, 10, QLatin1Char('0')));
            // Employee n == 251 is inactive and does not count.
            f.addBindValue(n == 251 ? "2" : "1");
            c.addBindValue(QString::number(9100000000LL + n));
            c.addBindValue(inst);
            c.addBindValue(cpf);
            // Card n == 250 is cancelled and does not count.
            c.addBindValue(n == 250 ? "2" : "1");
            // Any failing insert returns false, so sqlRun and its QVERIFY fail.
            if (!f.exec() || !c.exec())
                return false;
        }
        return db.commit();
    }));
    Twc wc;
    const int before = int(srv->log().size());
    ActiveCards cards(wc, QStringLiteral("EMPRESA DE TESTE"));
    int previews = 0;
    const QString pdf = fp->root() + QStringLiteral("/ativos.pdf");
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    const QString path = cards.relCartoesAtivos(inst, QStringLiteral("2"));
    QCOMPARE(previews, 1);
    QVERIFY(fp->dialogs->messages.isEmpty()); // under 1001 cards: no warning
    // 250 cards at 100 per page take three pages: 100, 100 and 50.
    QCOMPARE(cards.pagesFetched(), 3);
    QTest::qWait(100);
    const QStringList calls = srv->log().mid(before);
    // One getDSXML2 call for the count plus one for each page.
    QCOMPARE(calls.filter("getDSXML2").size(), 4); // the count and three pages
    const QStringList rows = lines(path);
    QCOMPARE(rows.size(), 250);
    QStringList names;
    for (const QString &r : rows)
        names << r.section(u'|', 1, 1);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    // 250 distinct names show that no row was repeated or lost across page boundaries.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 250);
    if (pdftotext)
        QVERIFY(pdfText(pdf).contains(QRegularExpression(QStringLiteral("QTDE:\\s+250"))));
}

// Option 1 at a loyalty institution: the authorizations of a period (at most 45 days).
void TstReports::loyaltyPeriodList()
{
    const auto &demo = server::demoFacts();
    // A loyalty sale today at the loyalty merchant.
    Twc seller;
    seller.cnpjEstac = demo.loyaltyCnpj;
    QString sale;
    // A sale of 4321 cents with the demo loyalty card at today's date; the reply must contain the
    // authorization text.
    QVERIFY(getVenda(seller, seller.getIDWebMD5(), demo.cardLoyalty.password, sale, "1", 1,
        Money::fromCents(4321), demo.cardLoyalty.number));
    QVERIFY2(sale.contains("AUTORIZACAO CONCEDIDA"), qPrintable(sale));

    // Institution type "4" gives the loyalty variant of the report page.
    EmployerStation st(demo.loyaltyCnpj, "4", "AUTO POSTO ESTRELA LTDA");
    QCOMPARE(st.w<QRadioButton>("rgOpcFunc_1")->text(), QStringLiteral("Relação de Autorizações por período"));
    // Options 5 and 7 are disabled for this institution type.
    QVERIFY(!st.w<QRadioButton>("rgOpcFunc_5")->isEnabled());
    QVERIFY(!st.w<QRadioButton>("rgOpcFunc_7")->isEnabled());
    st.w<QRadioButton>("rgOpcFunc_1")->click();
    // Builds a handler that fills the period dialog's start and end dates and accepts it.
    auto period = [](const QString &from, const QString &to) {
        return [from, to](QDialog &d) {
            d.findChild<QLineEdit *>("edtDataIni")->setText(from);
            d.findChild<QLineEdit *>("edtDataFin")->setText(to);
            return int(QDialog::Accepted);
        };
    };
    const int before = int(srv->log().size());
    fp->dialogs->clear();
    // 01/03/2018 to 16/04/2018, 46 days apart, is refused before any request.
    fp->dialogs->formHandlers.push_back(period("01/03/2018", "16/04/2018"));
    st.w<QPushButton>("btnImpFunc")->click();
    QCOMPARE(fp->dialogs->texts(), QStringList { "O período máximo permitido é de 45 dias!!!" });
    QTest::qWait(100);
    // An unchanged log length shows that the refusal sent nothing to the server.
    QCOMPARE(int(srv->log().size()), before);

    const QDate today = QDate::currentDate();
    int previews = 0;
    const QString pdf = fp->root() + QStringLiteral("/periodo.pdf");
    fp->dialogs->clear();
    // Exactly 45 days back to today is accepted; the web user and the preview follow.
    fp->dialogs->formHandlers.push_back(
        period(today.addDays(-45).toString("dd/MM/yyyy"), today.toString("dd/MM/yyyy")));
    fp->dialogs->formHandlers.push_back(webUser(QStringLiteral("ESTRELA"), QStringLiteral("9753")));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    st.w<QPushButton>("btnImpFunc")->click();
    QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->texts().join('|')));
    QCOMPARE(previews, 1);
    const QStringList rows = lines(st.reports->ultimoResultado());
    // Column 1 must equal the merchant's active sales in the period, with both bounds included.
    QCOMPARE(dataFileCents(rows, 1),
        sqlCents(srv->databasePath(),
            "SELECT sum(VALOR_VENDA) FROM KV_VENDA WHERE FORNE_VENDA = ? AND SITUA_VENDA = 'A' "
            "AND DATA_VENDA BETWEEN ? AND ?",
            { demo.loyaltyCnpj, today.addDays(-45).toString(Qt::ISODate), today.toString(Qt::ISODate) }));
    // The sum includes today's sale of 4321 cents.
    QVERIFY(dataFileCents(rows, 1) >= 4321);
    if (pdftotext)
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Período: ") + today.addDays(-45).toString("dd/MM/yyyy")));
}

QTEST_MAIN(TstReports)
#include "tst_reports.moc"
