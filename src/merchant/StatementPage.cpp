/*
 * Builds and drives the merchant's print page. The option group picks a report, and RGOpcaoClick
 * shows only the fields that option reads. btnImpRelatClick then turns the chosen option and its
 * fields into a StatementPrinter call, a receipt reprint or the invoice hook. Before any of these
 * it checks the competence field against the web redirect, whatever the option. Both print paths
 * write the station CNPJ into the shared service client when it is still empty, and keep the
 * produced file path in m_resultado. The Ctrl+A and Ctrl+R keys reach extratoComRecibo through
 * registraTeclas, bypassing the option group and the redirect.
 */
#include "merchant/StatementPage.h"

#include "common/Messages.h"
#include "config/StationSettings.h"
#include "merchant/SaleJournal.h"
#include "merchant/StatementPrinter.h"
#include "merchant/imprimeAutorizacao.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/ServiceSettings.h"
#include "service/Twc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zx {

namespace {

const QString kDmy = QStringLiteral("dd/MM/yyyy");

QLineEdit *edit(QWidget *parent, const QString &name, const QString &mask)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(mask);
    e->setMaximumWidth(110);
    return e;
}

// A masked field's text without the mask's blanks: "  /    " is empty.
QString typed(const QLineEdit *e)
{
    // With nothing typed, the competence mask leaves "/" and the date mask "//" after trimming;
    // both become an empty string, so callers can test competence emptiness directly.
    const QString t = e->text().trimmed();
    return t == u"/" || t == u"//" ? QString() : t;
}

} // namespace

StatementPage::StatementPage(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("PnlRelatorio"));
    auto *grid = new QGridLayout(m_page);

    // Option indexes used by RGOpcaoClick and btnImpRelatClick: 0 last receipt, 1 receipt by
    // number, 2 closing sales list, 3 summary statement, 4 day list, 5 period list, 6 invoice.
    m_opcao = new RadioGroup(QStringLiteral("RGOpcao"), QStringLiteral("Selecione uma opção:"),
        { QStringLiteral("Reimpressão da Última Autorização"),
            QStringLiteral("Reimpressão da Autorização número:"),
            QStringLiteral("Relação de Vendas do Fechamento"),
            QStringLiteral("Extrato Resumido do Fechamento"),
            QStringLiteral("Relação de Vendas do dia"),
            QStringLiteral("Relação de Vendas por Período"),
            QStringLiteral("Nota Fiscal Eletrônica") },
        m_page);
    // Option 1 stays disabled; btnImpRelatClick has no case for it and returns through default.
    m_opcao->setItemEnabled(1, false);
    grid->addWidget(m_opcao, 0, 0, 3, 1);

    // Competence, fortnight and its dates.
    m_competBox = new QWidget(m_page);
    auto *cb = new QGridLayout(m_competBox);
    cb->setContentsMargins(0, 0, 0, 0);
    m_compet = edit(m_competBox, QStringLiteral("edtCompet"), QStringLiteral("99/9999;_"));
    cb->addWidget(new QLabel(QStringLiteral("Competência:"), m_competBox), 0, 0);
    cb->addWidget(m_compet, 0, 1);
    m_quinzen = new RadioGroup(QStringLiteral("rgQuinzen"), QStringLiteral("Quinzena:"),
        { QStringLiteral("1ª"), QStringLiteral("2ª"), QStringLiteral("1ªe2ª") }, m_competBox);
    // Index 2 is "1ªe2ª", so quinzena() starts at 3, which ajusPerExb reads as the whole closing.
    m_quinzen->setItemIndex(2);
    cb->addWidget(m_quinzen, 1, 0, 1, 2);
    m_lblPer = new QLineEdit(m_competBox);
    m_lblPer->setObjectName(QStringLiteral("EdtLblAuxPer"));
    m_lblPer->setReadOnly(true);
    cb->addWidget(m_lblPer, 2, 0, 1, 2);
    grid->addWidget(m_competBox, 0, 1);

    m_hojeBox = new QWidget(m_page);
    auto *hb = new QHBoxLayout(m_hojeBox);
    hb->setContentsMargins(0, 0, 0, 0);
    m_hoje = edit(m_hojeBox, QStringLiteral("edtHoje"), QStringLiteral("99/99/9999;_"));
    hb->addWidget(new QLabel(QStringLiteral("Data:"), m_hojeBox));
    hb->addWidget(m_hoje);
    hb->addStretch();
    grid->addWidget(m_hojeBox, 1, 1);

    m_periodoBox = new QWidget(m_page);
    auto *pb = new QGridLayout(m_periodoBox);
    pb->setContentsMargins(0, 0, 0, 0);
    m_dat1 = edit(m_periodoBox, QStringLiteral("edtDat1"), QStringLiteral("99/99/9999;_"));
    m_dat2 = edit(m_periodoBox, QStringLiteral("edtDat2"), QStringLiteral("99/99/9999;_"));
    pb->addWidget(new QLabel(QStringLiteral("Período:"), m_periodoBox), 0, 0);
    pb->addWidget(m_dat1, 0, 1);
    pb->addWidget(new QLabel(QStringLiteral("a"), m_periodoBox), 0, 2);
    pb->addWidget(m_dat2, 0, 3);
    m_todas = new QRadioButton(QStringLiteral("Todas"), m_periodoBox);
    m_todas->setObjectName(QStringLiteral("cbTodAut"));
    // Only m_func is read, in option 5 as proprioEstab; m_todas exists so the two siblings form an
    // exclusive pair.
    m_todas->setChecked(true);
    m_func = new QRadioButton(QStringLiteral("Func.do Estabel."), m_periodoBox);
    m_func->setObjectName(QStringLiteral("cbAutFunc"));
    pb->addWidget(m_todas, 1, 1);
    pb->addWidget(m_func, 1, 3);
    grid->addWidget(m_periodoBox, 2, 1);

    m_tpAutor = new RadioGroup(QStringLiteral("RGTpAutor"), QStringLiteral("Tipo de Autorização:"),
        { QStringLiteral("Ativas"), QStringLiteral("Canceladas") }, m_page);
    m_tpAutor->setItemIndex(0);
    grid->addWidget(m_tpAutor, 3, 0);
    m_funci = new RadioGroup(QStringLiteral("RgFunci"), QStringLiteral("Listar as autorizações:"),
        { QStringLiteral("Dos Funcionários"), QStringLiteral("Da Instituição") }, m_page);
    m_funci->setItemIndex(0);
    grid->addWidget(m_funci, 3, 1);

    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), m_page);
    m_imprimir->setObjectName(QStringLiteral("btnImpRelat"));
    grid->addWidget(m_imprimir, 4, 0);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);

    // Option 0 starts selected; the handlers are connected afterwards, and datasIniciais calls
    // edtCompetChange itself to fill the period label.
    m_opcao->setItemIndex(0);
    connect(m_opcao, &RadioGroup::itemClicked, this, &StatementPage::RGOpcaoClick);
    connect(m_quinzen, &RadioGroup::itemClicked, this, &StatementPage::rgQuinzenClick);
    connect(m_compet, &QLineEdit::textChanged, this, &StatementPage::edtCompetChange);
    connect(m_imprimir, &QPushButton::clicked, this, &StatementPage::btnImpRelatClick);

    // Needs m_quinzen and m_lblPer already built, because edtCompetChange reads and writes them.
    datasIniciais();
    // Only the first option's fields are visible until one is chosen (no warning yet).
    m_competBox->setVisible(false);
    m_hojeBox->setVisible(false);
    m_periodoBox->setVisible(false);
    m_tpAutor->setEnabled(false);
    m_funci->setEnabled(false);
    host.setPageContent(PageId::Relatorio, m_page);
}

void StatementPage::registraTeclas(PageHost &host, std::function<StatementPage *()> pagina)
{
    // Anywhere in the window: the summary statement of the closing chosen on this page,
    // with the receipt (Ctrl+R) or with the advance and the receipt (Ctrl+A; on the
    // employees page Ctrl+A belongs to the card maintenance).
    KeyRouter &k = host.keys();
    // While the employees page is visible this frame returns false and leaves Ctrl+A alone;
    // otherwise it returns true even when pagina gives no page.
    k.addFrame({ { Qt::Key_A, Qt::ControlModifier } }, [&host, pagina](QKeyEvent &) {
        if (QWidget *func = host.page(PageId::Func); func && func->isVisible())
            return false;
        if (StatementPage *p = pagina())
            p->extratoComRecibo(true);
        return true;
    });
    k.addFrame({ { Qt::Key_R, Qt::ControlModifier } }, [pagina](QKeyEvent &) {
        if (StatementPage *p = pagina())
            p->extratoComRecibo(false);
        return true;
    });
}

// Always asks for the receipt block; Ctrl+A adds the advance. No redirect check runs here, so any
// competence reaches imprimeERF.
void StatementPage::extratoComRecibo(bool antecipa)
{
    m_resultado.clear();
    Twc &wc = m_host.wc();
    // Fills the CNPJ only when empty, so a value already set on the shared client is kept.
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = m_host.state().stationCnpj;
    m_resultado = StatementPrinter(wc, m_host.state().companyName)
                      .imprimeERF(antecipa, true, quinzena(), typed(m_compet), escopo());
}

void StatementPage::datasIniciais()
{
    const QDate hoje = Platform::clock().today();
    m_hoje->setText(hoje.toString(kDmy));
    m_dat2->setText(hoje.toString(kDmy));
    m_dat1->setText(QDate(hoje.year(), hoje.month(), 1).toString(kDmy));
    // Picks the latest closed competence, since a closing ends on the 20th: on 25/03/2024 it gives
    // 03/2024 (21/02 to 20/03 is over); on 10/03/2024 it gives 02/2024.
    const QDate compet = hoje.day() > 20 ? hoje : QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    m_compet->setText(compet.toString(QStringLiteral("MM/yyyy")));
    edtCompetChange();
}

QString StatementPage::situacao() const
{
    // Code sent as SITUA_AUTOR and used for the list title: index 1 "Canceladas" gives "C",
    // anything else "A".
    return m_tpAutor->itemIndex() == 1 ? QStringLiteral("C") : QStringLiteral("A");
}

QString StatementPage::escopo() const
{
    // "2" for the institution and "1" for employees; "2" also adds " (Empresarial)" to the titles.
    return m_funci->itemIndex() == 1 ? QStringLiteral("2") : QStringLiteral("1");
}

int StatementPage::quinzena() const
{
    // 1 for "1ª", 2 for "2ª", 3 for both.
    return m_quinzen->itemIndex() + 1;
}

void StatementPage::RGOpcaoClick()
{
    const int op = m_opcao->itemIndex();
    // Each report enables only the controls btnImpRelatClick reads for it: situation for the day
    // and period lists, scope for the statement and both lists, competence for 2, 3 and 6, and the
    // fortnight and its period text only for 2 and 3.
    m_tpAutor->setEnabled(op == 4 || op == 5);
    m_funci->setEnabled(op == 3 || op == 4 || op == 5);
    m_competBox->setVisible(op == 2 || op == 3 || op == 6);
    m_quinzen->setVisible(op == 2 || op == 3);
    m_lblPer->setVisible(op == 2 || op == 3);
    m_hojeBox->setVisible(op == 4);
    m_periodoBox->setVisible(op == 5);
    // The closing list always asks for active sales (btnImpRelatClick passes "A"), so the disabled
    // group is reset to match.
    if (op == 2)
        m_tpAutor->setItemIndex(0);
    // isVisibleTo asks relative to the page, so this still works while the page itself is not
    // shown.
    if (m_competBox->isVisibleTo(m_page))
        m_compet->setFocus();
    else if (op == 4)
        m_hoje->setFocus();
    else if (op == 5)
        m_dat1->setFocus();
    // Shown on every click of these options, after the fields are set.
    if (op == 2 || op == 5)
        Platform::dialogs().message(kCaption,
            QStringLiteral("ATENÇÃO!!! Esse relatório poderá demorar vários minutos.\rCaso não "
                           "necessite relacionar todas as Autorizações,\rutilize a opção: Extrato "
                           "Resumido do Fechamento."),
            MsgIcon::Warning);
}

void StatementPage::edtCompetChange()
{
    // Empty when the typed competence is not a valid month, because ajusPerExb gives nothing then.
    m_lblPer->setText(statement::ajusPerExb(typed(m_compet), quinzena()));
}

void StatementPage::rgQuinzenClick()
{
    m_lblPer->setText(statement::ajusPerExb(typed(m_compet), quinzena()));
}

void StatementPage::btnImpRelatClick()
{
    m_resultado.clear();
    // Runs first for every option, with whatever the competence field holds, and returns whether
    // or not the browser opened.
    if (statement::redirecionaCompetencia(typed(m_compet))) {
        const QString url = ServiceSettings::statementsUrl();
        // openUrl runs only after a Yes, through the && short-circuit.
        if (Platform::dialogs().yesNo(kCaption, statement::perguntaRedirecionamento(url),
                MsgButton::Yes, MsgIcon::Question)
            && !Platform::desktop().openUrl(url))
            MsgErro(QStringLiteral("Erro ao tentar abrir o navegador padrão"));
        return;
    }
    Twc &wc = m_host.wc();
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = m_host.state().stationCnpj;
    StatementPrinter printer(wc, m_host.state().companyName);
    const bool planilha = StationSettings().relExcel();
    const QString compet = typed(m_compet);
    switch (m_opcao->itemIndex()) {
    case 0: {
        // An empty number when no "A" row exists is still passed on; vendaParaRecibo then finds
        // nothing. m_resultado stays empty.
        const QString numero = diario::ultimaAutorizada(m_host.dm());
        const auto venda = diario::vendaParaRecibo(m_host.dm(), numero);
        imprimeAutorizacao(numero, venda, true, m_host.state().integrationPath);
        return;
    }
    case 2:
        // The competence makes this a closing list. salesListAsksUser is true, and the title shows
        // the closing period; the day field is sent as both ends.
        m_resultado = printer.impRelVenda(QStringLiteral("A"), quinzena(), compet, false, planilha,
            escopo(), m_hoje->text(), m_hoje->text());
        break;
    case 3:
        // Returns before the spreadsheet step, since the result is the report's data file.
        m_resultado = printer.imprimeERF(false, false, quinzena(), compet, escopo());
        return;
    case 4:
        // No competence and the same date at both ends make salesListAsksUser false, so no web
        // user is requested for a single day.
        m_resultado = printer.impRelVenda(situacao(), quinzena(), QString(), false, planilha,
            escopo(), m_hoje->text(), m_hoje->text());
        break;
    case 5: {
        // Examples: 01/03 to 15/04 spans 45 days and passes; 01/03 to 16/04 spans 46 and is
        // refused.
        const QDate d1 = QDate::fromString(m_dat1->text(), kDmy);
        const QDate d2 = QDate::fromString(m_dat2->text(), kDmy);
        if (d2 < d1) {
            MsgErro(QStringLiteral("Período inválido. A data final é menor que a inicial!!!"));
            m_dat1->setFocus();
            return;
        }
        if (d1.daysTo(d2) > 45) {
            MsgErro(QStringLiteral("O período máximo permitido é de 45 dias!!!"));
            m_dat1->setFocus();
            return;
        }
        // impRelVenda takes the last date before the first, hence m_dat2 then m_dat1.
        m_resultado = printer.impRelVenda(situacao(), quinzena(), QString(), m_func->isChecked(),
            planilha, escopo(), m_dat2->text(), m_dat1->text());
        break;
    }
    case 6:
        // The hook receives the typed competence, empty when blank.
        if (notaFiscalHook) {
            notaFiscalHook(typed(m_compet));
            return;
        }
        MsgZentrix(QStringLiteral("A Nota Fiscal Eletrônica ainda não está disponível nesta "
                                  "estação."));
        return;
    default:
        return;
    }
    // Only the three lists reach this step. A produced file is opened only when it is the
    // spreadsheet; a list's data file is left as is.
    if (!m_resultado.isEmpty() && planilha && !Platform::desktop().openDocument(m_resultado))
        MsgErro(QStringLiteral("Erro ao tentar abrir o arquivo ") + m_resultado
            + QStringLiteral("\rVerifique se tem uma cópia do mesmo aberto. Se existir, feche o "
                             "excel e tente novamente"));
}

} // namespace zx
