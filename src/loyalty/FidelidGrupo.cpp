/*
 * Builds the loyalty tab page that shows a card's referral network as a tree and fetches it one
 * level at a time from the server. Listing clears the tree and fetches the root from the typed
 * card number; clicking a node or pressing Enter on it fetches that node's referrals, and
 * redeIndicacao decides when a fetch happens and which icon a node gets. Every fetch goes through
 * expande: waiting window, getTrvGrp, splitting the answer, parsing the list, then adding the
 * items. Each item keeps its card number, its referral count and its image index in data roles of
 * column 0.
 */
#include "loyalty/FidelidGrupo.h"

#include "loyalty/RedeIndicacao.h"
#include "loyalty/TwcFidelidade.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zx {

namespace {

// Data roles on column 0 of every item: expande stores the card and count, and poeIcone stores the
// image index.
constexpr int kCartao = Qt::UserRole;
constexpr int kQtde = Qt::UserRole + 1;
constexpr int kImagem = Qt::UserRole + 2; // the image's index, as the list of images counts

// The tree's three images, drawn here: a green disc with a plus (with referrals), a grey
// disc (without), an orange diamond (deepest level opened by a click, with referrals).
QIcon imagem(int indice)
{
    // The transparent fill leaves only the disc or diamond drawn, so the row's background shows
    // around it.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Index 2 gives the diamond and 0 the green disc with a plus; any other index falls through to
    // the grey disc.
    if (indice == 2) {
        g.setBrush(QColor(230, 120, 0));
        g.setPen(QColor(150, 70, 0));
        g.drawPolygon(QPolygonF({ QPointF(8, 1), QPointF(15, 8), QPointF(8, 15), QPointF(1, 8) }));
    } else {
        g.setBrush(indice == 0 ? QColor(0, 140, 60) : QColor(160, 160, 160));
        g.setPen(indice == 0 ? QColor(0, 90, 30) : QColor(110, 110, 110));
        g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        if (indice == 0) {
            g.setPen(QPen(Qt::white, 2));
            g.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
            g.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        }
    }
    return QIcon(p);
}

} // namespace

// The list button starts disabled and follows textChanged, so it is enabled only while the card
// edit holds non-blank text.
FidelidGrupo::FidelidGrupo(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FidelidGrupo"));
    m_tab = new QWidget;
    m_tab->setObjectName(QStringLiteral("TabSheetFid2"));
    auto *v = new QVBoxLayout(m_tab);
    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Nº do Cartão:"));
    m_edtCartao = new QLineEdit;
    m_edtCartao->setObjectName(QStringLiteral("edtNumCartFid"));
    rotulo->setBuddy(m_edtCartao);
    m_btnListar = new QPushButton(QStringLiteral("Listar grupo"));
    m_btnListar->setObjectName(QStringLiteral("BtnListRede"));
    m_btnListar->setEnabled(false);
    linha->addWidget(rotulo);
    linha->addWidget(m_edtCartao);
    linha->addWidget(m_btnListar);
    linha->addStretch(1);
    v->addLayout(linha);
    m_arvore = new QTreeWidget;
    m_arvore->setObjectName(QStringLiteral("ListArvore"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With double-click expansion off, only the click and Enter handlers open nodes, and they are
    // the paths that fetch children.
    m_arvore->setExpandsOnDoubleClick(false);
    v->addWidget(m_arvore, 1);

    connect(m_edtCartao, &QLineEdit::textChanged, this,
        [this](const QString &t) { m_btnListar->setEnabled(!t.trimmed().isEmpty()); });
    connect(m_btnListar, &QPushButton::clicked, this, &FidelidGrupo::BtnListRedeClick);
    connect(m_arvore, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { ListArvoreClick(item); });
    // Enter in the card edit lists only while the button is enabled. Both handlers return true, so
    // the key is consumed.
    const QList<KeyChord> enter { { Qt::Key_Return }, { Qt::Key_Enter } };
    m_host.keys().addFocus(m_edtCartao, enter, [this](QKeyEvent &) {
        if (m_btnListar->isEnabled())
            BtnListRedeClick();
        return true;
    });
    m_host.keys().addFocus(m_arvore, enter, [this](QKeyEvent &) {
        ListArvoreEnter();
        return true;
    });
}

// Counts the ancestors: a top-level node gives 0 and its child gives 1. A null item also gives 0.
int FidelidGrupo::nivel(const QTreeWidgetItem *item)
{
    int n = 0;
    for (const QTreeWidgetItem *p = item ? item->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

void FidelidGrupo::BtnListRedeClick()
{
    // The button is disabled for the whole fetch, so a second listing can't start meanwhile.
    // Afterwards it is enabled again by the same non-blank rule the edit uses.
    m_btnListar->setEnabled(false);
    m_arvore->clear();
    // A null item means the root, whose card number comes from the edit.
    expande(nullptr);
    if (m_arvore->topLevelItemCount() > 0) {
        m_arvore->setCurrentItem(m_arvore->topLevelItem(0));
        m_arvore->setFocus();
    }
    m_btnListar->setEnabled(!m_edtCartao->text().trimmed().isEmpty());
}

void FidelidGrupo::ListArvoreClick(QTreeWidgetItem *item)
{
    // The decision to fetch is left to redeIndicacao, which gets the level, whether children
    // already exist and the stored referral count.
    if (item
        && redeIndicacao::expandeNoClique(nivel(item), item->childCount() > 0, item->data(0, kQtde).toInt()))
        expande(item);
}

void FidelidGrupo::ListArvoreEnter()
{
    QTreeWidgetItem *item = m_arvore->currentItem();
    if (!item || !redeIndicacao::expandeNoEnter(item->data(0, kQtde).toInt()))
        return;
    // A node already opened is shown again rather than fetched (and listed) twice.
    if (item->childCount() > 0)
        item->setExpanded(true);
    else
        expande(item);
}

void FidelidGrupo::poeIcone(QTreeWidgetItem *item) const
{
    const int i = redeIndicacao::icone(nivel(item), item->data(0, kQtde).toInt());
    item->setData(0, kImagem, i);
    item->setIcon(0, imagem(i));
}

// For the root the card number is the edit's digits left-padded with zeros to 10, e.g. "12-345"
// gives "0000012345". It returns without adding anything when buscaFilhos refuses, when the answer
// doesn't split or its list is blank (silently), when the list can't be parsed (connection
// message), or when it is empty (warning).
void FidelidGrupo::expande(QTreeWidgetItem *item)
{
    if (!redeIndicacao::buscaFilhos(item == nullptr, item ? item->data(0, kQtde).toInt() : 0))
        return;
    const QString cartao = item ? item->data(0, kCartao).toString()
                                : funcao::SoNumero(m_edtCartao->text()).rightJustified(10, u'0');
    mostraAguarde(QStringLiteral("AGUARDE!!! Buscando na Web..."), QColor(0, 0, 255));
    const QString resposta = chamadasFidelidade::getTrvGrp(m_host.wc(), cartao);
    const auto partes = redeIndicacao::separa(resposta);
    // The waiting window is closed on each path before returning or showing a message.
    if (!partes || partes->lista.trimmed().isEmpty()) {
        fechaAguarde();
        return;
    }
    const auto linhas = redeIndicacao::indicados(partes->lista);
    fechaAguarde();
    if (!linhas) {
        mostraMsgConexao(MsgConexao::Internet);
        return;
    }
    if (linhas->isEmpty()) {
        Platform::dialogs().message(kCaption, QStringLiteral("Nenhum registro foi retornado!!!"),
            MsgIcon::Warning, MsgButton::Ok);
        return;
    }
    QTreeWidgetItem *pai = item;
    if (!pai) {
        // A first listing creates the single top-level node, named with the answer's name part,
        // holding the typed card and a count of 0.
        pai = new QTreeWidgetItem(m_arvore, { partes->nome });
        pai->setData(0, kCartao, cartao);
        pai->setData(0, kQtde, 0);
        poeIcone(pai);
    }
    // The children are appended under the node. ListArvoreEnter calls expande only for nodes
    // without children, so Enter never lists a node twice.
    for (const Indicado &i : *linhas) {
        auto *filho = new QTreeWidgetItem(pai, { i.nome });
        filho->setData(0, kCartao, i.cartao);
        filho->setData(0, kQtde, i.qtde);
        poeIcone(filho);
    }
    // The first top-level node opens with everything fetched below it.
    if (QTreeWidgetItem *topo = m_arvore->topLevelItem(0)) {
        topo->setExpanded(true);
        // BtnListRedeClick clears the tree before fetching the root, so the tree has one top-level
        // node. Expanding it recursively therefore also reveals a node fetched deep in the tree.
        m_arvore->expandRecursively(m_arvore->indexFromItem(topo));
    }
}

} // namespace zx
