/*
 * Builds and drives the main window: a header panel and five nested PageControls whose pages start
 * as empty widgets. The pages are filled later through setPageContent(), addNestedPage() and the
 * card bar. Content can be deferred with buildOnFirstShow(); preparePage() runs a waiting builder
 * when its page, or a page holding it, is about to show. setVisible() runs the start-up sequence
 * once, before the first showing. Changes on the outer and utilities controls are refused until
 * the station has a CNPJ, and outer changes recolour the panels and hand service data on through
 * the hooks.
 */
#include "shell/TFrmPrincipal.h"

#include "shell/PageComposition.h"
#include "shell/PageControl.h"
#include "shell/Versao.h"
#include "pagekit/WebAddresses.h"

#include "config/ConfigPage.h"
#include "config/ConfigPageHooks.h"
#include "config/StationHttpClient.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"
#include "service/Twc.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace zx {

namespace {
// The header image: clicking it opens the network's web site (its hint).
class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Set by the owner; a release with no handler set does nothing.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Fires only for a left-button release inside the label, so dragging off the label before
        // releasing cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked)
            clicked();
        QLabel::mouseReleaseEvent(e);
    }
};

void paintPanel(QFrame *panel, const QColor &colour)
{
    if (!panel)
        return;
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(p);
    // Without auto-fill the frame would not paint its Window colour.
    panel->setAutoFillBackground(true);
}
} // namespace

TFrmPrincipal::Composer TFrmPrincipal::defaultComposer()
{
    return composePages;
}

TFrmPrincipal::TFrmPrincipal(
    TDM &dm, const QStringList &arguments, QWidget *parent, const Composer &compose)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_args(arguments)
{
    // FormCreate: nothing but the integration flag happens before the first showing.
    m_state.integrationMode = false;
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(tituloJanela());
    m_http = new StationHttpClient(this);
    m_keys = new KeyRouter(this);
    // The window and its empty pages exist before the composer runs, because pages place
    // themselves into them. A null composer leaves every page empty.
    buildWindow();
    if (compose)
        compose(*this);
    registraTeclas();
    m_keys->attach(this);
}

TFrmPrincipal::~TFrmPrincipal()
{
    // The page may not outlive its hooks.
    if (m_config)
        m_config->setHooks(nullptr);
    // The focus leaves while the frame is whole: a page answers focus changes by
    // asking the frame, which it cannot do once the frame's members are gone.
    hide();
    // Cleared only after hide(), so focus changes caused by hiding still reach a live key router.
    delete m_keys;
    m_keys = nullptr;
}

Twc &TFrmPrincipal::wc()
{
    return Twc::instance();
}

int TFrmPrincipal::tempoLimite() const
{
    // The read timeout is in milliseconds and is truncated to whole seconds: 30000 gives 30, and
    // 1500 gives 1.
    return m_http->readTimeout() / 1000;
}

void TFrmPrincipal::setConfigHooks(std::unique_ptr<ConfigPageHooks> hooks)
{
    // The page gets the raw pointer before the window takes ownership. The destructor clears it
    // from the page first, so the page never holds a freed hooks object.
    m_config->setHooks(hooks.get());
    m_configHooks = std::move(hooks);
}

QString TFrmPrincipal::tituloJanela()
{
    return QStringLiteral("ZENTrix (Versão: ") + versaoSistema() + QLatin1Char(')');
}

QWidget *TFrmPrincipal::newPage(Page p, const char *objectName, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(objectName));
    w->setWindowTitle(caption);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(6, 6, 6, 6);
    m_pages[p] = w;
    // Content that does not grow sits at the top of its page.
    auto *spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    // Each page ends with an expanding spacer. setPageContent() inserts above it, so fixed-height
    // content stays at the top until growing content removes the spacer.
    l->addItem(spacer);
    m_pageLayouts[p] = l;
    m_pageSpacers[p] = spacer;
    return w;
}

void TFrmPrincipal::buildWindow()
{
    auto *central = new QWidget;
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);

    // Header panel with the network's mark and the support line.
    m_panel2 = new QFrame;
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    auto *h = new QHBoxLayout(m_panel2);
    h->setContentsMargins(10, 6, 10, 6);
    auto *image2 = new ClickableLabel;
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setText(QStringLiteral("ZENTrix"));
    QFont f = image2->font();
    f.setBold(true);
    f.setPixelSize(26);
    image2->setFont(f);
    image2->setToolTip(web::kSite);
    image2->setCursor(Qt::PointingHandCursor);
    image2->clicked = [this] { Image2Click(); };
    h->addWidget(image2);
    h->addStretch();
    m_lblSuporte = new QLabel(QStringLiteral("Suporte ZENTrix: ") + web::kSite);
    m_lblSuporte->setObjectName(QStringLiteral("lblSuporte"));
    h->addWidget(m_lblSuporte);
    v->addWidget(m_panel2);

    // Slot 0 of m_pc is unused; the controls are numbered 1 to 5 to match their object names, and
    // pageControl() returns null for other numbers.
    for (int i = 1; i <= 5; ++i) {
        m_pc[i] = new PageControl;
        m_pc[i]->setObjectName(QStringLiteral("PageControl%1").arg(i));
    }
    PageControl *pc1 = m_pc[1];

    pc1->addTab(buildCardTab(), QStringLiteral("&Cartão"));

    QWidget *fid
        = newPage(Page::CartFidelid, "TabCartFidelid", QStringLiteral("Ad&m. Cartão Fidelidade"));
    // Control 5 fills the loyalty page and control 3 the utilities page. The pages of control 3
    // are added next, and those of control 5 come through addNestedPage().
    setPageContent(Page::CartFidelid, m_pc[5]);
    pc1->addTab(fid, fid->windowTitle());

    QWidget *util = newPage(Page::Utilit, "TabUtilit", QStringLiteral("&Utilitários"));
    setPageContent(Page::Utilit, m_pc[3]);
    for (auto [p, name, caption] :
        { std::tuple { Page::Config, "tabConfig", QStringLiteral("C&onfigurações") },
            std::tuple { Page::Relatorio, "TabRelatorio", QStringLiteral("Im&pressões") },
            std::tuple {
                Page::CancCart, "TabCancCart", QStringLiteral("C&ancelamento de Cartão") } }) {
        QWidget *w = newPage(p, name, caption);
        m_pc[3]->addTab(w, caption);
    }
    pc1->addTab(util, util->windowTitle());
    // Its fields wait for the page's first showing: the window starts on the card pages.
    m_config = new ConfigPage(m_dm, m_state, nullptr, ConfigPage::Fields::WhenNeeded);
    m_config->setHttpClient(m_http);
    setPageContent(Page::Config, m_config);
    buildOnFirstShow(Page::Config, [this] { m_config->ensureBuilt(); });

    QWidget *func = newPage(Page::Func, "tabFunc", QStringLiteral("&Funcionários da Instituição"));
    setPageContent(Page::Func, m_pc[4]);
    pc1->addTab(func, func->windowTitle());

    QWidget *manual
        = newPage(Page::AutManual, "tabAutManual", QStringLiteral("Autorização Manual"));
    pc1->addTab(manual, manual->windowTitle());

    v->addWidget(pc1, 1);
    setCentralWidget(central);
    resize(900, 640);

    // Page changes are refused while the station has no company.
    pc1->setChangingGuard([this] { return PageControl1Changing(); });
    m_pc[3]->setChangingGuard([this] { return PageControl1Changing(); });
    // Only controls 1 to 3 report finished changes. Every control announces a coming page, and
    // that announcement is how deferred pages get built.
    connect(pc1, &PageControl::pageChanged, this, &TFrmPrincipal::PageControl1Change);
    connect(m_pc[2], &PageControl::pageChanged, this, &TFrmPrincipal::PageControl2Change);
    connect(m_pc[3], &PageControl::pageChanged, this, &TFrmPrincipal::PageControl3Change);
    for (int i = 1; i <= 5; ++i)
        connect(m_pc[i], &PageControl::pageAboutToShow, this, &TFrmPrincipal::preparePage);

    aplicaCores(true);
    // Places the card bar on the authorisation page before any change has happened.
    PageControl2Change(page(Page::Autorizar));
}

QWidget *TFrmPrincipal::buildCardTab()
{
    QWidget *card = newPage(Page::Cartao, "tabCartao", QStringLiteral("&Cartão"));
    for (auto [p, name, caption] :
        { std::tuple { Page::Autorizar, "TabAutorizar", QStringLiteral("&Autorizar") },
            std::tuple { Page::Extorno, "TabExtorno", QStringLiteral("&Extornar") },
            std::tuple { Page::Saldo, "TabSaldo", QStringLiteral("&Saldo") } }) {
        QWidget *w = newPage(p, name, caption);
        m_pc[2]->addTab(w, caption);
    }
    // Control 2 goes in first, then the return panel and the status panel below it, in insertion
    // order above the spacer.
    setPageContent(Page::Cartao, m_pc[2]);

    m_memRetorno = new QPlainTextEdit;
    m_memRetorno->setObjectName(QStringLiteral("MemRetorno"));
    m_memRetorno->setReadOnly(true);
    // A running record, never edited: no undo history to keep per line.
    m_memRetorno->setUndoRedoEnabled(false);
    QPalette mp = m_memRetorno->palette();
    mp.setColor(QPalette::Base, Qt::black);
    mp.setColor(QPalette::Text, QColor(0, 255, 0));
    m_memRetorno->setPalette(mp);
    // The connection is kept so aplicaFonteRetorno() can drop it after its single font change.
    m_retornoRecebeTexto = connect(m_memRetorno->document(), &QTextDocument::contentsChanged,
        this, &TFrmPrincipal::aplicaFonteRetorno);
    m_memRetorno->setMinimumHeight(120);
    setPageContent(Page::Cartao, m_memRetorno);

    m_panel1 = new QFrame;
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QHBoxLayout(m_panel1);
    pl->setContentsMargins(8, 4, 8, 4);
    m_lblStatus = new QLabel;
    m_lblStatus->setObjectName(QStringLiteral("LblStatus"));
    QFont sf = m_lblStatus->font();
    sf.setBold(true);
    m_lblStatus->setFont(sf);
    pl->addWidget(m_lblStatus, 1);
    setPageContent(Page::Cartao, m_panel1);

    buildCardBar();
    return card;
}

void TFrmPrincipal::buildCardBar()
{
    m_cardBar = new QWidget;
    m_cardBar->setObjectName(QStringLiteral("PnlCartao"));
    m_cardBarLayout = new QHBoxLayout(m_cardBar);
    m_cardBarLayout->setContentsMargins(0, 0, 0, 0);
    m_lblNrCartao = new QLabel(QStringLiteral("Número do Cartão:"));
    m_lblNrCartao->setObjectName(QStringLiteral("lblNrCartao"));
    m_edtNrCartao = new QLineEdit;
    m_edtNrCartao->setObjectName(QStringLiteral("EdtNrCartao"));
    m_edtNrCartao->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), m_edtNrCartao));
    m_lblNrCartao->setBuddy(m_edtNrCartao);
    m_btnValidar = new QPushButton(QStringLiteral("&Validar"));
    m_btnValidar->setObjectName(QStringLiteral("BtnValidar"));
    m_btnValidar->setEnabled(false); // until the card pages give it something to do
    m_btnFechar = new QPushButton(QStringLiteral("&Fechar"));
    m_btnFechar->setObjectName(QStringLiteral("BtnFechar"));
    m_cardBarLayout->addWidget(m_lblNrCartao);
    m_cardBarLayout->addWidget(m_edtNrCartao, 1);
    m_cardBarLayout->addWidget(m_btnValidar);
    m_cardBarLayout->addWidget(m_btnFechar);
    // Takes the width the card field leaves where it is hidden ("&Extornar"), so the
    // buttons keep their size.
    m_cardBarLayout->addStretch(0);
    // The button stays disabled while no action is set, and the lambda checks as well, so a click
    // never calls an empty function.
    connect(m_btnValidar, &QPushButton::clicked, this, [this] {
        if (m_validar)
            m_validar(activeCardPage());
    });
    // BtnFecharClick
    connect(m_btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmPrincipal::setValidarAction(std::function<void(Page)> action)
{
    m_validar = std::move(action);
    // Passing an empty action disables the button again.
    m_btnValidar->setEnabled(bool(m_validar));
}

void TFrmPrincipal::addCardBarButton(Page cardPage, QPushButton *button)
{
    m_cardBarButtons.insert({ cardPage, button });
    // Added buttons sit just before Fechar, in the order they are added. The card-page handler is
    // re-run so the new button shows only on its own card page.
    m_cardBarLayout->insertWidget(m_cardBarLayout->indexOf(m_btnFechar), button);
    PageControl2Change(m_pc[2]->currentWidget());
}

QWidget *TFrmPrincipal::page(Page p) const
{
    const auto it = m_pages.find(p);
    return it == m_pages.end() ? nullptr : it->second;
}

PageControl *TFrmPrincipal::pageControl(int number) const
{
    // Numbers outside 1 to 5 give null.
    return number >= 1 && number <= 5 ? m_pc[number] : nullptr;
}

void TFrmPrincipal::buildOnFirstShow(Page p, std::function<void()> build)
{
    // A second builder for a page replaces the first if that one has not yet run.
    m_pageBuilders[p] = std::move(build);
    // Already on screen (or current in a window about to show): no later showing to wait for.
    if (m_showStarted)
        preparePage(m_pc[1]->currentWidget());
}

void TFrmPrincipal::ensurePageBuilt(Page p)
{
    const auto it = m_pageBuilders.find(p);
    if (it == m_pageBuilders.end())
        return;
    // Out of the table first: what the page does while it is built may show it again.
    const std::function<void()> build = std::move(it->second);
    m_pageBuilders.erase(it);
    // Runs once per page; later calls find no entry and return.
    build();
}

void TFrmPrincipal::preparePage(QWidget *w)
{
    // Returns at once when no builder waits, so page changes cost nothing once every deferred page
    // is built.
    if (!w || m_pageBuilders.empty())
        return;
    for (const auto &[p, pageWidget] : m_pages) {
        if (pageWidget == w) {
            ensurePageBuilt(p);
            break;
        }
    }
    // Also prepares the current page of each nested control the page holds. For example, when the
    // utilities page shows with the reports page current in control 3, the reports page is built
    // too.
    for (int i = 2; i <= 5; ++i)
        if (w->isAncestorOf(m_pc[i]))
            preparePage(m_pc[i]->currentWidget());
}

void TFrmPrincipal::setPageContent(Page p, QWidget *content)
{
    QVBoxLayout *l = m_pageLayouts.at(p);
    QSpacerItem *&spacer = m_pageSpacers[p];
    // Content that expands vertically gets stretch 1 and removes the page's spacer for good; later
    // content is then appended at the end. Fixed-height content goes above the spacer with no
    // stretch.
    const bool grows = QWidgetItem(content).expandingDirections() & Qt::Vertical;
    l->insertWidget(spacer ? l->indexOf(spacer) : l->count(), content, grows ? 1 : 0);
    if (grows && spacer) {
        l->removeItem(spacer);
        delete spacer;
        spacer = nullptr;
    }
}

void TFrmPrincipal::addNestedPage(Page parent, QWidget *nested, const QString &caption)
{
    // Only the employees and loyalty pages hold nested controls. Any other parent asserts in debug
    // builds and is ignored otherwise.
    PageControl *pc = parent == Page::Func ? m_pc[4]
        : parent == Page::CartFidelid      ? m_pc[5]
                                           : nullptr;
    Q_ASSERT(pc);
    if (pc)
        pc->addTab(nested, caption);
}

void TFrmPrincipal::activatePage(Page p)
{
    QWidget *w = page(p);
    // A card sub-page first activates the card page on control 1, and a utilities sub-page the
    // utilities page, so the inner page ends up on screen. setActivePage() skips the guard at both
    // levels.
    switch (p) {
    case Page::Autorizar:
    case Page::Extorno:
    case Page::Saldo:
        m_pc[1]->setActivePage(page(Page::Cartao));
        m_pc[2]->setActivePage(w);
        break;
    case Page::Config:
    case Page::Relatorio:
    case Page::CancCart:
        m_pc[1]->setActivePage(page(Page::Utilit));
        m_pc[3]->setActivePage(w);
        break;
    default:
        m_pc[1]->setActivePage(w);
        break;
    }
}

bool TFrmPrincipal::isPageVisible(Page p) const
{
    QWidget *w = page(p);
    // Only controls 1 to 3 are searched, so pages nested in controls 4 and 5, and unknown pages,
    // report false.
    for (int i = 1; i <= 3; ++i)
        if (m_pc[i]->indexOf(w) >= 0)
            return m_pc[i]->isPageVisible(w);
    return false;
}

TFrmPrincipal::Page TFrmPrincipal::activeCardPage() const
{
    QWidget *w = m_pc[2]->currentWidget();
    if (w == page(Page::Extorno))
        return Page::Extorno;
    if (w == page(Page::Saldo))
        return Page::Saldo;
    // Anything else, including no current page, counts as Autorizar.
    return Page::Autorizar;
}

void TFrmPrincipal::aplicaCores(bool ordinary)
{
    // True chooses the network colour and false the loyalty colour. The same colour reaches the
    // service as its waiting colour through the hand-over.
    m_statusColour = ordinary ? kCorRede : kCorFidelidade;
    paintPanel(m_panel1, m_statusColour);
    paintPanel(m_panel2, m_statusColour);
    QPalette p = m_lblSuporte->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_lblSuporte->setPalette(p);
    m_service.corAguarde = m_statusColour;
    m_hooks.handOver(m_service);
}

// ---- page handlers

bool TFrmPrincipal::PageControl1Changing() const
{
    // A station that never saved its configuration stays on the configuration page.
    return !m_state.stationCnpj.trimmed().isEmpty();
}

void TFrmPrincipal::PageControl1Change(QWidget *p)
{
    // The station CNPJ is handed to the service the first time it is known; a later change of CNPJ
    // is not passed on here.
    if (m_service.cnpjEstac.isEmpty() && !m_state.stationCnpj.isEmpty()) {
        m_service.cnpjEstac = m_state.stationCnpj;
        m_hooks.handOver(m_service);
    }
    // Every outer page except the loyalty one restores the network colours.
    aplicaCores(p != page(Page::CartFidelid));
    if (p == page(Page::Utilit))
        TabUtilitShow();
    else if (p == page(Page::Cartao))
        tabCartaoShow();
    m_state.notifyChanged();
}

void TFrmPrincipal::PageControl2Change(QWidget *p)
{
    if (!p)
        return;
    const bool extorno = p == page(Page::Extorno);
    // The single card bar is moved to the top of the current card page each time; the page is
    // taken from control 2's current widget rather than from p.
    QVBoxLayout *l = m_pageLayouts.at(activeCardPage());
    l->insertWidget(0, m_cardBar);
    m_cardBar->show();
    // Extornar hides the card-number label and field, and the stretch keeps the buttons the same
    // size.
    m_lblNrCartao->setVisible(!extorno);
    m_edtNrCartao->setVisible(!extorno);
    for (auto &[owner, button] : m_cardBarButtons)
        button->setVisible(owner == activeCardPage());
    if (!extorno)
        m_edtNrCartao->setFocus();
}

void TFrmPrincipal::PageControl3Change(QWidget *p)
{
    if (p == page(Page::Config))
        tabConfigShow();
}

void TFrmPrincipal::TabUtilitShow()
{
    // Merchant stations open the utilities on their reports.
    if (isPageVisible(Page::Cartao) && isPageVisible(Page::Relatorio))
        m_pc[3]->setActivePage(page(Page::Relatorio));
    else if (m_pc[3]->currentWidget() == page(Page::Config))
        tabConfigShow();
}

void TFrmPrincipal::tabCartaoShow()
{
    // isVisibleTo(this) judges against the window, so focus is set only where the field is not
    // hidden, as it is on Extornar.
    if (m_edtNrCartao->isVisibleTo(this))
        m_edtNrCartao->setFocus();
}

void TFrmPrincipal::tabConfigShow()
{
    carregaPaginaConfig();
}

void TFrmPrincipal::carregaPaginaConfig()
{
    m_config->carregaConfig();
}

void TFrmPrincipal::Image2Click()
{
    Platform::desktop().openUrl(web::kSite);
}

void TFrmPrincipal::aplicaFonteRetorno()
{
    // Runs once: the flag is cleared and the connection dropped, so later text changes and paints
    // leave the font alone.
    if (!m_fonteRetornoPendente)
        return;
    m_fonteRetornoPendente = false;
    disconnect(m_retornoRecebeTexto);
    QFont mf(QStringLiteral("Courier New"));
    mf.setStyleHint(QFont::Monospace);
    mf.setBold(true);
    m_memRetorno->setFont(mf);
}

bool TFrmPrincipal::event(QEvent *e)
{
    // The return panel's font follows the first painting (see aplicaFonteRetorno).
    if (e->type() == QEvent::Paint && m_fonteRetornoPendente)
        QTimer::singleShot(0, this, &TFrmPrincipal::aplicaFonteRetorno);
    return QMainWindow::event(e);
}

void TFrmPrincipal::setVisible(bool visible)
{
    // The start-up sequence runs once, before the window first appears: its dialogs
    // come up on their own, and a start that ends early never shows the window.
    if (visible && !m_showStarted) {
        m_showStarted = true;
        FormShow();
        if (m_closed)
            return;
        // The pages on screen at the first showing.
        preparePage(m_pc[1]->currentWidget());
    }
    QMainWindow::setVisible(visible);
}

} // namespace zx
