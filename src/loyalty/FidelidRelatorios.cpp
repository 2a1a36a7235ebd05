/*
 * Builds the loyalty reports page and prints one of four reports for the chosen authorization
 * kind. Each time the tab is shown, TabSheetShow fills the competence and enables or chooses the
 * options that the merchant's credit modality and loyalty institution allow. btnImpFidClick then
 * validates the input and, only for the length of the report, appends the kind's suffix to the
 * establishment's name. It keeps the printers' result in m_resultado, and opens it as a
 * spreadsheet when the station asks for that.
 */
#include "loyalty/FidelidRelatorios.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "config/StationSettings.h"
#include "institution/ClosingPrinter.h"
#include "merchant/StatementPrinter.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/Twc.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zx {

namespace {

// These values are the item indices of rgOpcFid, so they must follow the order of its four items.
enum Opcao { PorUsuario = 0, ExtratoResumido = 1, VendasHoje = 2, VendasCompetencia = 3 };

} // namespace

// Called with the kind's item index plus one. Any other value adds no suffix.
QString FidelidRelatorios::sufixo(int tipoAutorizacao)
{
    switch (tipoAutorizacao) {
    case 1:
        return QStringLiteral(" - Vendas à Vista");
    case 2:
        return QStringLiteral(" - Vendas à Crédito");
    case 3:
        return QStringLiteral(" - Resgate de Bônus");
    default:
        return {};
    }
}

// The page is built in full here. The closing call to TabSheetShow sets the competence and the
// enabled items even before the tab is first shown.
FidelidRelatorios::FidelidRelatorios(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FidelidRelatorios"));
    m_tab = new QWidget;
    m_tab->setObjectName(QStringLiteral("TabSheetFid3"));
    auto *v = new QVBoxLayout(m_tab);
    m_tipo = new RadioGroup(QStringLiteral("RGTpAutFidelid"),
        QStringLiteral("Tipo de Autorização a ser relacionada:"),
        { QStringLiteral("Vendas à Vista"), QStringLiteral("Vendas à Crédito"),
            QStringLiteral("Resgate de Bônus") });
    m_tipo->setItemIndex(0);
    v->addWidget(m_tipo);
    auto *linha = new QHBoxLayout;
    auto *lblCompet = new QLabel(QStringLiteral("Competência:"));
    m_compet = new QLineEdit;
    m_compet->setObjectName(QStringLiteral("edtCompFid"));
    // While the field is blank it still holds the mask's separators and underscores. For that
    // reason, emptiness is tested on its digits.
    m_compet->setInputMask(QStringLiteral("99/9999;_"));
    lblCompet->setBuddy(m_compet);
    linha->addWidget(lblCompet);
    linha->addWidget(m_compet);
    linha->addStretch(1);
    v->addLayout(linha);
    m_opcao = new RadioGroup(QStringLiteral("rgOpcFid"), QStringLiteral("Selecione uma opção:"),
        { QStringLiteral("Relação de Autorizações do Usuário da Competência"),
            QStringLiteral("Extrato Resumido da Competência"), QStringLiteral("Relação de Vendas de Hoje"),
            QStringLiteral("Relação de Vendas do Estabelecimento da Competência") });
    connect(m_opcao, &RadioGroup::itemClicked, this, &FidelidRelatorios::rgOpcFidClick);
    v->addWidget(m_opcao);
    auto *linhaCpf = new QHBoxLayout;
    m_lblCpf = new QLabel(QStringLiteral("CPF do usuário:"));
    m_lblCpf->setObjectName(QStringLiteral("lblCPFRelFid"));
    m_cpf = new QLineEdit;
    m_cpf->setObjectName(QStringLiteral("edtCPFRelFid"));
    m_lblCpf->setBuddy(m_cpf);
    linhaCpf->addWidget(m_lblCpf);
    linhaCpf->addWidget(m_cpf);
    linhaCpf->addStretch(1);
    v->addLayout(linhaCpf);
    m_btnImp = new QPushButton(QStringLiteral("&Imprimir"));
    m_btnImp->setObjectName(QStringLiteral("btnImpFid"));
    connect(m_btnImp, &QPushButton::clicked, this, &FidelidRelatorios::btnImpFidClick);
    auto *linhaBtn = new QHBoxLayout;
    linhaBtn->addWidget(m_btnImp);
    linhaBtn->addStretch(1);
    v->addLayout(linhaBtn);
    v->addStretch(1);
    // With this filter, every Show of the tab runs TabSheetShow again, so a changed modality or
    // institution is picked up.
    m_tab->installEventFilter(this);
    TabSheetShow();
}

bool FidelidRelatorios::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tab && event->type() == QEvent::Show)
        TabSheetShow();
    return QObject::eventFilter(watched, event);
}

void FidelidRelatorios::TabSheetShow()
{
    // The current month is filled in only when the competence has no digits, so a month the user
    // typed survives later shows.
    if (funcao::SoNumero(m_compet->text()).isEmpty())
        m_compet->setText(Platform::clock().today().toString(QStringLiteral("MM/yyyy")));
    // An unset callback counts as no credit. A disabled "Vendas à Crédito" cannot stay selected,
    // so the choice falls back to cash.
    const bool comCredito = credito && credito();
    m_tipo->setItemEnabled(1, comCredito);
    if (!comCredito && m_tipo->itemIndex() == 1)
        m_tipo->setItemIndex(0);
    // The per-customer report needs the merchant's own loyalty customers.
    const bool clientes = m_host.state().loyaltyInstitution;
    m_opcao->setItemEnabled(PorUsuario, clientes);
    // With customers and no option chosen, the per-user report is selected. Without customers, a
    // choice of per-user or of nothing moves to the summarised statement.
    if (clientes && m_opcao->itemIndex() < 0)
        m_opcao->setItemIndex(PorUsuario);
    if (!clientes && (m_opcao->itemIndex() == PorUsuario || m_opcao->itemIndex() < 0))
        m_opcao->setItemIndex(ExtratoResumido);
    // Keeps the CPF field visible only while the per-user report is chosen.
    rgOpcFidClick();
}

void FidelidRelatorios::rgOpcFidClick()
{
    const bool cpf = m_opcao->itemIndex() == PorUsuario;
    m_cpf->setVisible(cpf);
    m_lblCpf->setVisible(cpf);
}

void FidelidRelatorios::btnImpFidClick()
{
    // Cleared first, so ultimoResultado stays empty when a check below stops the print.
    m_resultado.clear();
    Twc &wc = m_host.wc();
    // The station's CNPJ and company name are taken from the main state only when the connection
    // has none yet.
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = m_host.state().stationCnpj;
    if (wc.nomeEstab.trimmed().isEmpty())
        wc.nomeEstab = m_host.state().companyName;
    const int opcao = m_opcao->itemIndex();
    const QString cpf = funcao::SoNumero(m_cpf->text());
    if (opcao == PorUsuario && cpf.isEmpty()) {
        MsgErro(QStringLiteral("CPF inválido. Verifique..."));
        m_cpf->setFocus();
        return;
    }
    // The kind is the item index plus one. For example, "Resgate de Bônus" at index 2 gives "3"
    // and the suffix " - Resgate de Bônus".
    const int tipo = m_tipo->itemIndex() + 1;
    const QString tipoAut = QString::number(tipo);
    // The establishment's name carries the authorization kind during this report only.
    const QString nome = wc.nomeEstab;
    // The guard puts the original name back on every return below, the early error returns
    // included.
    const auto restaura = qScopeGuard([&wc, nome] { wc.nomeEstab = nome; });
    wc.nomeEstab = nome + sufixo(tipo);
    const QString compet = m_compet->text().trimmed();
    const bool planilha = StationSettings().relExcel();
    StatementPrinter vendas(wc, wc.nomeEstab);
    switch (opcao) {
    // The per-user report and the summarised statement return here. Their result is never opened
    // as a spreadsheet.
    case PorUsuario:
        m_resultado = ClosingPrinter(wc, wc.nomeEstab).impFuncAnalit(tipoAut, cpf, compet);
        return;
    case ExtratoResumido:
        m_resultado = vendas.imprimeERF(false, false, 5, compet, QStringLiteral("1"));
        return;
    case VendasHoje: {
        const QString hoje = Platform::clock().today().toString(QStringLiteral("dd/MM/yyyy"));
        m_resultado = vendas.impRelVenda(QStringLiteral("A"), 3, QString(), true, planilha, tipoAut, hoje, hoje);
        break;
    }
    case VendasCompetencia: {
        // The first day of the month is day 01 of the competence, and the last is the day before
        // the next month begins: for February of a non-leap year, 01/02 and 28/02. A blank or
        // partial mask gives an invalid date and an error.
        const QDate primeiro = QDate::fromString(QStringLiteral("01/") + compet, QStringLiteral("dd/MM/yyyy"));
        if (!primeiro.isValid()) {
            MsgErro(QStringLiteral("Competência inválida!!!"));
            m_compet->setFocus();
            return;
        }
        const QDate ultimo = primeiro.addMonths(1).addDays(-1);
        // The last day is passed before the first, in the order impRelVenda takes its two dates.
        m_resultado = vendas.impRelVenda(QStringLiteral("A"), 3, QString(), true, planilha, tipoAut,
            ultimo.toString(QStringLiteral("dd/MM/yyyy")), primeiro.toString(QStringLiteral("dd/MM/yyyy")));
        break;
    }
    default:
        return;
    }
    // A file is opened only when the report produced a result and the station wants spreadsheets.
    // Failing to open it shows an error naming the file.
    if (!m_resultado.isEmpty() && planilha && !Platform::desktop().openDocument(m_resultado))
        MsgErro(QStringLiteral("Erro ao tentar abrir o arquivo ") + m_resultado
            + QStringLiteral("\rVerifique se tem uma cópia do mesmo aberto. Se existir, feche o "
                             "excel e tente novamente"));
}

} // namespace zx
