// The employer's invoicing documents against a live zentrix-server: the pending slips
// (one printed at once with the digitable line zxtool computes, several listed, none
// warned, a wrong web user refused and forgotten), the service invoice of a month as a
// PDF, and the two collaborator statements with the server's totals.
#include "helper_server.h"
#include "TestSupport.h"
#include "FakePageHost.h"

#include "DemoSeed.h"
#include "DocDigits.h"
#include "common/core/Identifiers.h"
#include "common/core/Money.h"
#include "food/FoodDocuments.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "printing/ReportDataFile.h"
#include "printing/ReportPreview.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUuid>
#include <QtTest>

using namespace zx;
using namespace zxe2e;

namespace {

// Success means `serverRun` returned zero or more, so an UPDATE that touches no row still passes;
// the helper of the same name in the tab test needs at least one row.
bool sqlRun(const QString &dbPath, const QString &sql)
{
    return serverRun(dbPath, sql) >= 0;
}

// Starts the program and waits at most 30 seconds. It returns only standard output, read as UTF-8,
// and drops standard error and the exit code, so a tool that fails gives whatever it had printed,
// often nothing.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// With output "-", pdftotext writes the text to standard output. The -layout option keeps a label
// and its value on one line, which the `contains` checks on the text rely on.
QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
}

// An unreadable file gives an empty list. The text is read as Latin-1 and split on CR LF; the
// empty piece after a final CR LF is dropped, so "a\r\nb\r\n" gives two lines.
QStringList dataLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class TstFoodDocuments : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<ServerProcess> srv;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<zxtest::FakePageHost> host;
    QTemporaryDir dir;
    const server::DemoFacts &f = server::demoFacts();
    QStringList pdfs; // every preview saved as PDF, in order

    // Builds a new local store and page host each time it is called. The web user is stored on the
    // shared `Twc` only for a non-empty login; `init` has already cleared any earlier login, so an
    // empty login leaves no user stored.
    void station(const QString &type, const QString &cnpj, const QString &login, const QString &password)
    {
        dm = std::make_unique<TDM>();
        QVERIFY(dm->criaTabelas());
        host = std::make_unique<zxtest::FakePageHost>(*dm, &Twc::instance());
        host->state().stationKind = 2;
        host->state().institutionType = type;
        host->state().stationCnpj = cnpj;
        host->state().companyName = QStringLiteral("EMPRESA DE TESTE");
        if (!login.isEmpty())
            Twc::instance().guardaUsuarioWeb({ login, password });
    }
    QString db() { return srv->databasePath(); }
    // The column name is spliced into the SQL text, while the nosso number is bound as a
    // parameter. The value comes back as a string whatever the column type, and callers convert
    // it.
    QString slipField(const QString &nosso, const char *column)
    {
        return serverScalar(db(), QStringLiteral("SELECT %1 FROM boleto WHERE NOSNR_BOLET = ?").arg(QLatin1String(column)),
            { nosso })
            .toString();
    }

private slots:
    // Each test gets its own server process, so edits to the seeded data never reach the next
    // test. The `Twc` singleton outlives the test cases, so its web login and station CNPJ are
    // cleared here.
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        fp->clock->current = QDateTime::currentDateTime(); // the server's day: the client identity
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why), qPrintable(why));
        ServiceSettings::setBaseOverride(srv->base());
        Twc::instance().limpaLoginWeb();
        Twc::instance().cnpjEstac.clear();
        pdfs.clear();
        // Every preview is saved as a PDF, as a person would from its tool bar.
        fp->dialogs->defaultFormHandler = [this](QDialog &form) {
            auto *preview = qobject_cast<ReportPreview *>(&form);
            if (!preview)
                return 0;
            // The name uses the count before the path is appended, so the first preview is
            // preview0.pdf and `pdfs.first()` points at it.
            const QString pdf = dir.filePath(QStringLiteral("preview%1.pdf").arg(pdfs.size()));
            pdfs << pdf;
            // The file answer is set before the action is triggered, so the save dialog that
            // `ActSalvarPdf` opens receives this path.
            fp->dialogs->fileAnswers = { pdf };
            if (auto *act = preview->findChild<QAction *>(QStringLiteral("ActSalvarPdf")))
                act->trigger();
            return int(QDialog::Accepted);
        };
    }
    // The host is destroyed before the store because it was built on a reference to `*dm`. The
    // base override is reset so that later code does not aim at a server that has stopped.
    void cleanup()
    {
        host.reset();
        dm.reset();
        srv.reset();
        fp.reset();
        ServiceSettings::setBaseOverride(QString());
    }

    // Option 1 with exactly one pending slip goes straight to a preview, without the list form.
    // The digitable line is then worked out on its own by the external tool from the slip's stored
    // fields, and the printed PDF must contain it.
    void oneSlipPrintsAtOnce()
    {
        station("3", f.foodCnpj, "PILAR", "8642");
        QVERIFY(food::abreDocumento(*host, 1, "05/2024", {}));
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->lastText()));
        QVERIFY(!fp->dialogs->modalForms.contains("TfrmExbBolPend"));
        QCOMPARE(pdfs.size(), 1);

        const QString nosso = f.slipFoodOpen;
        // The due date is stored as yyyy-MM-dd, but the tool takes dd/MM/yyyy.
        const QDate due = QDate::fromString(slipField(nosso, "VENCI_BOLET"), "yyyy-MM-dd");
        // The value is stored in cents and is turned back into a two-decimal amount through
        // `Money` before it is passed to the tool.
        const QString tool = run(QStringLiteral(ZX_ZXTOOL_BIN),
            { "boleto", "--convenio", slipField(nosso, "CONVE_BOLET"), "--nosso", nosso, "--vencimento",
                due.toString("dd/MM/yyyy"), "--valor",
                Money::fromCents(slipField(nosso, "VALOR_BOLET").toLongLong()).format(2, false), "--agencia",
                slipField(nosso, "AGENC_BOLET"), "--conta", slipField(nosso, "CONTA_BOLET") });
        QString line;
        // The tool prints lines of the form "linha<TAB>value", and `mid(6)` drops that
        // six-character prefix. If several lines match, the last one wins.
        for (const QString &l : tool.split(u'\n'))
            if (l.startsWith(QStringLiteral("linha\t")))
                line = l.mid(6);
        QVERIFY2(!line.isEmpty(), qPrintable(tool));
        QVERIFY2(pdfText(pdfs.first()).contains(line), qPrintable(line));
    }

    // A type-2 employer with two pending slips gets the list form. The handler records column 1
    // (the nosso number) and column 2 (the value) of each row, joined by "|".
    void severalSlipsAreListed()
    {
        station("2", f.payrollCnpj, f.institutionUser, f.institutionUserPassword);
        QStringList slips;
        fp->dialogs->formHandlers.push_back([&slips](QDialog &d) {
            auto *list = d.findChild<QTreeWidget *>(QStringLiteral("lvBoletos"));
            for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                slips << list->topLevelItem(i)->text(1) + u'|' + list->topLevelItem(i)->text(2);
            return int(QDialog::Accepted); // "&Fechar"
        });
        QVERIFY(food::abreDocumento(*host, 1, "05/2024", {}));
        QCOMPARE(fp->dialogs->modalForms, QStringList { "TfrmExbBolPend" });
        // By due date: the overdue one first.
        QCOMPARE(slips, QStringList({ f.slipPayrollOverdue + "|1.289,37", f.slipPayrollOpen + "|489,90" }));
    }

    void noSlipWarns()
    {
        // Marks every slip of the food employer as paid for its full value before the station is
        // set up, so option 1 finds nothing pending. Because of the >= 0 rule, the statement
        // passes even when it matches no row.
        QVERIFY(sqlRun(db(), "UPDATE boleto SET VLRPG_BOLET = VALOR_BOLET, DTPGT_BOLET = VENCI_BOLET WHERE CNPJ_BOLET = '"
                    + f.foodCnpj + "'"));
        station("3", f.foodCnpj, "PILAR", "8642");
        QVERIFY(food::abreDocumento(*host, 1, "05/2024", {}));
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Não existe boleto pendente!!!"));
        QVERIFY(fp->dialogs->modalForms.isEmpty());
    }

    // A wrong password: the server's refusal text contains "USUARIO", no form opens, and the
    // stored web user is dropped.
    void wrongUserIsRefusedAndForgotten()
    {
        station("3", f.foodCnpj, "PILAR", "0000");
        QVERIFY(food::abreDocumento(*host, 1, "05/2024", {}));
        QVERIFY2(fp->dialogs->lastText().contains("USUARIO"), qPrintable(fp->dialogs->lastText()));
        QVERIFY(fp->dialogs->modalForms.isEmpty());
        QVERIFY(!Twc::instance().temUsuarioWeb());
    }

    void serviceInvoiceOpensAsPdf()
    {
        station("3", f.foodCnpj, "PILAR", "8642");
        // The invoice PDF is expected at dir/nf.pdf, which means it is written relative to the
        // working directory. The test therefore switches into the temporary dir and switches back
        // before checking.
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The option asks for the month after the one typed: the month of the issued RPS.
        const QDate issued = QDate::fromString(
            serverScalar(db(), "SELECT DATA_RPS FROM rps WHERE CHAVE_RPS = 4").toString(), "yyyy-MM-dd");
        // Typing the month before the RPS date asks for that RPS. For example, an RPS dated
        // 2024-06-15 is reached by typing "05/2024".
        QVERIFY(food::abreDocumento(*host, 2, issued.addMonths(-1).toString("MM/yyyy"), {}));
        QDir::setCurrent(saved);
        const QString pdf = dir.filePath("nf.pdf");
        QCOMPARE(fp->desktop->opened, QStringList { pdf });
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(funcao::FmtCNPJ_CPF(f.foodCnpj)), qPrintable(text));
        QVERIFY(text.contains("Q9PW-3DRT"));
        QVERIFY(fp->dialogs->messages.isEmpty());
    }

    // `month` is the first day of last month. The expected total sums the active sales from day 21
    // of the month before it through day 20 of `month`. For example, on 2024-07-10 this gives
    // month = 2024-06-01 and the range 2024-05-21 to 2024-06-20.
    void cardStatementHasTheServersTotal()
    {
        station("3", f.foodCnpj, "PILAR", "8642");
        const QString cpf = server::cpfWithDigits("723958104");
        const QDate month = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-1);
        const qint64 expected = serverScalar(db(),
            "SELECT sum(VALOR_VENDA) FROM KV_VENDA WHERE CPF_FUNCI = ? AND SITUA_VENDA = 'A' AND DATA_VENDA "
            "BETWEEN ? AND ?",
            { cpf, month.addMonths(-1).addDays(20).toString(Qt::ISODate), month.addDays(19).toString(Qt::ISODate) })
                                    .toLongLong();
        // Guards against a check that would pass trivially if both the report and the server held
        // zero.
        QVERIFY(expected > 0);
        QVERIFY(food::abreDocumento(*host, 4, month.toString("MM/yyyy"), cpf));
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->lastText()));
        QCOMPARE(pdfs.size(), 1);
        qint64 cents = 0;
        const QStringList lines = dataLines(ReportDataFile::defaultPath());
        for (const QString &l : lines)
            cents += Money::parse(l.section(u'|', 6, 6)).value_or(Money()).cents();
        QCOMPARE(cents, expected);
        const QString text = pdfText(pdfs.first());
        QVERIFY(text.contains(QStringLiteral("Convênio Alimentação - MÊS: ") + month.toString("MM/yyyy")));
        QVERIFY(text.contains(QStringLiteral("DETALHADO POR CARTÃO")));
    }

    // Option 5 prints the card's balance: credits of items whose invoice is in state 'B', less all
    // of the card's sales in state 'A'.
    void creditSummaryBalance()
    {
        station("3", f.foodCnpj, "PILAR", "8642");
        const QString cpf = server::cpfWithDigits("723958104");
        QVERIFY(food::abreDocumento(*host, 5, "05/2024", cpf));
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->lastText()));
        QCOMPARE(pdfs.size(), 1);
        // Credits of the released invoices less the card's purchases, as the server holds them.
        const qint64 credits = serverScalar(db(),
            "SELECT sum(IT.VALOR_ITFOO) FROM KV_ITFOOD IT JOIN KV_FOOD AL ON IT.CHAVE_FOOD = AL.CHAVE_FOOD "
            "WHERE IT.CPF_ITFOOD = ? AND AL.SITUA_FOOD = 'B'", { cpf }).toLongLong();
        const qint64 purchases = serverScalar(db(),
            "SELECT sum(VALOR_VENDA) FROM KV_VENDA WHERE CPF_FUNCI = ? AND SITUA_VENDA = 'A'", { cpf })
                                     .toLongLong();
        QVERIFY(credits < purchases); // the demo's balance is negative
        // For example, credits of 50000 and purchases of 62990 give `fromCents(-12990)`, formatted
        // with two decimals to match the "Saldo atual" text.
        const QString balance = Money::fromCents(credits - purchases).format(2, true);
        const QString text = pdfText(pdfs.first());
        QVERIFY2(text.contains(QStringLiteral("Saldo atual: ") + balance), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("PAULO HENRIQUE SANTOS")));
    }

    // The same refusal rule as option 1, applied to option 5: the user is forgotten and no preview
    // is saved.
    void summaryNamingTheUserForgetsIt()
    {
        station("3", f.foodCnpj, "PILAR", "0000");
        QVERIFY(food::abreDocumento(*host, 5, "05/2024", server::cpfWithDigits("723958104")));
        QVERIFY2(fp->dialogs->lastText().contains("USUARIO"), qPrintable(fp->dialogs->lastText()));
        QVERIFY(!Twc::instance().temUsuarioWeb());
        QVERIFY(pdfs.isEmpty());
    }
};

QTEST_MAIN(TstFoodDocuments)
#include "tst_food_documents.moc"
