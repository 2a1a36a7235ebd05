/*
 * Builds the employer's report page with fixed positions: an eight-option radio group plus inputs
 * that appear only for some options. TabSheet4Show runs at construction, on every Show event of
 * the page and on every change of the host state. It fills a default competence, restores the
 * remembered option, relabels and disables options by institution type ("3", "4"), and then calls
 * rgOpcFuncClick to show the inputs of the chosen option. btnImpFuncClick dispatches the chosen
 * option to the printers and keeps their returned text in m_resultado. Options this page does not
 * print go through documento, which tries documentHook first.
 */
#include "institution/ReportsPage.h"

#include "cards/PainelCartao.h"
#include "common/Messages.h"
#include "common/TFuncao.h"
#include "institution/ActiveCards.h"
#include "institution/ClosingPrinter.h"
#include "institution/ClosingReports.h"
#include "merchant/StatementPrinter.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/Twc.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zx {

namespace {

// Asked before the synthetic and the analytic closings; the default answer is No, so only a
// deliberate Yes runs them.
const QString kDemorado = QStringLiteral(
    "Esse relatório poderá ser demorado(dependendo da conexão).\rDeseja prosseguir mesmo assim?");

} // namespace

ReportsPage::ReportsPage(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    // Created without a parent; every control below is a child placed with fixed geometry.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("TabSheet4"));
    // Controls sit at the places the station's users know; the page keeps room for all.
    m_page->setMinimumSize(760, 345);

    auto *lblCompet = new QLabel(QStringLiteral("Competência:"), m_page);
    lblCompet->setGeometry(16, 12, 90, 21);
    m_compet = new QLineEdit(m_page);
    m_compet->setObjectName(QStringLiteral("edtCompFunc"));
    // With the '_' blank, an untouched field holds only the mask characters, which TabSheet4Show
    // sees as having no digits.
    m_compet->setInputMask(QStringLiteral("99/9999;_"));
    m_compet->setGeometry(110, 10, 80, 24);

    m_opcao = new RadioGroup(QStringLiteral("rgOpcFunc"), QStringLiteral("Selecione uma opção:"),
        { QStringLiteral("Relação de Autorizações dos Funcionários da Competência(Sintético)"),
            QStringLiteral("Impressão do boleto com o débito dos Funcionários"),
            QStringLiteral("Impressão da Nota Fiscal Eletrônica"),
            QStringLiteral("Relação de Autorizações dos Funcionários da Competência(Analítico)"),
            QStringLiteral("Relação Detalhada do CPF da Competência:"),
            QStringLiteral("Autorizações após o fechamento do Cartão:"),
            QStringLiteral("Relação de Cartões Ativos"),
            QStringLiteral("Débito resumido do funcionário(Mês anterior, atual e futuros)") },
        m_page);
    m_opcao->setGeometry(16, 40, 520, 250);
    m_opcao->setMinimumHeight(250);
    // Option 0 until TabSheet4Show applies the remembered choice.
    m_opcao->setItemIndex(0);

    m_gbArq = new QGroupBox(m_page);
    m_gbArq->setObjectName(QStringLiteral("gbArq"));
    m_gbArq->setGeometry(545, 40, 200, 40);
    auto *ab = new QHBoxLayout(m_gbArq);
    ab->setContentsMargins(4, 2, 4, 2);
    m_rel = new QRadioButton(QStringLiteral("Relatório"), m_gbArq);
    m_rel->setObjectName(QStringLiteral("rbTpSintRel"));
    m_rel->setChecked(true);
    m_txt = new QRadioButton(QStringLiteral("Arq TXT"), m_gbArq);
    m_txt->setObjectName(QStringLiteral("rbTpSintTxt"));
    ab->addWidget(m_rel);
    ab->addWidget(m_txt);

    m_cartao = new QLineEdit(m_page);
    m_cartao->setObjectName(QStringLiteral("edtNumCartFunc"));
    m_cartao->setGeometry(545, 200, 120, 24);
    m_parcFut = new QCheckBox(QStringLiteral("Exibir parc. futuras"), m_page);
    m_parcFut->setObjectName(QStringLiteral("chbxExbParcFut"));
    m_parcFut->setChecked(true);
    m_parcFut->setGeometry(545, 226, 180, 22);

    // No geometry is set here, because rgOpcFuncClick places the label and field by option.
    m_lblCpf = new QLabel(QStringLiteral("CPF:"), m_page);
    m_lblCpf->setObjectName(QStringLiteral("edtLblCPF"));
    m_cpf = new QLineEdit(m_page);
    m_cpf->setObjectName(QStringLiteral("edtCPFRelFunc"));
    m_cpf->setInputMask(QStringLiteral("999\\.999\\.999\\-99;_"));

    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), m_page);
    m_imprimir->setObjectName(QStringLiteral("btnImpFunc"));
    m_imprimir->setGeometry(16, 305, 100, 30);

    // The card page's search starts these reports from the card it found.
    PainelCartao &painel = PainelCartao::compartilhado();
    painel.ligaRelatorio(m_cartao, m_cpf);
    // The lambda captures nothing from this page; the registration is tied to this object, and the
    // destructor removes it through esquece(this).
    painel.aoMostrarSituacao(this, [](const QString &) {
        PainelCartao::compartilhado().copiaParaRelatorio();
    });

    // Qt calls connected slots in connection order, so the inputs are updated first and then the
    // index is stored in the host state, from which TabSheet4Show restores it.
    connect(m_opcao, &RadioGroup::itemClicked, this, &ReportsPage::rgOpcFuncClick);
    connect(m_opcao, &RadioGroup::itemClicked, this,
        [this](int i) { m_host.state().employeeReportChoice = i; });
    connect(m_imprimir, &QPushButton::clicked, this, &ReportsPage::btnImpFuncClick);
    // The filter makes each showing of the page rerun TabSheet4Show.
    m_page->installEventFilter(this);
    // A change of host state reruns it too, so labels and enabled options follow a new institution
    // type.
    host.state().onChange([this] { TabSheet4Show(); });
    host.addNestedPage(PageId::Func, m_page, QStringLiteral("&Relatórios"));
    // Run once now, so the page is consistent before it is first shown.
    TabSheet4Show();
}

ReportsPage::~ReportsPage()
{
    PainelCartao::compartilhado().esquece(this);
}

QString ReportsPage::defaultCompetence(const QDate &today)
{
    // Days 1 to 25 give the month before, and day 26 on gives the current month; on day 10 of
    // January, addMonths(-1) gives December of the previous year, as "12/yyyy".
    const QDate m = today.day() <= 25 ? QDate(today.year(), today.month(), 1).addMonths(-1)
                                      : QDate(today.year(), today.month(), 1);
    return m.toString(QStringLiteral("MM/yyyy"));
}

bool ReportsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show)
        TabSheet4Show();
    // The event is not consumed, so the page still shows normally.
    return QObject::eventFilter(watched, event);
}

QString ReportsPage::tipo() const
{
    return m_host.state().institutionType;
}

void ReportsPage::TabSheet4Show()
{
    // Filled only when the field has no digits, so a competence the user typed survives later
    // showings.
    if (TFuncao::SoNumero(m_compet->text()).isEmpty())
        m_compet->setText(defaultCompetence(Platform::clock().today()));
    const QString t = tipo();
    const int remembered = m_host.state().employeeReportChoice;
    // A remembered index outside 0 to count-1, such as -1, is ignored.
    if (m_opcao->itemIndex() != remembered && remembered >= 0 && remembered < m_opcao->count())
        m_opcao->setItemIndex(remembered);
    // Types "3" and "4" use option 4 for a single employee's card summary.
    m_opcao->setItemText(4, t == u"3" || t == u"4"
            ? QStringLiteral("Resumo dos lancamentos no cartão do funcionário selecionado")
            : QStringLiteral("Relação Detalhada do CPF da Competência:"));
    const bool loyalty = t == u"4";
    m_opcao->setItemText(1, loyalty ? QStringLiteral("Relação de Autorizações por período")
                                    : QStringLiteral("Impressão do boleto com o débito dos Funcionários"));
    m_opcao->setItemText(2, loyalty ? QStringLiteral("Relação de Faturas Autorizadas por período")
                                    : QStringLiteral("Impressão da Nota Fiscal Eletrônica"));
    // At loyalty institutions options 5 and 7 are disabled, and a selection still resting on
    // either of them moves to 0.
    m_opcao->setItemEnabled(5, !loyalty);
    m_opcao->setItemEnabled(7, !loyalty);
    if (loyalty && (m_opcao->itemIndex() == 5 || m_opcao->itemIndex() == 7))
        m_opcao->setItemIndex(0);
    // Refreshes which inputs are visible for the option that is now chosen.
    rgOpcFuncClick();
}

void ReportsPage::rgOpcFuncClick()
{
    const int op = m_opcao->itemIndex();
    const QString t = tipo();
    // The report or TXT choice belongs only to the synthetic closing.
    m_gbArq->setVisible(op == 0);
    // The card inputs appear for option 5 only outside types "3" and "4".
    const bool card = op == 5 && t != u"3" && t != u"4";
    m_cartao->setVisible(card);
    m_parcFut->setVisible(card);
    const bool cpf = op == 4 || op == 7;
    m_cpf->setVisible(cpf);
    m_lblCpf->setVisible(cpf);
    // The CPF inputs move next to their option, inside the radio group's area (x 16 to 536, y 40
    // to 290), which is why they are raised above it.
    if (op == 4) {
        m_lblCpf->setGeometry(289, 183, 30, 21);
        m_cpf->setGeometry(319, 179, 120, 24);
    } else if (op == 7) {
        m_lblCpf->setGeometry(391, 280, 30, 21);
        m_cpf->setGeometry(421, 274, 120, 24);
    }
    if (cpf) {
        m_lblCpf->raise();
        m_cpf->raise();
    }
}

void ReportsPage::documento(int option, const QString &competence, const QString &cpf)
{
    // The hook is tried first; an unset hook or one that returns false leads to the message.
    if (documentHook && documentHook(option, competence, cpf))
        return;
    MsgZentrix(QStringLiteral("Este documento ainda não está disponível nesta estação."));
}

QString ReportsPage::autorizacoesPorPeriodo()
{
    QString inicio, fim;
    // Both strings must parse as dd/MM/yyyy; if either does not, nothing is printed and the result
    // is empty.
    TFuncao::Periodo(inicio, fim);
    const QDate d1 = QDate::fromString(inicio, QStringLiteral("dd/MM/yyyy"));
    const QDate d2 = QDate::fromString(fim, QStringLiteral("dd/MM/yyyy"));
    if (!d1.isValid() || !d2.isValid())
        return {};
    // Start and end 45 days apart pass; 46 days apart are refused with a message.
    if (d1.daysTo(d2) > 45) {
        MsgErro(QStringLiteral("O período máximo permitido é de 45 dias!!!"));
        return {};
    }
    // The merchant's period list with this page's codes: holders "3", sale kind "4" in
    // the fortnight's place.
    Twc &wc = m_host.wc();
    return StatementPrinter(wc, m_host.state().companyName)
        .impRelVenda(QStringLiteral("A"), 4, QString(), false, false, QStringLiteral("3"), fim, inicio);
}

void ReportsPage::btnImpFuncClick()
{
    // Cleared first, so an option that prints nothing leaves ultimoResultado empty.
    m_resultado.clear();
    const QString t = tipo();
    const QString kind = closing::reportKind(t);
    Twc &wc = m_host.wc();
    // The station's CNPJ from the host state fills the connection's only when it is empty.
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = m_host.state().stationCnpj;
    ClosingPrinter printer(wc, m_host.state().companyName);
    const QString compet = m_compet->text().trimmed();
    const QString cpf = TFuncao::SoNumero(m_cpf->text());
    auto demorado = [] {
        return Platform::dialogs().yesNo(kCaption, kDemorado, MsgButton::No);
    };
    switch (m_opcao->itemIndex()) {
    case 0:
        if (demorado())
            m_resultado = printer.impFuncSint(kind, compet, m_txt->isChecked());
        break;
    case 1:
        if (t == u"4")
            m_resultado = autorizacoesPorPeriodo();
        else
            documento(1, compet);
        break;
    case 2:
        documento(2, compet);
        break;
    case 3:
        if (demorado())
            m_resultado = printer.impFuncAnalit(kind, QString(), compet);
        break;
    case 4:
        // Only emptiness is checked here; the CPF's digits are validated only under option 7.
        if (cpf.isEmpty()) {
            MsgErro(QStringLiteral("CPF inválido. Verifique..."));
            m_cpf->setFocus();
            return;
        }
        // Types "3" and "4" leave this option to the document hook.
        if (t == u"3" || t == u"4")
            documento(4, compet, cpf);
        else
            m_resultado = printer.impFuncAnalit(kind, cpf, compet);
        break;
    case 5:
        if (m_cartao->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Cartão inválido. Informe um número..."));
            m_cartao->setFocus();
            return;
        }
        // The hook receives the CPF field's digits, not the card number checked above.
        if (t == u"3" || t == u"4")
            documento(5, compet, cpf);
        else
            m_resultado = printer.impFuncPend(
                QStringLiteral("1"), m_cartao->text().trimmed(), m_parcFut->isChecked());
        break;
    case 6:
        m_resultado = ActiveCards(wc, m_host.state().companyName)
                          .relCartoesAtivos(m_host.state().stationCnpj, t);
        break;
    case 7:
        // When the check fails, focus goes back to the CPF field and nothing is printed.
        if (!TFuncao::CalculaCnpjCpf(cpf, true)) {
            m_cpf->setFocus();
            return;
        }
        m_resultado = printer.impDebFunc(QStringLiteral("1"), cpf);
        break;
    // Any other index is passed to documento with the competence only.
    default:
        documento(m_opcao->itemIndex(), compet);
        break;
    }
}

} // namespace zx
