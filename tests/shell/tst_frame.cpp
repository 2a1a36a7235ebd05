// The main window: start-up by station kind, the first run, the page-change guard,
// integration mode, the company choice, shutdown and the hooks pages join.
#include "TestSupport.h"
#include "helper_shell.h"

#include "common/core/Cp1252.h"
#include "config/CripLocal.h"
#include "config/StationSettings.h"
#include "shell/PageControl.h"
#include "shell/TFrmInstiVincul.h"
#include "shell/TfrmTpSist.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

using namespace zx;
using shelltest::Station;
using Page = TFrmPrincipal::Page;

namespace {
// Returns the whole file, or an empty array when it cannot be opened, so a file that was never
// written compares as empty content instead of failing the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every way a person changes the page of a page control, each tried on every tab.
void tryEveryChange(PageControl *pc)
{
    QTabBar *bar = pc->tabBar();
    // Hidden tabs are skipped, so only tabs a person can reach are tried. Each visible tab is
    // tried twice: once by a mouse click at its centre and once by setting the bar's index
    // directly.
    for (int i = 0; i < pc->count(); ++i) {
        if (!pc->isTabVisible(i))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        bar->setCurrentIndex(i);
    }
    // Ctrl+Tab goes to the current page and Right goes to the bar. These are the two keyboard
    // routes Qt's tab controls offer for moving to another page.
    QTest::keyClick(pc->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(bar, Qt::Key_Right);
}

// A record list as the server replies with the companies of a station.
QByteArray confInsti(const QList<QStringList> &rows)
{
    // Builds the reply as text with CRLF line ends. Each row gives CNPJ, display name and
    // institution type in that order, so every row must hold at least three entries.
    QString x = QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n");
    for (const QStringList &r : rows)
        x += QStringLiteral(
            "<REGISTRO>\r\n<CNPJ_PESSO>%1</CNPJ_PESSO>\r\n<FANTA_PESSO>%2</FANTA_PESSO>\r\n"
            "<TIPO_INSTI>%3</TIPO_INSTI>\r\n</REGISTRO>\r\n")
                 .arg(r.at(0), r.at(1), r.at(2));
    x += QStringLiteral("</DATASET>\r\n");
    // Encoded as Windows-1252 bytes, the form in which companyChoice and
    // companyListClosedEndsTheProgram write it to confInsti.xml.
    return cp1252::encode(x);
}
} // namespace

// Each private slot is one test. Qt Test runs them in declaration order and calls a slot's _data
// companion first to build its rows. Every test builds its own Station and window.
class TstFrame : public QObject {
    Q_OBJECT
private slots:
    // Station kind 3 is used so that both the merchant and the institution pages are in place when
    // each page is looked up below.
    void titleAndPages()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "3");
        TFrmPrincipal &f = st.start();
        QCOMPARE(f.windowTitle(), QStringLiteral("ZENTrix (Versão: 3.0.1.6)"));
        QCOMPARE(f.objectName(), QStringLiteral("FrmPrincipal"));
        // Every page exists, hidden or not, with its caption.
        const QList<std::tuple<int, const char *, const char *>> pages
            = { { 1, "tabCartao", "&Cartão" }, { 1, "TabCartFidelid", "Ad&m. Cartão Fidelidade" },
                  { 1, "TabUtilit", "&Utilitários" },
                  { 1, "tabFunc", "&Funcionários da Instituição" },
                  { 1, "tabAutManual", "Autorização Manual" }, { 2, "TabAutorizar", "&Autorizar" },
                  { 2, "TabExtorno", "&Extornar" }, { 2, "TabSaldo", "&Saldo" },
                  { 3, "tabConfig", "C&onfigurações" }, { 3, "TabRelatorio", "Im&pressões" },
                  { 3, "TabCancCart", "C&ancelamento de Cartão" } };
        // Each tuple names the page control (1 or 3) that owns the page, the page's object name
        // and its caption. The & in a caption marks the mnemonic letter, which the Alt+C press in
        // the first-run test relies on.
        for (const auto &[pc, name, caption] : pages) {
            ZX_FIND(QWidget, w, &f, QLatin1String(name));
            // indexOf gives -1 when the widget is not a tab of that control, so the check proves
            // both that the page exists and where it sits.
            const int i = f.pageControl(pc)->indexOf(w);
            QVERIFY2(i >= 0, name);
            QCOMPARE(f.pageControl(pc)->tabText(i), QString::fromUtf8(caption));
        }
        // These widgets are checked by name only; where the card bar's widgets sit is checked in
        // cardBarFollowsTheCardPage.
        for (const char *name : { "PageControl4", "PageControl5", "MemRetorno", "LblStatus",
                 "EdtNrCartao", "BtnValidar", "BtnFechar", "Image2" })
            QVERIFY2(f.findChild<QWidget *>(QLatin1String(name)), name);
        // The two pages without behaviour never show.
        QVERIFY(!f.isPageVisible(Page::CancCart));
        QVERIFY(!f.isPageVisible(Page::AutManual));
    }

    // Each row has five values. They are the CODIGO to store (empty means the key is never
    // written), the visible pages of control 1, the visible pages of control 3, the page active on
    // control 1 at start, and the CODIGO expected afterwards.
    void pagesByStationKind_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("utilities");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("stored");
        const QStringList all { "tabCartao", "TabCartFidelid", "TabUtilit", "tabFunc" };
        QTest::newRow("merchant") << "1"
                                  << QStringList { "tabCartao", "TabCartFidelid", "TabUtilit" }
                                  << QStringList { "tabConfig", "TabRelatorio" } << "tabCartao"
                                  << "1";
        QTest::newRow("institution") << "2" << QStringList { "TabUtilit", "tabFunc" }
                                     << QStringList { "tabConfig" } << "tabFunc"
                                     << "2";
        QTest::newRow("both") << "3" << all << QStringList { "tabConfig", "TabRelatorio" }
                              << "tabCartao"
                              << "3";
        // Both a missing and a zero CODIGO fall back to kind 1, and the fallback is written back
        // as "1".
        QTest::newRow("missing counts as merchant")
            << "" << QStringList { "tabCartao", "TabCartFidelid", "TabUtilit" }
            << QStringList { "tabConfig", "TabRelatorio" } << "tabCartao"
            << "1";
        QTest::newRow("zero counts as merchant")
            << "0" << QStringList { "tabCartao", "TabCartFidelid", "TabUtilit" }
            << QStringList { "tabConfig", "TabRelatorio" } << "tabCartao"
            << "1";
    }
    void pagesByStationKind()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, utilities);
        QFETCH(QString, active);
        QFETCH(QString, stored);
        Station st;
        st.setCompany(shelltest::kCnpj);
        // Only non-empty codes are written, so the first fallback row tests an absent key rather
        // than an empty value.
        if (!codigo.isEmpty())
            st.setKv("CODIGO", codigo);
        TFrmPrincipal &f = st.start();
        QVERIFY(f.startupFinished());
        QCOMPARE(st.visiblePages(1), pages);
        QCOMPARE(st.visiblePages(3), utilities);
        QCOMPARE(st.activePage(1), active);
        QCOMPARE(st.kv("CODIGO"), stored);
        // stationKind must equal the stored code as an integer; for example, input "0" gives
        // stored "1" and kind 1.
        QCOMPARE(f.state().stationKind, stored.toInt());
        QCOMPARE(f.state().stationCnpj, shelltest::kCnpj);
        // Nothing asked the person anything but the message of the day.
        QCOMPARE(st.fp.dialogs->modalForms, QStringList { "FrmMensagem" });
        QVERIFY(st.fp.dialogs->messages.isEmpty());
    }

    // With no company set, start-up opens the kind wizard and shows a warning. Until a company
    // with a CNPJ is saved, the page guard keeps control 1 on TabUtilit and control 3 on
    // tabConfig.
    void firstRunWizardAndPageGuard()
    {
        Station st;
        QString wizardTitle, groupTitle;
        QStringList items;
        int preselected = -1;
        // This handler answers every modal form. The wizard's captions are recorded and it is
        // answered by clicking its second radio button; any other form, such as the message of the
        // day, is rejected.
        st.fp.dialogs->defaultFormHandler = [&](QDialog &form) {
            if (auto *w = qobject_cast<TfrmTpSist *>(&form)) {
                wizardTitle = w->windowTitle();
                groupTitle = form.findChild<QWidget *>("RgTpSist")->property("title").toString();
                for (QRadioButton *r : form.findChildren<QRadioButton *>())
                    items << r->text();
                // itemIndex is read before the click, so the value 0 is the wizard's own
                // preselection, not the chosen one.
                preselected = w->itemIndex();
                // RgTpSist1 is index 1, and the test expects it to be stored as CODIGO "2": index
                // plus one. changeOfStationKindStored shows the same rule, where index 2 stores
                // "3".
                QTest::mouseClick(form.findChild<QRadioButton *>("RgTpSist1"), Qt::LeftButton);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        TFrmPrincipal &f = st.start();
        QVERIFY(f.startupFinished());
        QCOMPARE(wizardTitle, QStringLiteral("Assistente de configuração"));
        QCOMPARE(groupTitle, QStringLiteral("Selecione a configuração p/ o Sistema:"));
        QCOMPARE(items, TfrmTpSist::textos());
        QCOMPARE(preselected, 0);
        QCOMPARE(st.kv("CODIGO"), QStringLiteral("2"));
        QCOMPARE(st.activePage(1), QStringLiteral("TabUtilit"));
        QCOMPARE(st.activePage(3), QStringLiteral("tabConfig"));
        QCOMPARE(st.fp.dialogs->texts(),
            QStringList { "Informe as configurações iniciais do sistema!!!" });
        QCOMPARE(st.fp.dialogs->messages.at(0).caption, QStringLiteral("ZENTrix"));
        QCOMPARE(st.fp.dialogs->messages.at(0).icon, MsgIcon::Warning);
        QCOMPARE(f.focusWidget()->objectName(), QStringLiteral("edtRazao"));
        // The new kind waits for the next start: this run shows the merchant pages.
        QCOMPARE(st.visiblePages(1), (QStringList { "tabCartao", "TabCartFidelid", "TabUtilit" }));

        // Every click, index change, Ctrl+Tab and arrow key must be refused by the guard, and so
        // must the mnemonic below. The two checks that follow prove that the pages did not move.
        tryEveryChange(f.pageControl(1));
        tryEveryChange(f.pageControl(3));
        QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier); // the card page's mnemonic
        QCOMPARE(st.activePage(1), QStringLiteral("TabUtilit"));
        QCOMPARE(st.activePage(3), QStringLiteral("tabConfig"));

        // Saving the company with a CNPJ opens the other pages.
        ZX_FIND(QLineEdit, razao, &f, "edtRazao");
        ZX_FIND(QLineEdit, cnpj, &f, "edtCNPJ");
        ZX_FIND(QPushButton, alterar, &f, "btnAlterar");
        razao->setText("MERCADO BOM PRECO");
        cnpj->setText(shelltest::kCnpj);
        // btnAlterar saves the company. The new stationCnpj is what lifts the guard, so the tab
        // click afterwards is allowed.
        QTest::mouseClick(alterar, Qt::LeftButton);
        QCOMPARE(f.state().stationCnpj, shelltest::kCnpj);
        QTabBar *bar = f.pageControl(1)->tabBar();
        // Tab 0 of control 1 is tabCartao in the merchant layout that this run still uses.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(st.activePage(1), QStringLiteral("tabCartao"));
    }

    // Digits are read as cents, so "1234" becomes "12,34" and "1" becomes "0,01", both read-only.
    // "0" and "ABC" still turn integration mode on but preset nothing and leave the field
    // editable.
    void integrationArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("amount in cents") << "1234" << true << "12,34" << true;
        QTest::newRow("not an amount") << "ABC" << true << "" << false;
        QTest::newRow("zero") << "0" << true << "" << false;
        QTest::newRow("one cent") << "1" << true << "0,01" << true;
        QTest::newRow("no argument") << "" << false << "" << false;
    }
    void integrationArgument()
    {
        QFETCH(QString, argument);
        QFETCH(bool, mode);
        QFETCH(QString, value);
        QFETCH(bool, readOnly);
        Station st;
        st.setCompany(shelltest::kCnpj);
        const QString path = st.fp.root() + "/integra.txt";
        st.setCfg("CONFIG", "PATHINTEGRACAO", path);
        // An empty argument means passing no arguments at all, not one empty argument, and that is
        // what turns integration mode off.
        TFrmPrincipal &f = st.start(argument.isEmpty() ? QStringList() : QStringList { argument });
        QCOMPARE(f.state().integrationMode, mode);
        QCOMPARE(f.state().firstArgument, argument);
        QCOMPARE(f.state().presetSaleValue, value);
        QCOMPARE(f.state().saleValueReadOnly, readOnly);
        // In integration mode the message of the day is still shown at the first showing.
        QCOMPARE(st.fp.dialogs->modalForms, QStringList { "FrmMensagem" });

        // When no result has been recorded, closing copies the last memo line into the integration
        // file.
        f.memRetorno()->appendPlainText("Status: Operacao cancelada");
        f.close();
        // Outside integration mode, closing must not create any file at the configured path.
        if (!mode) {
            QVERIFY(!QFile::exists(path));
            return;
        }
        // Closing without a result writes a refusal line with code 2, then the status line. Each
        // line is padded with spaces to the same width and ends in CRLF.
        QCOMPARE(readAll(path),
            QByteArray("2 NAO AUTORIZADA                                \r\n"
                       "Status: Operacao cancelada                      \r\n"));
        QVERIFY(st.fp.dialogs->messages.isEmpty());
    }

    // Only the first line is compared, through startsWith, so any text that gravaIntegracao wrote
    // after it is not checked.
    void integrationFileOnlyWhenNoResult()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        const QString path = st.fp.root() + "/integra.txt";
        st.setCfg("CONFIG", "PATHINTEGRACAO", path);
        TFrmPrincipal &f = st.start({ "1500" });
        // The receipt wrote the authorized sale: closing leaves it alone.
        f.gravaIntegracao("1 AUTORIZACAO CONCEDIDA NR 123456");
        // Setting integrationResult marks the sale as answered. Without it, closing would write
        // the refusal lines seen in integrationArgument.
        f.state().integrationResult = QLatin1Char('1');
        f.close();
        QVERIFY(readAll(path).startsWith("1 AUTORIZACAO CONCEDIDA NR 123456               \r\n"));
    }

    // Integration mode is on but PATHINTEGRACAO is empty. Closing then shows one error box and
    // writes no integration file.
    void integrationWithoutPathWarnsAndWritesNothing()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start({ "1234" });
        // The key is created empty at start.
        QVERIFY(readAll(StationSettings::installFilePath()).contains("PATHINTEGRACAO=\r\n"));
        f.close();
        QCOMPARE(st.fp.dialogs->texts(),
            QStringList { "Caminho para integracao invalido. Configure o arquivo configura.ini" });
        QCOMPARE(st.fp.dialogs->messages.at(0).icon, MsgIcon::Error);
        QCOMPARE(st.fp.dialogs->messages.at(0).caption, QStringLiteral("ZENTrix"));
    }

    // VALOR_MENSA presets the sale value as written and locks it, without turning on integration
    // mode.
    void fixedSaleValueFromSettings()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setCfg("CONFIG", "VALOR_MENSA", "39,90");
        TFrmPrincipal &f = st.start();
        QCOMPARE(f.state().presetSaleValue, QStringLiteral("39,90"));
        QVERIFY(f.state().saleValueReadOnly);
        QVERIFY(!f.state().integrationMode);
    }

    // Each state field is read at start from the install file or the key store. segmentCode 9 and
    // municipalityCode 0 are the values expected when IDSEG and IDMUNIC are absent.
    void settingsReadAtStart()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("PARCELAR", "1");
        st.setCfg("CONFIG", "TIPPESQ", "2");
        st.setCfg("CONFIG", "OPCRELFC", "1");
        st.setCfg("CONFIG", "INSTI_FIEL", "1");
        TFrmPrincipal &f = st.start();
        QVERIFY(f.state().installmentsEnabled);
        QVERIFY(f.state().loyaltyInstitution);
        // PARCELAR turns installments on in general but leaves loyaltyCreditInstallments off.
        QVERIFY(!f.state().loyaltyCreditInstallments);
        QCOMPARE(f.state().employeeSearchKind, 2);
        QCOMPARE(f.state().employeeReportChoice, 1);
        QCOMPARE(f.state().segmentCode, quint8(9));
        QCOMPARE(f.state().municipalityCode, quint8(0));
        QCOMPARE(f.state().startDate, st.fp.clock->current.date());
        // driveLetter is the first character of the program folder path.
        QCOMPARE(f.state().driveLetter, st.fp.programFolder().at(0));
        // IDSEG written scrambled when missing; remembered choices written back at close.
        QVERIFY(StationSettings().installFile().valueExists("CONFIG", "IDSEG"));
        QCOMPARE(StationSettings().idSeg(), 9);
        // A change to loyaltySearchKind made during the run reaches the file only at close. It is
        // read back by tipPesq2(), while tipPesq() keeps its start value of 2.
        f.state().loyaltySearchKind = 1;
        f.close();
        QCOMPARE(StationSettings().tipPesq2(), 1);
        QCOMPARE(StationSettings().tipPesq(), 2);
    }

    // Start-up adds a row to CDSUltSolic holding this host's IPv4 address. A second start, with a
    // new window, must find that row instead of adding another.
    void stationRowInRequestsInFlight()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.start();
        DbfTable &u = st.dm->CDSUltSolic;
        QVERIFY(u.open());
        QVERIFY(u.locate("NUMER_IP", st.fp.hostInfo->ipv4));
        QCOMPARE(u.recordCount(), 1);
        u.close();
        // A second start does not add another row.
        st.frame.reset();
        st.start();
        QCOMPARE(st.rows(st.dm->CDSUltSolic), 1);
    }

    // row picks which list entry the handler selects; cnpj, type and name are the values the
    // window must take from that entry.
    void companyChoice_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("payroll") << 0 << "22333444000155"
                                 << "2"
                                 << "METALURGICA SOL";
        QTest::newRow("food") << 1 << "33444555000166"
                              << "3"
                              << "A & B ALIMENTOS";
        QTest::newRow("loyalty") << 2 << "44555666000177"
                                 << "4"
                                 << "CLUBE FIEL";
    }
    void companyChoice()
    {
        QFETCH(int, row);
        QFETCH(QString, cnpj);
        QFETCH(QString, type);
        QFETCH(QString, name);
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "2");
        QFile file(st.fp.programFolder() + "/confInsti.xml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fourth record repeats the first, and the second stores its name with e_e. The list
        // must drop the duplicate and show & in place of e_e.
        file.write(confInsti({ { "22333444000155", "METALURGICA SOL", "2" },
            { "33444555000166", "A e_e B ALIMENTOS", "3" }, { "44555666000177", "CLUBE FIEL", "4" },
            { "22333444000155", "METALURGICA SOL", "2" } }));
        file.close();
        QStringList shown;
        QString caption;
        st.fp.dialogs->defaultFormHandler = [&](QDialog &form) {
            // Only the company list is answered; every other form is rejected.
            if (!qobject_cast<TFrmInstiVincul *>(&form))
                return int(QDialog::Rejected);
            caption = form.windowTitle();
            auto *lista = form.findChild<QTreeWidget *>("Lista");
            for (int i = 0; i < lista->topLevelItemCount(); ++i) {
                QStringList cells;
                // Four columns are read from each entry: name, name again, type label and CNPJ.
                for (int c = 0; c < 4; ++c)
                    cells << lista->topLevelItem(i)->text(c);
                shown << cells.join('|');
            }
            lista->setCurrentItem(lista->topLevelItem(row));
            return int(QDialog::Accepted);
        };
        QList<ServiceHandOver> handed;
        // create() builds the window without showing it. That way the hand-over hook is registered
        // before show runs start-up.
        TFrmPrincipal &f = st.create();
        f.hooks().setServiceHandOver([&](const ServiceHandOver &v) { handed << v; });
        QVERIFY(st.show());
        QVERIFY(f.startupFinished());
        QCOMPARE(caption, QStringLiteral("Selecione a Empresa"));
        // Types 2, 3 and 4 appear as CONSIGNAÇÃO, ALIMENTAÇÃO and FIDELIDADE.
        QCOMPARE(shown,
            (QStringList { "METALURGICA SOL|METALURGICA SOL|CONSIGNAÇÃO|22333444000155",
                "A & B ALIMENTOS|A & B ALIMENTOS|ALIMENTAÇÃO|33444555000166",
                "CLUBE FIEL|CLUBE FIEL|FIDELIDADE|44555666000177" }));
        QCOMPARE(f.state().stationCnpj, cnpj);
        QCOMPARE(f.state().institutionType, type);
        QCOMPARE(f.state().companyName, name);
        QCOMPARE(st.dm->nomeEmpresa, name);
        // The last hand-over must carry the chosen company, the version string, the drive letter
        // of the program folder and the network colour.
        QVERIFY(!handed.isEmpty());
        QCOMPARE(handed.last().cnpjEstac, cnpj);
        QCOMPARE(handed.last().nomeEstab, name);
        QCOMPARE(handed.last().versLocal, QStringLiteral("3.0.1.6"));
        QCOMPARE(handed.last().unidRel, QString(st.fp.programFolder().at(0)));
        QCOMPARE(handed.last().corAguarde, TFrmPrincipal::kCorRede);
        // Only one choice: the type is known, so the second one does not run.
        QCOMPARE(st.fp.dialogs->modalForms.count("FrmInstiVincul"), 1);
        // CDSMultiInsti keeps one row per distinct company: four records with one duplicate give
        // three rows.
        QCOMPARE(st.rows(st.dm->CDSMultiInsti), 3);
    }

    // Kind 3 with two companies asks for a choice. The default handler rejects the list, so
    // start-up stops with the window hidden and unfinished.
    void companyListClosedEndsTheProgram()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "3");
        QFile file(st.fp.programFolder() + "/confInsti.xml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(confInsti(
            { { "22333444000155", "METALURGICA SOL", "2" }, { "33444555000166", "OUTRA", "3" } }));
        file.close();
        TFrmPrincipal &f = st.start();
        QVERIFY(!f.isVisible());
        QVERIFY(!f.startupFinished());
        QVERIFY(st.fp.dialogs->modalForms.contains("FrmInstiVincul"));
    }

    // Hooks are registered between create and show so that start-up finds them; the four start-up
    // hooks must run in this order.
    void hooksRunInTheirPlaces()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "2");
        QStringList ran;
        TFrmPrincipal &f = st.create();
        // Each lambda copies its name into a QString, so it does not depend on the loop's pair
        // after that iteration ends.
        for (auto [step, name] : { std::pair { StartupStep::PendingSales, "pending" },
                 std::pair { StartupStep::PasswordQueue, "passwords" },
                 std::pair { StartupStep::ServerRefresh, "refresh" },
                 std::pair { StartupStep::CompanyListFetch, "fetch" } })
            f.hooks().add(step, name, [&ran, name = QString(name)] { ran << name; });
        f.hooks().add(
            CloseStep::PasswordQueue, "passwords at close", [&] { ran << "close passwords"; });
        // The close-time pending-sales hook is registered but must not run, because no pending
        // sale with a card exists; compare pendingSaleAtCloseRunsTheCheck.
        f.hooks().add(CloseStep::PendingSales, "pending at close", [&] { ran << "close pending"; });
        QVERIFY(st.show());
        // Municipality code 0 refreshes; an institution without a type fetches its list.
        QCOMPARE(ran, (QStringList { "pending", "passwords", "refresh", "fetch" }));
        ran.clear();
        f.close();
        QCOMPARE(ran, QStringList { "close passwords" });
    }

    // The NF_TQB argument makes show call the integration console hook once and leave the window
    // hidden. Integration mode and the company choice are skipped.
    void supportConsoleRunEndsTheProgram()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "2");
        int consoles = 0;
        TFrmPrincipal &f = st.create({ "NF_TQB" });
        f.hooks().setIntegrationConsole([&] { ++consoles; });
        // The result of show is not checked, since this run ends instead of finishing start-up.
        st.show();
        QCOMPARE(consoles, 1);
        QVERIFY(!f.isVisible());
        QVERIFY(!f.state().integrationMode);
        // No company choice in this run.
        QVERIFY(!st.fp.dialogs->modalForms.contains("FrmInstiVincul"));
    }

    // A sale with SITUA_VEND "P" triggers the close-time check only when CARTA_VEND holds a card
    // number.
    void pendingSaleAtCloseRunsTheCheck_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("check");
        QTest::newRow("pending with card") << "0000012345" << true;
        QTest::newRow("pending without card") << "" << false;
    }
    void pendingSaleAtCloseRunsTheCheck()
    {
        QFETCH(QString, card);
        QFETCH(bool, check);
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        DbfTable &v = st.dm->CDSVenda;
        QVERIFY(v.open());
        QVERIFY(v.append());
        v.setAsString("SITUA_VEND", "P");
        v.setAsString("CARTA_VEND", card);
        QVERIFY(v.post());
        v.close();
        int checks = 0;
        f.hooks().add(CloseStep::PendingSales, "verifSolicPend", [&] { ++checks; });
        f.close();
        QCOMPARE(checks, check ? 1 : 0);
        // The hook only counts calls; the pending row itself remains in CDSVenda after close.
        QCOMPARE(st.rows(v), 1);
    }

    // kVendaCheia rows are appended; closing must then leave CDSVenda with no rows and show no
    // message.
    void fullJournalEmptiedAtClose()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        DbfTable &v = st.dm->CDSVenda;
        QVERIFY(v.open());
        {
            // The lock is held only inside this block, so it is released before v.close() and the
            // window's close.
            DbfTable::TableLock lock = v.lockTable();
            for (int i = 0; i < TDM::kVendaCheia; ++i) {
                QVERIFY(v.append());
                v.setAsString("SITUA_VEND", "A");
                v.setAsString("CARTA_VEND", "0000012345");
                QVERIFY(v.post());
            }
        }
        v.close();
        f.close();
        QCOMPARE(st.rows(v), 0);
        QVERIFY(st.fp.dialogs->messages.isEmpty());
    }

    // The data module only reports a sale number it cannot give; the window says it.
    void saleNumberFailureShownByTheWindow()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.start();
        // Messages from start-up are cleared so that the count below sees only the sequence
        // failure.
        st.fp.dialogs->messages.clear();
        QFile seq(st.dm->pastaDados() + "/SEQUENCIAL.DBF");
        QVERIFY(seq.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Four bytes replace the table file, so it can no longer be read as a table.
        seq.write("lixo");
        seq.close();
        // proximoSequencial reports the failure by returning 0 and showing one error box with only
        // an Ok button.
        QCOMPARE(st.dm->proximoSequencial(), qint64(0));
        QCOMPARE(st.fp.dialogs->messages.size(), 1);
        const ShownMessage &m = st.fp.dialogs->messages.at(0);
        QCOMPARE(m.caption, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(m.text, QStringLiteral("Erro ao gerar o código!!!"));
        QCOMPARE(m.icon, MsgIcon::Error);
        QCOMPARE(m.buttons, MsgButtons(MsgButton::Ok));
    }

    // The card field and BtnFechar move to whichever of Extorno, Saldo and Autorizar is active. A
    // button added for one page shows only on that page.
    void cardBarFollowsTheCardPage()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        f.activateWindow();
        QLineEdit *card = f.cardNumberField();
        QPushButton *fechar = f.findChild<QPushButton *>("BtnFechar");
        QList<TFrmPrincipal::Page> validated;
        auto *imprimir = new QPushButton("&Imprimir");
        imprimir->setObjectName("BtnImprimir");
        f.addCardBarButton(Page::Autorizar, imprimir);
        // BtnValidar stays disabled until setValidarAction gives it an action.
        QVERIFY(!f.validarButton()->isEnabled());
        f.setValidarAction([&](Page p) { validated << p; });
        QVERIFY(f.validarButton()->isEnabled());

        // The focus comparison in the loop only holds once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        for (Page p : { Page::Extorno, Page::Saldo, Page::Autorizar }) {
            // Focus is first put on BtnValidar, so the check below proves that activating the page
            // moved focus to the card field.
            f.validarButton()->setFocus();
            f.activatePage(p);
            QWidget *active = f.page(p);
            QVERIFY(active->isAncestorOf(card));
            QVERIFY(active->isAncestorOf(fechar));
            QCOMPARE(card->isVisible(), p != Page::Extorno);
            QCOMPARE(imprimir->isVisible(), p == Page::Autorizar);
            // Except on the reversal page, the card number is where the cashier types.
            if (p != Page::Extorno)
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card));
            // Each click passes the active page to the action, which builds the list checked after
            // the loop.
            QTest::mouseClick(f.validarButton(), Qt::LeftButton);
        }
        QCOMPARE(validated, (QList<Page> { Page::Extorno, Page::Saldo, Page::Autorizar }));
        // BtnFechar closes the window from whichever card page is active.
        QTest::mouseClick(fechar, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    // Opening the utilities tab selects TabRelatorio for merchants. Institutions get tabConfig,
    // since their utilities hold only tabConfig.
    void utilitiesOpenOnReportsAtMerchants_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("page");
        QTest::newRow("merchant") << "1"
                                  << "TabRelatorio";
        QTest::newRow("institution") << "2"
                                     << "tabConfig";
    }
    void utilitiesOpenOnReportsAtMerchants()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, page);
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", codigo);
        TFrmPrincipal &f = st.start();
        QTabBar *bar = f.pageControl(1)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
            bar->tabRect(f.pageControl(1)->indexOf(f.page(Page::Utilit))).center());
        QCOMPARE(st.activePage(1), QStringLiteral("TabUtilit"));
        QCOMPARE(st.activePage(3), page);
    }

    // A page waiting for its first showing is built just before it appears, once: its
    // content is on screen with the page, and nothing is built for pages never opened.
    void pageBuiltWhenFirstShown_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab"); // the tab of PageControl1 that shows it
        // CartFidelid is itself a tab of control 1. Relatorio sits inside Utilit, so the Utilit
        // tab is clicked to reach it.
        QTest::newRow("nested page control") << int(Page::CartFidelid) << int(Page::CartFidelid);
        QTest::newRow("page of the utilities") << int(Page::Relatorio) << int(Page::Utilit);
    }
    void pageBuiltWhenFirstShown()
    {
        QFETCH(int, page);
        QFETCH(int, tab);
        const Page lazy = Page(page);
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "1");
        int built = 0;
        QLabel *content = nullptr;
        // The composer runs inside start, before any page shows, and registers a builder for both
        // pages. Only the page named by lazy gets content.
        TFrmPrincipal &f = st.start({}, [&](TFrmPrincipal &frame) {
            for (Page p : { Page::CartFidelid, Page::Relatorio })
                frame.buildOnFirstShow(p, [&frame, &built, &content, p, lazy] {
                    // Each builder checks that its page is still hidden when it runs, which proves
                    // it runs before the page appears.
                    QVERIFY(!frame.page(p)->isVisible());
                    if (p != lazy)
                        return;
                    ++built;
                    content = new QLabel(QStringLiteral("conteúdo"));
                    if (p == Page::CartFidelid)
                        frame.addNestedPage(p, content, QStringLiteral("&Lista"));
                    else
                        frame.setPageContent(p, content);
                });
        });
        // start itself must not run any builder.
        QCOMPARE(built, 0);
        QTabBar *bar = f.pageControl(1)->tabBar();
        const QPoint at = bar->tabRect(f.pageControl(1)->indexOf(f.page(Page(tab)))).center();
        QTest::mouseClick(bar, Qt::LeftButton, {}, at);
        QCOMPARE(built, 1);
        QVERIFY(content->isVisible());
        // Leaving for tab 0 and coming back must not run the builder a second time.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, at);
        QCOMPARE(built, 1);
    }

    // With no CODIGO the station is a merchant, so tab 1 of control 1 is TabCartFidelid. Opening
    // it switches to the loyalty colour, and tab 0 switches back to the network colour; each
    // change is sent in a hand-over.
    void colourFollowsTheLoyaltyPage()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        QList<QColor> colours;
        TFrmPrincipal &f = st.create();
        f.hooks().setServiceHandOver([&](const ServiceHandOver &v) { colours << v.corAguarde; });
        QVERIFY(st.show());
        QTabBar *bar = f.pageControl(1)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(f.statusColour(), TFrmPrincipal::kCorFidelidade);
        QCOMPARE(colours.last(), TFrmPrincipal::kCorFidelidade);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(f.statusColour(), TFrmPrincipal::kCorRede);
        QCOMPARE(colours.last(), TFrmPrincipal::kCorRede);
    }

    void noConnectionReport_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("with box") << true;
        QTest::newRow("quiet") << false;
    }
    void noConnectionReport()
    {
        QFETCH(bool, dialog);
        Station st;
        st.setCompany(shelltest::kCnpj);
        TFrmPrincipal &f = st.start();
        // msgSemConexao always sets the status label and the return memo; the flag only decides
        // whether a box is shown as well.
        f.msgSemConexao(dialog);
        const QString text
            = "Sem comunicação com o servidor ZENTrix! Verifique a conexão com a Internet...";
        QCOMPARE(f.lblStatus()->text(), text);
        QCOMPARE(f.memRetorno()->toPlainText(),
            QStringLiteral("Status: Erro ao tentar conectar ao Servidor ZENTrix!!!\n"
                           "Verifique se esse computador está conectado à Internet."));
        QCOMPARE(st.fp.dialogs->texts(), dialog ? QStringList { text } : QStringList());
        if (dialog) {
            QCOMPARE(st.fp.dialogs->messages.at(0).icon, MsgIcon::Error);
            QCOMPARE(st.fp.dialogs->messages.at(0).caption, QStringLiteral("ZENTrix"));
        }
    }

    // Accepting the kind wizard without a change keeps CODIGO "1". The window still asks for a
    // restart and hides.
    void changeOfStationKind()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "1");
        st.setCfg("CONFIG", "IDMUNIC", cripLocal("3550308")); // no server refresh
        TFrmPrincipal &f = st.start({}, TFrmPrincipal::defaultComposer());
        int preselected = -1;
        // The cast assumes that the next form opened is the kind wizard.
        st.fp.dialogs->formHandlers.push_back([&](QDialog &form) {
            preselected = static_cast<TfrmTpSist &>(form).itemIndex();
            return int(QDialog::Accepted);
        });
        f.activatePage(Page::Config);
        ZX_FIND(QPushButton, alt, &f, "btnAltTpSist");
        QVERIFY(alt->isEnabled());
        QTest::mouseClick(alt, Qt::LeftButton);
        // Preselection 0 matches the stored kind 1.
        QCOMPARE(preselected, 0);
        QCOMPARE(st.kv("CODIGO"), QStringLiteral("1"));
        QCOMPARE(st.fp.dialogs->texts(), QStringList { "Reinicie o aplicativo!!!" });
        QVERIFY(!f.isVisible());
    }

    void changeOfStationKindStored()
    {
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "1");
        TFrmPrincipal &f = st.start();
        st.fp.dialogs->formHandlers.push_back([&](QDialog &form) {
            // Index 2 is stored as CODIGO "3", the index plus one.
            static_cast<TfrmTpSist &>(form).setItemIndex(2);
            return int(QDialog::Accepted);
        });
        // Calling the slot directly skips opening the Config page and clicking its button.
        f.btnAltTpSistClick();
        QCOMPARE(st.kv("CODIGO"), QStringLiteral("3"));
        QCOMPARE(st.fp.dialogs->texts(), QStringList { "Reinicie o aplicativo!!!" });
        QVERIFY(!f.isVisible());
    }

    // The return panel shows its text in bold Courier New: the font comes once the
    // window has painted, or with the panel's first text when that comes sooner.
    void returnPanelFont_data()
    {
        QTest::addColumn<bool>("textFirst");
        QTest::newRow("window painted") << false;
        QTest::newRow("text before any painting") << true;
    }
    // With create() and no show, the text arrives before any painting. With start(), the window is
    // shown, so QTRY_COMPARE waits for the font that comes with painting.
    void returnPanelFont()
    {
        QFETCH(bool, textFirst);
        Station st;
        st.setCompany(shelltest::kCnpj);
        st.setKv("CODIGO", "1");
        st.setCfg("CONFIG", "IDMUNIC", cripLocal("3550308"));
        QPlainTextEdit *memo = nullptr;
        if (textFirst) {
            memo = st.create().memRetorno();
            memo->appendPlainText(QStringLiteral("AUTORIZADA"));
        } else {
            memo = st.start().memRetorno();
            QTRY_COMPARE(memo->font().family(), QStringLiteral("Courier New"));
        }
        QCOMPARE(memo->font().family(), QStringLiteral("Courier New"));
        QVERIFY(memo->font().bold());
        QCOMPARE(memo->font().styleHint(), QFont::Monospace);
    }
};

// QTEST_MAIN creates the application and runs every slot. The moc include supplies the meta-object
// code that Q_OBJECT needs, because the class is declared in this .cpp.
QTEST_MAIN(TstFrame)
#include "tst_frame.moc"
