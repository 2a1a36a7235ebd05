/*
 * Builds a widget tree shaped like the station's main window for page tests: an outer tab widget
 * with one tab per page id, the card tab holding the card-number bar and a nested tab widget for
 * the three card pages, then the reply memo and status label. Pages are found by id in m_page,
 * which only the constructor fills; activatePage and activeCardPage work across the two tab
 * levels. Validar is enabled only while an action is set, and a click passes that action the card
 * page on top. What the frame would do for the pages is stored in public fields for tests to read.
 */
#include "FakePageHost.h"

#include "service/Twc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zxtest {

using zx::PageId;

FakePageHost::FakePageHost(zx::TDM &dm, zx::Twc *wc) : m_dm(dm), m_wc(wc)
{
    setObjectName(QStringLiteral("FakePageHost"));
    m_keys = new zx::KeyRouter(this);
    auto *l = new QVBoxLayout(this);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    l->addWidget(m_pages, 1);
    // Each page gets a vertical layout right away, which setPageContent and addNestedPage rely on,
    // and is registered in m_page under its id.
    const auto add = [this](PageId id, const char *name, QTabWidget *into) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(name));
        new QVBoxLayout(w);
        m_page[id] = w;
        into->addTab(w, QLatin1String(name));
        return w;
    };
    QWidget *cartao = add(PageId::Cartao, "tabCartao", m_pages);
    auto *bar = new QWidget;
    m_bar = new QHBoxLayout(bar);
    m_card = new QLineEdit;
    m_card->setObjectName(QStringLiteral("EdtNrCartao"));
    m_validar = new QPushButton(QStringLiteral("&Validar"));
    m_validar->setObjectName(QStringLiteral("BtnValidar"));
    m_validar->setEnabled(false);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"));
    m_fechar->setObjectName(QStringLiteral("BtnFechar"));
    m_bar->addWidget(m_card, 1);
    m_bar->addWidget(m_validar);
    m_bar->addWidget(m_fechar);
    cartao->layout()->addWidget(bar);
    m_cardPages = new QTabWidget;
    m_cardPages->setObjectName(QStringLiteral("PageControl2"));
    cartao->layout()->addWidget(m_cardPages);
    // These three go into the nested tab widget, so activatePage has to select the card tab before
    // them.
    add(PageId::Autorizar, "TabAutorizar", m_cardPages);
    add(PageId::Extorno, "TabExtorno", m_cardPages);
    add(PageId::Saldo, "TabSaldo", m_cardPages);
    add(PageId::CartFidelid, "TabCartFidelid", m_pages);
    add(PageId::Utilit, "TabUtilit", m_pages);
    add(PageId::Config, "tabConfig", m_pages);
    add(PageId::Relatorio, "TabRelatorio", m_pages);
    add(PageId::CancCart, "TabCancCart", m_pages);
    add(PageId::Func, "tabFunc", m_pages);
    add(PageId::AutManual, "tabAutManual", m_pages);
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("memRetorno"));
    m_memo->setUndoRedoEnabled(false);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));
    l->addWidget(m_memo);
    l->addWidget(m_status);
    // Validar calls whichever action was last set, with the card page that is on top at the moment
    // of the click.
    connect(m_validar, &QPushButton::clicked, this, [this] {
        if (m_validarAction)
            m_validarAction(activeCardPage());
    });
    connect(m_fechar, &QPushButton::clicked, this, &QWidget::close);
    m_keys->attach(this);
}

FakePageHost::~FakePageHost() = default;

zx::Twc &FakePageHost::wc()
{
    // With no client given at construction, the program's shared instance is used.
    return m_wc ? *m_wc : zx::Twc::instance();
}

QWidget *FakePageHost::page(PageId p) const
{
    // map::at throws std::out_of_range for an id the constructor did not add.
    return m_page.at(p);
}

void FakePageHost::setPageContent(PageId p, QWidget *content)
{
    page(p)->layout()->addWidget(content);
}

void FakePageHost::addNestedPage(PageId parent, QWidget *nested, const QString &caption)
{
    QWidget *host = page(parent);
    // Only a tab widget directly under the page counts: the first call creates it and later calls
    // add their tabs to it.
    auto *tabs = host->findChild<QTabWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (!tabs) {
        tabs = new QTabWidget;
        host->layout()->addWidget(tabs);
    }
    tabs->addTab(nested, caption);
}

void FakePageHost::activatePage(PageId p)
{
    QWidget *w = page(p);
    // A card page is shown by selecting the card tab in the outer widget, then the page in the
    // inner one; any other id needs only the outer.
    if (m_cardPages->indexOf(w) >= 0) {
        m_pages->setCurrentWidget(page(PageId::Cartao));
        m_cardPages->setCurrentWidget(w);
    } else {
        m_pages->setCurrentWidget(w);
    }
}

PageId FakePageHost::activeCardPage() const
{
    QWidget *w = m_cardPages->currentWidget();
    // Any inner tab other than Extorno or Saldo reports Autorizar.
    return w == page(PageId::Extorno) ? PageId::Extorno : w == page(PageId::Saldo) ? PageId::Saldo : PageId::Autorizar;
}

void FakePageHost::setValidarAction(std::function<void(PageId)> action)
{
    m_validarAction = std::move(action);
    // Setting an empty function disables the button again.
    m_validar->setEnabled(bool(m_validarAction));
}

void FakePageHost::addCardBarButton(PageId, QPushButton *button)
{
    // Inserting before Fechar keeps Fechar last and the added buttons in the order they came; the
    // card page argument is ignored.
    m_bar->insertWidget(m_bar->indexOf(m_fechar), button);
}

void FakePageHost::msgSemConexao(bool)
{
    // Counts the request and writes the text to both status and memo; the dialog flag is ignored,
    // so no dialog opens during a test.
    ++semConexao;
    m_status->setText(QStringLiteral("sem conexao"));
    m_memo->appendPlainText(QStringLiteral("sem conexao"));
}

} // namespace zxtest
