// The report pages against a live zentrix-server: the merchant's closing list and
// summary statement in the real main window, the employer's synthetic closing (report
// and payroll file) and analytic closing; each total on the printed page is checked
// against a sum computed by SQL on the server's own database.
#include "helper_server.h"
#include "TestSupport.h"
#include "FakePageHost.h"

#include "DemoSeed.h"
#include "common/core/Money.h"
#include "institution/ReportsPage.h"
#include "localstore/TDM.h"
#include "merchant/StatementPage.h"
#include "pagekit/RadioGroup.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportPreview.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"
#include "shell/TFrmPrincipal.h"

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
    return [&fp, pdf, previews](QDialog &form) {
        auto *preview = qobject_cast<ReportPreview *>(&form);
        if (!preview)
            return 0;
        ++*previews;
        fp.dialogs->fileAnswers = { pdf };
        if (auto *act = preview->findChild<QAction *>(QStringLiteral("ActSalvarPdf")))
            act->trigger();
        return int(QDialog::Accepted);
    };
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Runs one aggregate on the server's database (cents).
qint64 sqlCents(const QString &dbPath, const QString &sql, const QVariantList &binds)
{
    const QString name = QUuid::createUuid().toString();
    qint64 v = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant &b : binds)
                q.addBindValue(b);
            if (q.exec() && q.next())
                v = q.value(0).toLongLong();
            else
                qWarning() << q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

// The instalments whose own date falls in [from, to]: instalment k of a sale of n
// parts is dated k months after the sale and is worth value / n, the last one taking
// the remainder. WHERE holds the extra condition on V.
const char kInstalments[]
    = "WITH RECURSIVE K(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM K WHERE k < 11) "
      "SELECT coalesce(sum(CASE WHEN K.k + 1 = V.PARCE_VENDA "
      "THEN V.VALOR_VENDA - (V.VALOR_VENDA / V.PARCE_VENDA) * (V.PARCE_VENDA - 1) "
      "ELSE V.VALOR_VENDA / V.PARCE_VENDA END), 0) "
      "FROM KV_VENDA V JOIN K ON K.k < V.PARCE_VENDA "
      "WHERE V.SITUA_VENDA = 'A' AND date(V.DATA_VENDA, '+' || K.k || ' months') BETWEEN ? AND ? ";

QString money(qint64 cents)
{
    return Money::fromCents(cents).format(2, true);
}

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
    std::unique_ptr<ServerProcess> srv;
    bool pdftotext = false;

private slots:
    void initTestCase()
    {
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why), qPrintable(why));
        pdftotext = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        ServiceSettings::setBaseOverride(srv->base());
        Twc::instance().limpaLoginWeb();
        Twc::instance().cnpjEstac.clear();
    }
    void cleanup()
    {
        fp.reset();
        ServiceSettings::setBaseOverride(QString());
    }
    void cleanupTestCase() { srv.reset(); }

    void merchantClosingListAndStatement();
    void merchantRefusalsRequestNothing();
    void employerClosings();
};

void TstReports::merchantClosingListAndStatement()
{
    QString why;
    QVERIFY2(prepareStation(*fp, srv->base(), 1, &why), qPrintable(why));
    TDM dm;
    TFrmPrincipal frame(dm, { QStringLiteral("zentrix") });
    frame.show();
    QTRY_VERIFY(frame.startupFinished());
    auto *page = frame.findChild<StatementPage *>();
    QVERIFY(page);
    frame.activatePage(TFrmPrincipal::Page::Relatorio);
    fp->dialogs->clear();

    // The closing list of 01/2018, both fortnights.
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("RGOpcao_2"))->click();
    QCOMPARE(fp->dialogs->messages.size(), 1); // the warning that it may take long
    zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtCompet"))->setText("01/2018");
    QCOMPARE(zxtest::byName<QLineEdit>(&frame, QStringLiteral("EdtLblAuxPer"))->text(),
        QStringLiteral("21/12/2017 - 20/01/2018"));
    const auto &demo = server::demoFacts();
    const QString pdf = fp->root() + QStringLiteral("/vendas.pdf");
    int previews = 0;
    fp->dialogs->formHandlers.push_back(webUser(demo.merchantUser, demo.merchantUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    zxtest::byName<QPushButton>(&frame, QStringLiteral("btnImpRelat"))->click();
    QCOMPARE(previews, 1);
    QCOMPARE(page->ultimoResultado(), fp->root() + QStringLiteral("/rel.txt"));
    const QStringList rows = lines(page->ultimoResultado());
    QVERIFY(rows.size() > 3);
    const qint64 expected = sqlCents(srv->databasePath(),
        QLatin1String(kInstalments) + QStringLiteral("AND V.FORNE_VENDA = ? AND V.FUNCI_VENDA <> '2'"),
        { "2017-12-21", "2018-01-20", demo.merchantCnpj });
    QVERIFY(expected > 0);
    QCOMPARE(dataFileCents(rows, 1), expected);
    QVERIFY(QFile::exists(pdf));
    if (pdftotext) {
        const QString text = pdfText(pdf);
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
    QCOMPARE(Money::parse(ext.at(0).section(u'|', 1, 1))->cents(), expected);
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
    const int before = int(srv->log().size());

    // A 46-day period is refused, 45 days would be taken.
    compet->setText("04/2018");
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("RGOpcao_5"))->click();
    zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtDat1"))->setText("01/03/2018");
    zxtest::byName<QLineEdit>(&frame, QStringLiteral("edtDat2"))->setText("16/04/2018");
    fp->dialogs->clear();
    imprimir->click();
    QCOMPARE(fp->dialogs->texts(), QStringList { "O período máximo permitido é de 45 dias!!!" });

    // A cancelled web-user prompt: no request, no message.
    zxtest::byName<QRadioButton>(&frame, QStringLiteral("RGOpcao_2"))->click();
    fp->dialogs->clear();
    fp->dialogs->formHandlers.push_back([](QDialog &) { return int(QDialog::Rejected); });
    imprimir->click();
    QCOMPARE(fp->dialogs->modalForms.size(), 1);
    QVERIFY(fp->dialogs->messages.isEmpty());
    QTest::qWait(200);
    QCOMPARE(int(srv->log().size()), before);

    // A competence after 04/2018 only offers the web application.
    compet->setText("05/2018");
    fp->dialogs->clear();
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
        QLatin1String(kInstalments) + QStringLiteral("AND V.CNPJ_INSTI = ? AND V.FUNCI_VENDA <> '2'"),
        { "2018-02-21", "2018-03-20", demo.payrollCnpj });
    QVERIFY(expected > 0);

    // The synthetic closing as a report: gross per employee sums to the server's sales.
    const QString pdf = fp->root() + QStringLiteral("/sintetico.pdf");
    int previews = 0;
    fp->dialogs->answers = { MsgButton::Yes };
    fp->dialogs->formHandlers.push_back(webUser(demo.institutionUser, demo.institutionUserPassword));
    fp->dialogs->formHandlers.push_back(savesPdf(*fp, pdf, &previews));
    imprimir->click();
    QCOMPARE(previews, 1);
    const QStringList sint = lines(page->ultimoResultado());
    QVERIFY(sint.size() >= 3);
    QCOMPARE(dataFileCents(sint, 3), expected);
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
    fp->dialogs->answers = { MsgButton::Yes, MsgButton::No };
    imprimir->click(); // the cached web user is reused
    QCOMPARE(page->ultimoResultado(), fp->programFolder() + QStringLiteral("/MES_032018.txt"));
    QFile f(page->ultimoResultado());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> payroll = f.readAll().split('\n');
    QCOMPARE(payroll.size() - 1, sint.size());
    qint64 net = 0;
    for (const QByteArray &l : payroll.mid(0, payroll.size() - 1)) {
        QVERIFY(l.endsWith('\r'));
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
    QCOMPARE(dataFileCents(analit, 6), expected);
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
    QCOMPARE(fp->dialogs->texts(), QStringList());
    QCOMPARE(previews, 4);
    const QStringList debt = lines(page->ultimoResultado());
    QVERIFY(debt.size() >= 3);
    QVERIFY(debt.last().startsWith(QStringLiteral("TOTAL DO D")));
    QCOMPARE(Money::parse(debt.last().section(u'|', 1, 1))->cents(),
        dataFileCents(debt.mid(0, debt.size() - 1), 1));
    if (pdftotext)
        QVERIFY(pdfText(pdf5).contains(QStringLiteral("Func.: HELENA CARDOSO VIEIRA")));
}

QTEST_MAIN(TstReports)
#include "tst_reports.moc"
