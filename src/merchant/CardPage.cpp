/*
 * Runs the card page of the merchant window: authorizing a sale, reversing one and querying a
 * card's balance or data. The constructor builds the three panels into the host's pages and wires
 * the keys, the "&Validar" action and the pending-sales check. That check is hooked to both
 * start-up and close. BtnValidarClick normalizes the fields, checks them and asks for the
 * password. It then disables the controls and hands off to fluxoAutorizacao, fluxoExtorno or
 * consultaSaldo, re-enabling afterwards. Several members carry state between these steps:
 * m_ultAutoriz (the last authorization, which gates "&Imprimir"), m_ultCartao (the card behind the
 * Alt+T link), m_emRequisicao (a re-entry guard) and m_valorAplicado (the last preset amount).
 */
#include "merchant/CardPage.h"

#include "merchant/CardText.h"
#include "merchant/SaleFlow.h"
#include "merchant/SaleJournal.h"
#include "merchant/TwcCartao.h"
#include "merchant/imprimeAutorizacao.h"

#include "common/Messages.h"
#include "common/core/Money.h"
#include "common/core/TextHelpers.h"
#include "common/widgets/WrappedLabel.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"
#include "service/Atualizacao.h"
#include "service/ParamResposta.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/VersaoPrograma.h"
#include "service/protocol/RecordList.h"
#include "pagekit/MainState.h"
#include "pagekit/ShellHooks.h"
#include "pagekit/WebAddresses.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

namespace zx {

namespace {

// Prompt text that BtnValidarClick passes to getEnvUser when it asks for the card's password.
const QString kSolicitePrompt = QStringLiteral("Solicite a digitação da senha");
const QString kErroBase =
    QStringLiteral("Erro ao tentar conectar na Base de Dados. Reinicie o aplicativo!!!");
const QString kErroGravar = QStringLiteral("Erro ao tentar gravar localmente!!!");
const QString kNaoEncontrada = QStringLiteral("Autorização não encontrada!!!");
const QString kInexistente = QStringLiteral("Mensagem de Retorno: AUTORIZAÇÃO INEXISTENTE!!!");
// User name used for reversals when no web user is given, such as the automatic reversals of
// verifSolicPend.
const QString kSistema = QStringLiteral("TQBSYSTEM");
const QString kFalhaExtorno = QStringLiteral("Falha ao tentar extornar. Verifique...");

// Error dialog with the shared caption and a single OK button; callers usually also put the text
// on the status line or in the memo.
void erro(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Error, MsgButton::Ok);
}

// The validator's pattern "[0-9]*" also accepts an empty string, so the field can still be
// cleared; the validator is parented to the edit and goes with it.
QLineEdit *soDigitos(const char *nome)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

} // namespace

// montaPaginas runs first because registraTeclas and the host's actions refer to the widgets it
// creates; the same verifSolicPend check is hooked to both start-up and close.
CardPage::CardPage(PageHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    setObjectName(QStringLiteral("CardPage"));
    montaPaginas();

    m_host.setValidarAction([this](PageId p) { BtnValidarClick(p); });
    m_host.hooks().add(StartupStep::PendingSales, QStringLiteral("verifSolicPend"), [this] { verifSolicPend(); });
    m_host.hooks().add(CloseStep::PendingSales, QStringLiteral("verifSolicPend"), [this] { verifSolicPend(); });
    registraTeclas();
}

CardPage::~CardPage() = default;

void CardPage::registraTeclas()
{
    KeyRouter &k = m_host.keys();
    // The card fields take their own Enter (the window's moves the focus on).
    const QList<KeyChord> enter{{Qt::Key_Return}, {Qt::Key_Enter}, {Qt::Key_Return, Qt::ShiftModifier},
                                {Qt::Key_Enter, Qt::ShiftModifier}};
    // Each handler returns true after doing its work; the list above includes the Shift variants,
    // so Shift+Enter acts as Enter in these fields.
    k.addFocus(edtNrCartao(), enter, [this](QKeyEvent &) {
        EdtNrCartaoKeyEnter();
        return true;
    });
    // The amount field and the authorization-number field share EdtValorKeyEnter, which picks its
    // action from the active page.
    for (QLineEdit *e : {m_edtValor, m_edtAutoriz})
        k.addFocus(e, enter, [this](QKeyEvent &) {
            EdtValorKeyEnter();
            return true;
        });
    // Enter on the focused "&Imprimir" prints (the window's Enter would only move on).
    k.addFocus(m_btnImprimir, enter, [this](QKeyEvent &) {
        BtnImprimirClick();
        return true;
    });
    // Alt+T: "Efetuar venda nesse cartão" of the balance page.
    k.addPage(m_host.page(PageId::Cartao), {{Qt::Key_T, Qt::AltModifier}}, [this](QKeyEvent &) {
        lblUtilAutClick();
        return true;
    });
}

void CardPage::setDebitoMensal(std::function<void(const QString &)> debito)
{
    m_debitoMensal = std::move(debito);
}

// Builds the "&Autorizar", "&Extornar" and "&Saldo" panels and the photo-ID note, then hands them
// to the host's pages; it also sets up filters, tab order and the reaction to settings changes.
void CardPage::montaPaginas()
{
    // "&Autorizar": installments, amount; "&Imprimir" in the card bar.
    auto *aut = new QWidget;
    aut->setObjectName(QStringLiteral("PnlAutorizar"));
    auto *ha = new QHBoxLayout(aut);
    ha->setContentsMargins(0, 0, 0, 0);
    m_lblParc = new QLabel(QStringLiteral("Parc.:"));
    m_lblParc->setObjectName(QStringLiteral("lblParc"));
    // Starts at "1" so a sale without installments sends one; parcelasDe reads this text when the
    // sale is confirmed and sent.
    m_edtQtdParc = soDigitos("edtQtdParc");
    m_edtQtdParc->setText(QStringLiteral("1"));
    m_edtQtdParc->setMaximumWidth(50);
    m_lblParc->setBuddy(m_edtQtdParc);
    auto *lblValor = new QLabel(QStringLiteral("Valor:"));
    lblValor->setObjectName(QStringLiteral("lblValor"));
    m_edtValor = new QLineEdit;
    m_edtValor->setObjectName(QStringLiteral("EdtValor"));
    m_edtValor->setAlignment(Qt::AlignRight);
    lblValor->setBuddy(m_edtValor);
    ha->addWidget(m_lblParc);
    ha->addWidget(m_edtQtdParc);
    ha->addWidget(lblValor);
    ha->addWidget(m_edtValor);
    ha->addStretch(1);
    // Set here from MainState; later onChange and EdtNrCartaoExit keep it in step.
    const bool parcelar = estado().installmentsEnabled;
    m_edtQtdParc->setEnabled(parcelar);
    m_lblParc->setEnabled(parcelar);
    if (!estado().presetSaleValue.isEmpty())
        m_edtValor->setText(estado().presetSaleValue);

    m_btnImprimir = new QPushButton(QStringLiteral("&Imprimir"));
    m_btnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    // Starts disabled; habilita enables it only while m_ultAutoriz holds an authorization.
    m_btnImprimir->setEnabled(false);
    connect(m_btnImprimir, &QPushButton::clicked, this, &CardPage::BtnImprimirClick);

    // "&Extornar": the authorization number.
    auto *ext = new QWidget;
    ext->setObjectName(QStringLiteral("PnlExtorno"));
    auto *he = new QHBoxLayout(ext);
    he->setContentsMargins(0, 0, 0, 0);
    auto *lblAut = new QLabel(QStringLiteral("Número da Autorização:"));
    lblAut->setObjectName(QStringLiteral("lblAutoriz"));
    m_edtAutoriz = soDigitos("EdtAutoriz");
    lblAut->setBuddy(m_edtAutoriz);
    he->addWidget(lblAut);
    he->addWidget(m_edtAutoriz, 1);

    // "&Saldo": the two links.
    auto *sal = new QWidget;
    sal->setObjectName(QStringLiteral("PnlSaldo"));
    auto *hs = new QHBoxLayout(sal);
    hs->setContentsMargins(0, 0, 0, 0);
    // A link, not a button: Alt+T reaches it through the window's keys, so the
    // mnemonic letter is drawn underlined instead of the '&' a label would show.
    m_lblUtilAut = new QLabel(QStringLiteral("Efe<u>t</u>uar venda nesse cartão"));
    m_lblUtilAut->setObjectName(QStringLiteral("lblUtilAut"));
    m_lblUtilAut->setTextFormat(Qt::RichText);
    // With no text interaction the label does not select text on a press; its clicks are handled
    // in eventFilter on MouseButtonRelease.
    m_lblUtilAut->setTextInteractionFlags(Qt::NoTextInteraction);
    // Hidden until consultaSaldo finds an active card; the Show of the card page or "&Autorizar"
    // hides it again.
    m_lblUtilAut->hide();
    m_lblConsDadCart = new QLabel(QStringLiteral("Consultar dados do cartão"));
    m_lblConsDadCart->setObjectName(QStringLiteral("LblConsDadCart"));
    hs->addWidget(m_lblUtilAut);
    hs->addWidget(m_lblConsDadCart);
    hs->addStretch(1);
    // Mouse tracking plus this filter give the hover highlight (linkVisual) and the click
    // handling.
    for (QLabel *l : {m_lblUtilAut, m_lblConsDadCart}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }

    m_lblObs = new WrappedLabel(QStringLiteral(
        "Obs.: A apresentação de documento de identificação com FOTO será obrigatória para "
        "efetuar essa transação."));
    m_lblObs->setObjectName(QStringLiteral("lblObs"));

    m_host.setPageContent(PageId::Autorizar, aut);
    m_host.setPageContent(PageId::Extorno, ext);
    m_host.setPageContent(PageId::Saldo, sal);
    m_host.addCardBarButton(PageId::Autorizar, m_btnImprimir);
    QWidget *tabCartao = m_host.page(PageId::Cartao);
    // The note and the Show filter are added only when the card page exists with a layout; without
    // them the link reset on Show never runs for that page.
    if (tabCartao && tabCartao->layout()) {
        tabCartao->layout()->addWidget(m_lblObs);
        tabCartao->installEventFilter(this);
    }
    if (QWidget *autorizar = m_host.page(PageId::Autorizar))
        autorizar->installEventFilter(this);

    // These filters drive the focus-in and focus-out handlers; each widget is null-checked first.
    for (QWidget *w : {static_cast<QWidget *>(edtNrCartao()), static_cast<QWidget *>(m_edtValor),
                       static_cast<QWidget *>(m_edtAutoriz)})
        if (w)
            w->installEventFilter(this);

    // Tab walks the sale as Enter does: card, "Parc." (when enabled), "Valor", "&Validar".
    QWidget::setTabOrder(edtNrCartao(), m_edtQtdParc);
    QWidget::setTabOrder(m_edtQtdParc, m_edtValor);
    QWidget::setTabOrder(m_edtValor, m_host.validarButton());

    // Remembers the preset already applied. For example, with preset "10,00" applied and the user
    // typing "12,00", a save that keeps "10,00" leaves "12,00"; a new preset "15,00" replaces it.
    m_valorAplicado = estado().presetSaleValue;
    estado().onChange([this] {
            // Settings changed by the window (configuration saved, start-up read).
            const bool parcelar = estado().installmentsEnabled;
            m_edtQtdParc->setEnabled(parcelar);
            m_lblParc->setEnabled(parcelar);
            // With installments off the count goes back to "1", so an old count is never sent.
            if (!parcelar)
                m_edtQtdParc->setText(QStringLiteral("1"));
            // A new preset amount (the calling program's, given after VALOR_MENSA) replaces
            // the one shown; an unchanged one only fills an empty field.
            const QString preset = estado().presetSaleValue;
            if (!preset.isEmpty() && (preset != m_valorAplicado || m_edtValor->text().isEmpty()))
                m_edtValor->setText(preset);
            m_valorAplicado = preset;
            m_edtValor->setReadOnly(estado().saleValueReadOnly);
        });
}

// ---- events

bool CardPage::eventFilter(QObject *watched, QEvent *event)
{
    // Routes focus, hover, click and Show events of the watched widgets to their handlers, then
    // applies the amount field's key rule.
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == edtNrCartao())
            EdtNrCartaoEnter();
        else if (watched == m_edtValor)
            EdtValorEnter();
        else if (watched == m_edtAutoriz)
            EdtAutorizEnter();
        break;
    case QEvent::FocusOut:
        if (watched == edtNrCartao())
            EdtNrCartaoExit();
        else if (watched == m_edtValor)
            EdtValorExit();
        else if (watched == m_edtAutoriz)
            EdtAutorizExit();
        break;
    case QEvent::Enter:
    // Both entering and moving over a link keep it highlighted.
    case QEvent::MouseMove:
        if (watched == m_lblUtilAut || watched == m_lblConsDadCart)
            linkVisual(static_cast<QLabel *>(watched), true);
        break;
    case QEvent::Leave:
        if (watched == m_lblUtilAut || watched == m_lblConsDadCart)
            linkVisual(static_cast<QLabel *>(watched), false);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_lblUtilAut) {
            lblUtilAutClick();
            // Returning true ends delivery of the release here, so the label does nothing further
            // with it.
            return true;
        }
        if (watched == m_lblConsDadCart) {
            LblConsDadCartClick();
            return true;
        }
        break;
    case QEvent::Show:
        // The card page and "&Autorizar" coming up end what a balance query offered.
        if (watched == m_host.page(PageId::Cartao) || watched == m_host.page(PageId::Autorizar)) {
            // Puts back the pair shown before a balance query: the sale link is hidden and
            // "Consultar dados do cartão" is shown again.
            m_lblUtilAut->hide();
            m_lblConsDadCart->show();
        }
        break;
    default:
        break;
    }
    // The amount field's own key rule: one decimal comma, "." typed as ",".
    if (event->type() == QEvent::KeyPress && watched == m_edtValor) {
        // Only single printable characters typed without Ctrl or Alt are checked, so shortcuts and
        // editing keys pass through untouched.
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        if (t.size() == 1 && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The text the key would act on: with a selection, the selected part is removed first,
            // because typing replaces it.
            const QString atual = m_edtValor->selectedText().isEmpty()
                                      ? m_edtValor->text()
                                      : QString(m_edtValor->text()).remove(m_edtValor->selectionStart(),
                                                                           m_edtValor->selectedText().size());
            const QChar c = cartao::teclaValor(atual, t.at(0));
            // A null character from teclaValor means the key is refused; swallowing the event
            // drops it.
            if (c.isNull())
                return true;
            // A different character (such as "," for ".") is inserted directly and the original
            // key is swallowed; the same character falls through to normal handling.
            if (c != t.at(0)) {
                m_edtValor->insert(QString(c));
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Hover look: bold, underlined, blue, with a pointing hand; leaving restores the application's
// text colour and the default cursor.
void CardPage::linkVisual(QLabel *label, bool sobre)
{
    QFont f = label->font();
    f.setBold(sobre);
    f.setUnderline(sobre);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, sobre ? QColor(Qt::blue) : QApplication::palette().color(QPalette::WindowText));
    label->setPalette(p);
    if (sobre)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
}

// ---- fields

void CardPage::status(const QString &texto)
{
    // The host may have no status label or memo, so both writers check first.
    if (m_host.lblStatus())
        m_host.lblStatus()->setText(texto);
}

void CardPage::memo(const QString &linha)
{
    if (m_host.memRetorno())
        m_host.memRetorno()->appendPlainText(linha);
}

void CardPage::EdtNrCartaoEnter() { status(QStringLiteral("Informe o nº do Cartão ou passe-o pela Leitora")); }

// The text is written back only when completaCartao changed it.
void CardPage::EdtNrCartaoExit()
{
    QLineEdit *e = edtNrCartao();
    const QString novo = cartao::completaCartao(e->text());
    if (novo != e->text())
        e->setText(novo);
    // Only on "&Autorizar" with a positive card number: network colours apply and the installment
    // setting is reread from StationSettings into MainState.
    if (m_host.activeCardPage() == PageId::Autorizar && cartao::numeroPositivo(novo)) {
        aplicaCoresRede();
        const bool parcelar = StationSettings().parcelar();
        estado().installmentsEnabled = parcelar;
        m_edtQtdParc->setEnabled(parcelar);
        m_lblParc->setEnabled(parcelar);
        if (!parcelar)
            m_edtQtdParc->setText(QStringLiteral("1"));
    }
}

void CardPage::EdtNrCartaoKeyEnter()
{
    // On "&Saldo" Enter validates at once; on "&Autorizar" it normalizes the card and moves on; on
    // "&Extornar" it does nothing.
    const PageId p = m_host.activeCardPage();
    if (p == PageId::Saldo) {
        if (m_host.validarButton()->isEnabled())
            BtnValidarClick(p);
    } else if (p == PageId::Autorizar) {
        EdtNrCartaoExit();
        // As Tab would: the field's text is selected, so typing "2" replaces the "1".
        if (m_edtQtdParc->isEnabled())
            m_edtQtdParc->setFocus(Qt::TabFocusReason);
        else
            m_edtValor->setFocus(Qt::TabFocusReason);
    }
}

void CardPage::EdtValorEnter() { status(QStringLiteral("Informe o Valor da Compra")); }

void CardPage::EdtValorExit()
{
    const QString novo = cartao::completaValor(m_edtValor->text());
    if (novo != m_edtValor->text())
        m_edtValor->setText(novo);
}

void CardPage::EdtValorKeyEnter()
{
    const PageId p = m_host.activeCardPage();
    // With both fields empty outside "&Extornar", Enter reprints the last authorization if
    // "&Imprimir" is enabled; otherwise it validates the active page.
    if (edtNrCartao()->text().trimmed().isEmpty() && m_edtValor->text().trimmed().isEmpty()
        && p != PageId::Extorno) {
        if (m_btnImprimir->isEnabled())
            BtnImprimirClick();
        return;
    }
    if (m_host.validarButton()->isEnabled())
        BtnValidarClick(p);
}

void CardPage::EdtAutorizEnter() { status(QStringLiteral("Informe o Número da Autorização")); }

void CardPage::EdtAutorizExit()
{
    const QString novo = cartao::completaAutorizacao(m_edtAutoriz->text());
    if (novo != m_edtAutoriz->text())
        m_edtAutoriz->setText(novo);
}

void CardPage::aplicaCoresRede()
{
    m_host.aplicaCores(true);
    wc().corAguarde = QColor(0, 91, 0);
}

bool CardPage::semPrompt(PageId pagina) const
{
    // Segments 10, 11 and 12 skip the password prompt, except for balance queries.
    const int seg = estado().segmentCode;
    return (seg == 10 || seg == 11 || seg == 12) && pagina != PageId::Saldo;
}

// Shows the error on the status line, in a dialog and in the memo, then returns the focus to the
// field to correct.
void CardPage::erroValidacao(const QString &texto, const QString &linhaMemo, QWidget *foco)
{
    status(texto);
    erro(texto);
    memo(linhaMemo);
    foco->setFocus();
}

// Turns the inputs on or off around a request; the amount stays read-only whenever MainState says
// so, even when enabling.
void CardPage::habilita(bool sim)
{
    m_host.validarButton()->setEnabled(sim);
    if (m_host.fecharButton())
        m_host.fecharButton()->setEnabled(sim);
    m_btnImprimir->setEnabled(sim && !m_ultAutoriz.isEmpty());
    edtNrCartao()->setReadOnly(!sim);
    m_edtValor->setReadOnly(!sim || (estado().saleValueReadOnly));
    m_edtAutoriz->setReadOnly(!sim);
}

// ---- "&Validar"

void CardPage::BtnValidarClick(PageId pagina)
{
    Twc &w = wc();
    if (w.cnpjEstac.isEmpty())
        w.cnpjEstac = estado().stationCnpj;
    // The focus leaves the fields: their exit rules apply.
    if (QWidget *f = QApplication::focusWidget();
        f == edtNrCartao() || f == m_edtValor || f == m_edtAutoriz)
        m_host.validarButton()->setFocus();
    EdtNrCartaoExit();
    EdtValorExit();
    EdtAutorizExit();
    // Scroll bars stay off during the request; the scope guard restores them on every return path
    // below, the early returns included.
    QPlainTextEdit *mem = m_host.memRetorno();
    mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto barras = qScopeGuard([mem] {
        mem->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    });
    // A disabled button, or a request still running (the processEvents calls can re-enter), stops
    // here after normalization.
    if (!m_host.validarButton()->isEnabled() || m_emRequisicao)
        return;

    mem->clear();
    edtNrCartao()->setText(funcao::SoNumero(edtNrCartao()->text()));
    // "SS" means no password was asked: it becomes an empty password further down. An empty value
    // from the prompt instead stops the validation and returns the focus to the card.
    QString senha = QStringLiteral("SS");
    if (pagina != PageId::Extorno) {
        if (edtNrCartao()->text().trimmed().isEmpty()) {
            erroValidacao(QStringLiteral("Cartão Inválido!!!"), QStringLiteral("Erro na Validação do Cartão..."),
                          edtNrCartao());
            return;
        }
        aplicaCoresRede();
        if (pagina == PageId::Autorizar) {
            // The amount is normalized by FmtNr and must parse to more than zero; "0,00" or
            // unparsable text is rejected.
            const std::optional<Money> v = Money::parse(funcao::FmtNr(m_edtValor->text().trimmed()));
            if (!v || !(*v > Money())) {
                erroValidacao(QStringLiteral("Valor Inválido!!!"), QStringLiteral("Erro na Validação do Valor..."),
                              m_edtValor);
                habilita(true);
                return;
            }
        }
        if (!semPrompt(pagina)) {
            // The hint is given for cards not in the local known list; consultaSaldo adds a card
            // there after a query made with a password.
            const bool dica = !diario::cartaoConhecido(m_host.dm(), edtNrCartao()->text());
            senha = w.getEnvUser(kSolicitePrompt, false, dica);
        }
    }
    if (senha.isEmpty()) {
        edtNrCartao()->setFocus();
        return;
    }
    if (senha == u"SS")
        senha.clear();

    // Cleared before the request so a failure cannot leave an older authorization to reprint.
    m_ultAutoriz.clear();
    m_emRequisicao = true;
    habilita(false);
    status(cartao::statusAguarde(m_host.tempoLimite()));
    // Lets the wait text paint before the blocking calls; m_emRequisicao blocks a second click
    // meanwhile.
    QApplication::processEvents();

    // A false result (the local store failed) leaves every control disabled until the application
    // restarts.
    bool reabilita = true;
    switch (pagina) {
    case PageId::Autorizar:
        reabilita = fluxoAutorizacao(senha);
        break;
    case PageId::Extorno:
        reabilita = fluxoExtorno();
        break;
    case PageId::Saldo:
        consultaSaldo(senha);
        break;
    }
    m_emRequisicao = false;
    if (!reabilita)
        return;
    habilita(true);
    if (pagina != PageId::Extorno)
        edtNrCartao()->setFocus();
    // After an authorization with a positive number the focus goes to "&Imprimir"; otherwise the
    // button is turned off.
    if (cartao::numeroPositivo(m_ultAutoriz) && m_btnImprimir->isEnabled())
        m_btnImprimir->setFocus();
    else
        m_btnImprimir->setEnabled(false);
}

bool CardPage::confereBase()
{
    // The table is kept open: it is read again only when it changed, or opened again
    // when its file is no longer the one at its path, so a lost folder still fails here.
    const bool ok = m_host.dm().CDSParamet.openFresh();
    // A failure tells the user to restart; callers then return false so the controls stay
    // disabled.
    if (!ok)
        erro(kErroBase);
    return ok;
}

bool CardPage::fluxoAutorizacao(const QString &senha)
{
    if (!confereBase())
        return false;
    // Segment 12 skips the confirmation and goes to the monthly debit; others ask yes/no, and "No"
    // returns true so the controls come back without sending.
    const int seg = estado().segmentCode;
    if (seg != 12) {
        const QString pergunta =
            cartao::perguntaConfirmacao(m_edtValor->text(), cartao::parcelasDe(m_edtQtdParc->text()));
        if (!Platform::dialogs().yesNo(kCaption, pergunta))
            return true;
    }
    // The server date is checked at most once per day before a sale.
    dataServidorDiaria();
    status(cartao::statusAguarde(m_host.tempoLimite()));
    QApplication::processEvents();
    if (seg == 12) {
        if (m_debitoMensal)
            m_debitoMensal(senha);
        else
            Platform::dialogs().message(
                kCaption,
                QStringLiteral("O débito mensal do Cartão Fidelidade ainda não está disponível nesta "
                               "versão do programa. Nenhuma venda foi enviada."),
                MsgIcon::Warning, MsgButton::Ok);
        return true;
    }
    efetuaVenda(senha, QStringLiteral("0"));
    return true;
}

void CardPage::dataServidorDiaria()
{
    MainState *st = &estado();
    const QDate hoje = Platform::clock().today();
    // Skips when already fetched and the local day still equals startDate.
    if (st->serverDateFetched && hoje == st->startDate)
        return;
    QApplication::processEvents();
    QString versao;
    const QDate servidor = wc().getDatWEB(versao);
    st->serverDateFetched = true;
    if (!servidor.isValid()) {
        // Date 0: it differs from today, so the next sale asks the server again.
        m_host.msgSemConexao(true);
        st->startDate = QDate();
        return;
    }
    // The server's day (also after a failed call had left date 0 there).
    st->startDate = servidor;
    if (servidor != hoje) {
        // The system clock is moved only for a server year of 2007 or later; it keeps the local
        // time of day with the server's date.
        if (servidor.year() >= 2007) {
            const QTime agora = Platform::clock().now().time();
            Platform::clock().setSystemClock(QDateTime(servidor, QTime(agora.hour(), agora.minute(), agora.second())));
        }
    }
    // A version reported by the server that is newer than the local one starts an update download.
    if (!versao.trimmed().isEmpty() && versaoMaisNova(versao, wc().versLocal))
        baixaAtualizacao(wc(), false, versao);
}

// ---- sending a sale

bool CardPage::efetuaVenda(const QString &senha, const QString &tipo)
{
    // Builds the sale request from the fields; fluxoAutorizacao passes tipo "0".
    TDM &dm = m_host.dm();
    PedidoVenda pedido;
    pedido.cartao = edtNrCartao()->text();
    // Unparsable text becomes a zero amount; BtnValidarClick has already rejected non-positive
    // values.
    pedido.valor = Money::parse(funcao::FmtNr(m_edtValor->text().trimmed())).value_or(Money());
    pedido.parcelas = cartao::parcelasDe(m_edtQtdParc->text());
    pedido.senha = senha;
    pedido.tipo = tipo;
    pedido.quando = Platform::clock().now();
    const DesfechoVenda d = zx::efetuaVenda(dm, wc(), pedido);

    using Tipo = DesfechoVenda::Tipo;
    m_ultAutoriz = d.autorizacao;
    // A duplicate keeps no authorization number, so "&Imprimir" stays off.
    if (d.tipo == Tipo::Duplicada)
        m_ultAutoriz.clear();
    if (!d.memo.isEmpty())
        memo(d.memo.join(QLatin1Char('\n')));
    const bool autorizada = d.tipo == Tipo::Autorizada;
    // Fields are cleared only when the sale was authorized and also saved locally; in integration
    // mode the receipt goes to integrationPath.
    if (autorizada && !d.erroLocal) {
        edtNrCartao()->clear();
        m_edtValor->clear();
        if (estado().integrationMode)
            imprimeAutorizacao(m_ultAutoriz, d.recibo, false, estado().integrationPath);
    }
    if (d.tipo == Tipo::Recusada)
        Platform::dialogs().message(kCaption, d.mensagem + QLatin1Char('!'), MsgIcon::Warning, MsgButton::Ok);
    // The web side accepted the sale but the local write failed: the user is warned not to charge
    // twice.
    if (d.erroLocal) {
        status(kErroGravar);
        erro(kErroGravar);
        memo(QStringLiteral("MUITA ATENÇÃO!!!"));
        memo(QStringLiteral("A venda foi concretizada na WEB, porém houve um erro ao tentar gravar "
                            "localmente. Muito cuidado para não duplicar a venda do cliente."));
    }
    MainState &st = estado();
    if (!autorizada && st.integrationMode)
        m_host.gravaIntegracao(QStringLiteral("2 NAO AUTORIZADA"));
    // '1' means authorized and '2' means not; in integration mode the window closes on a later
    // event-loop pass, after this call returns.
    st.integrationResult = autorizada ? QLatin1Char('1') : QLatin1Char('2');
    if (st.integrationMode)
        QTimer::singleShot(0, m_host.frameWindow(), &QWidget::close);
    return autorizada;
}

// ---- reversal

bool CardPage::extornaVenda(const TParamVend &venda, bool marcaSempre, QString &retorno,
                            const QString &usuario, bool mostraDialogos)
{
    // retorno stays empty unless the server sent a non-blank MENSA_RETOR.
    retorno.clear();
    // The start-up check runs before the window hands the service client its values.
    if (wc().cnpjEstac.isEmpty())
        wc().cnpjEstac = estado().stationCnpj;
    const QString user = usuario.isEmpty() ? kSistema : usuario;
    // With neither a card nor an authorization number there is nothing to identify, so the
    // reversal is reported as not found.
    if (venda.cartao.trimmed().isEmpty() && venda.autorizacao.trimmed().isEmpty()) {
        status(kNaoEncontrada);
        if (mostraDialogos)
            erro(kNaoEncontrada);
        memo(kInexistente);
        return false;
    }
    QString resposta;
    // getExtorno's result says whether the request was sent; the reply is parsed into a record to
    // read MENSA_RETOR.
    const bool enviada = getExtorno(wc(), wc().getIDWebMD5(), user, resposta, venda.autorizacao, venda);
    const std::optional<protocol::TRegist> reg = registroDaResposta(resposta);
    const QString msg = reg ? protocol::vlrRegByName(*reg, QStringLiteral("MENSA_RETOR")) : QString();
    // "Mark always" holds only for a request that reached the server (whatever it
    // answered, even nothing readable): a sale is never marked reversed here while the
    // server may still count it.
    const bool sucesso = msg.contains(QLatin1String("SUCESSO"), Qt::CaseInsensitive);
    bool marcada = false;
    // Marking needs a card in the row and either a reply containing "SUCESSO", or marcaSempre with
    // the request sent; a request that was never sent marks nothing.
    if (!venda.cartao.trimmed().isEmpty() && (sucesso || (marcaSempre && enviada))) {
        QString erroLocal;
        bool achou = false;
        marcada = diario::marcaCancelada(m_host.dm(), venda, &achou, &erroLocal);
        // Only a row that was found but could not be written raises the warning; a row not found
        // stays silent.
        if (achou && !marcada) {
            status(kErroGravar);
            if (mostraDialogos)
                erro(kErroGravar);
            memo(QStringLiteral("MUITA ATENÇÃO!!!"));
            memo(QStringLiteral("A venda foi cancelada na WEB, porém houve um erro ao tentar gravar "
                                "localmente. Muito cuidado para não duplicar a venda do cliente."));
        }
    }
    if (!msg.trimmed().isEmpty())
        retorno = msg;
    // The result says whether the local row was marked, not whether the server reversed the sale.
    return marcada;
}

bool CardPage::fluxoExtorno()
{
    QString usuario;
    // Failed web-user validation returns the focus to the number field; it returns true so the
    // controls come back.
    if (!wc().valUserWeb(usuario)) {
        m_edtAutoriz->setFocus();
        return true;
    }
    // As on "&Autorizar": without the local store the buttons stay off until a restart.
    if (!confereBase())
        return false;
    const QString numero = m_edtAutoriz->text().trimmed();
    // Starts with only the typed number; a journal match fills in card, date, value and situation.
    TParamVend venda{numero, {}, {}, {}, {}};
    // The journal must be readable: a lookup that fails is not "not found", and
    // reversing then would leave the local row unmarked without a word.
    DbfTable &journal = m_host.dm().CDSVenda;
    journal.close();
    const bool journalOk = journal.open();
    journal.close();
    if (!journalOk) {
        erro(kFalhaExtorno);
        return true;
    }
    if (!numero.isEmpty())
        if (const std::optional<TParamVend> v = diario::porAutorizacao(m_host.dm(), numero))
            venda = {numero, v->cartao, v->data, v->valor, v->situacao};
    // Reached only when no number was typed, since the lookup needs one.
    if (venda.cartao.trimmed().isEmpty() && numero.isEmpty()) {
        status(kNaoEncontrada);
        erro(kNaoEncontrada);
        memo(kInexistente);
        return true;
    }
    QString resposta;
    // With marcaSempre false only a "SUCESSO" reply marks the local row; the field is cleared only
    // when the server answered something.
    extornaVenda(venda, false, resposta, usuario, true);
    if (!resposta.trimmed().isEmpty()) {
        memo(QStringLiteral("Mensagem de Retorno: ") + resposta);
        m_edtAutoriz->clear();
    }
    return true;
}

void CardPage::verifSolicPend()
{
    // The current status text is saved here and put back at the end.
    const QString antes = m_host.lblStatus() ? m_host.lblStatus()->text() : QString();
    status(QStringLiteral("AGUARDE!!! Verificando as Solicitações Pendentes..."));
    QApplication::processEvents();
    const QList<diario::VendaPendente> lista = diario::pendentes(m_host.dm());
    // Goes on only when the first pending row has a card and the user agrees to correct now.
    if (!lista.isEmpty() && !lista.first().venda.cartao.trimmed().isEmpty()
        && Platform::dialogs().yesNo(kCaption, QStringLiteral("Foram localizadas autorizações abortadas antes do "
                                                              "fechamento.\rGostaria de fazer uma correção agora?"))) {
        // In the status panel's colour (blue when closing from the loyalty page).
        mostraAguarde(QStringLiteral("AGUARDE!!! Corrigindo as autorizações..."), wc().corAguarde);
        for (const diario::VendaPendente &p : lista) {
            // Still pending (the walk is over the rows pending at the start) and not
            // being sent right now by some station.
            const std::optional<TParamVend> atual = diario::venda(m_host.dm(), p.solicitacao);
            if (!atual || !diario::esta(*atual, diario::Situacao::Pendente) || diario::emVoo(m_host.dm(), *atual))
                continue;
            // Reversing by card, date and amount would cancel the authorized sale that
            // proves this one never reached the server: settle it here instead.
            if (diario::temAutorizadaIgual(m_host.dm(), *atual)) {
                if (diario::situacao(m_host.dm(), p.solicitacao, diario::Situacao::Cancelada))
                    memo(QStringLiteral("Solicitação pendente do cartão %1 de %2 no valor de %3 não foi "
                                        "autorizada (há venda autorizada igual): cancelada só localmente.")
                             .arg(atual->cartao.trimmed(), atual->data.trimmed(), atual->valor.trimmed()));
                continue;
            }
            QString resposta;
            // marcaSempre is true here: once the request reached the server, the row is marked
            // cancelled locally even without "SUCESSO".
            extornaVenda(*atual, true, resposta, kSistema, false);
        }
        fechaAguarde();
    }
    status(antes);
}

// ---- balance and card data

void CardPage::consultaSaldo(const QString &senha)
{
    const QString cartaoTexto = edtNrCartao()->text();
    QString resposta;
    getSaldo(wc(), wc().getIDWebMD5(), senha, resposta, false, cartaoTexto);
    // An unreadable reply shows the no-connection message and clears the card.
    const std::optional<protocol::TRegist> reg = registroDaResposta(resposta);
    if (!reg) {
        m_host.msgSemConexao(true);
        edtNrCartao()->clear();
        return;
    }
    // The address without its scheme: a line break never splits it after "https://".
    for (const QString &l : cartao::linhasSaldo(*reg, cartaoTexto, QUrl(web::kSite).host()))
        memo(l);
    // An active balance remembers the card for the Alt+T link; a card checked with a password is
    // added to the known list, so the next sale gives no hint.
    if (cartao::saldoAtivo(*reg)) {
        m_ultCartao = cartaoTexto;
        m_lblUtilAut->show();
        m_lblConsDadCart->hide();
        if (!senha.isEmpty())
            diario::adicionaCartaoConhecido(m_host.dm(), cartaoTexto);
    }
    StationSettings s;
    // Parameters carried by the reply are applied to MainState and the station settings.
    if (!aplicaParamResposta(*reg, estado(), s))
        erro(QStringLiteral("Erro ao tentar ajustar informações locais!!!"));
    edtNrCartao()->clear();
}

void CardPage::lblUtilAutClick()
{
    // Switches to "&Autorizar", fills in the last queried card and injects a Return after focusing
    // the card field, so its Enter handling moves on to the next field.
    m_host.activatePage(PageId::Autorizar);
    edtNrCartao()->setText(m_ultCartao);
    edtNrCartao()->setFocus();
    Platform::keys().injectKey(Qt::Key_Return, QStringLiteral("\r"), false);
}

void CardPage::LblConsDadCartClick()
{
    // The card's exit rule runs before the query, so the normalized number is sent; no row leaves
    // the memo and m_ultCartao unchanged.
    if (QWidget *f = QApplication::focusWidget(); f == edtNrCartao())
        m_host.validarButton()->setFocus();
    EdtNrCartaoExit();
    const QString cartaoTexto = edtNrCartao()->text();
    const std::optional<protocol::TRegist> row =
        wc().getRegUnicoXML(wc().getIDWeb(), cartao::sqlConsultaCartao(cartaoTexto));
    if (!row)
        return;
    m_ultCartao = cartaoTexto;
    m_host.memRetorno()->clear();
    for (const QString &l : cartao::linhasConsulta(*row))
        memo(l);
    // Scrolls back to the top so the first lines of the card data are visible.
    m_host.memRetorno()->moveCursor(QTextCursor::Start);
    m_host.memRetorno()->verticalScrollBar()->setValue(0);
}

// ---- receipt and close

void CardPage::BtnImprimirClick()
{
    // Checked again because the Enter handlers call this directly.
    if (!m_btnImprimir->isEnabled())
        return;
    const QString numero = m_ultAutoriz;
    // The receipt is built from the journal row of the last authorization; the button is then off
    // until habilita runs again.
    const std::optional<ReceiptSale> venda = diario::vendaParaRecibo(m_host.dm(), numero);
    const QString arquivo = estado().integrationMode ? estado().integrationPath : QString();
    imprimeAutorizacao(numero, venda, false, arquivo);
    m_btnImprimir->setEnabled(false);
    edtNrCartao()->setFocus();
}

void CardPage::BtnFecharClick()
{
    // Closing goes through the host's frame window.
    m_host.frameWindow()->close();
}

} // namespace zx
