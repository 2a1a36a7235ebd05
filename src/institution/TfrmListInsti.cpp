/*
 * Shows the company list read from a file in the program folder in a single-select tree and lets
 * the user pick one row. On each show FormShow reads the file through carrega, which resets the
 * order to the description column ascending. mostra sorts m_linhas and rebuilds the view in that
 * same order, so a view row's position and the index stored under kIndice both point into
 * m_linhas. Header clicks re-sort, typed letters jump to the first matching row, and Atualizar
 * fetches the file again through Twc before reloading. Callers read the choice with escolhida once
 * the dialog is accepted.
 */
#include "institution/TfrmListInsti.h"

#include "common/Messages.h"
#include "common/core/Identifiers.h"
#include "common/core/TextHelpers.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zx {

namespace {
// Stored on column 0 of each item by mostra; escolhida reads it back, and it holds only until the
// next mostra re-sorts m_linhas.
constexpr int kIndice = Qt::UserRole; // the row's place in m_linhas

void aviso(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::None, MsgButton::Ok);
}
} // namespace

TfrmListInsti::TfrmListInsti(const QString &tipoLista, const QString &cnpjEstacao, Twc &wc,
                             QWidget *parent)
    : TFrmFormPadrao(parent), m_tipo(tipoLista), m_cnpjEstacao(cnpjEstacao), m_wc(wc)
{
    setObjectName(QStringLiteral("frmListInsti"));
    setWindowTitle(QStringLiteral("Relação de Instituições Conveniadas"));

    m_lista = new QTreeWidget;
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 holds the CNPJ text that selecionaCnpj and ordenaPor match on; column 1 stretches
    // to take the free width.
    m_lista->setHeaderLabels({QStringLiteral("CNPJ"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("TpInst")});
    m_lista->header()->setSectionsClickable(true);
    m_lista->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lista->header()->setStretchLastSection(false);
    m_lista->setColumnWidth(0, 150);
    // The filter hands the list's key presses to eventFilter before the view handles them.
    m_lista->installEventFilter(this);
    connect(m_lista->header(), &QHeaderView::sectionClicked, this, &TfrmListInsti::ordenaPor);
    // Double-clicking a row closes the dialog as accepted, the same as Ok.
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    m_lblBuscar = new QLabel;
    m_lblBuscar->setObjectName(QStringLiteral("LblBuscar"));
    m_btnOk = new QPushButton(QStringLiteral("&Ok"));
    m_btnOk->setObjectName(QStringLiteral("BtnOk"));
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    m_btnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    m_btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"));
    m_btnAtualizar->setObjectName(QStringLiteral("BtnAtualizar"));
    // With auto-default off, no button turns into the dialog's default when it takes focus.
    for (QPushButton *b : {m_btnOk, m_btnCancelar, m_btnAtualizar})
        b->setAutoDefault(false);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnAtualizar, &QPushButton::clicked, this, &TfrmListInsti::btnAtualizarClick);

    auto *h = new QHBoxLayout;
    h->addWidget(m_lblBuscar, 1);
    h->addWidget(m_btnAtualizar);
    h->addWidget(m_btnOk);
    h->addWidget(m_btnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_lista, 1);
    v->addLayout(h);
    resize(620, 420);
}

QString TfrmListInsti::caminhoArquivo() const
{
    return Platform::paths().inProgram(relacaoEmpresas::arquivo(m_tipo));
}

bool TfrmListInsti::escolhida(LinhaEmpresa &out) const
{
    const QTreeWidgetItem *item = m_lista->currentItem();
    // A current item that is not selected does not count, so false comes back when nothing is
    // chosen.
    if (!item || !item->isSelected())
        return false;
    // QList::value gives a default-constructed row if the stored index falls outside m_linhas.
    out = m_linhas.value(item->data(0, kIndice).toInt());
    return true;
}

void TfrmListInsti::showEvent(QShowEvent *event)
{
    TFrmFormPadrao::showEvent(event);
    FormShow();
}

void TfrmListInsti::FormShow()
{
    // The type-ahead prefix starts empty each time the form is shown.
    m_prefixo.clear();
    m_lblBuscar->clear();
    const QString caminho = caminhoArquivo();
    // A missing file only warns; the list keeps whatever it showed before.
    if (!QFile::exists(caminho)) {
        aviso(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" inexistente."));
        return;
    }
    // The station CNPJ goes through SoNumero and FmtCNPJ_CPF so it can be compared with the column
    // 0 text; when no row matches, the first row read stays selected.
    if (carrega() && !m_cnpjEstacao.trimmed().isEmpty())
        selecionaCnpj(funcao::FmtCNPJ_CPF(funcao::SoNumero(m_cnpjEstacao)));
    m_lista->setFocus();
}

bool TfrmListInsti::carrega()
{
    m_linhas.clear();
    m_lista->clear();
    const auto lidas = relacaoEmpresas::leArquivo(caminhoArquivo(), m_tipo);
    // A failed read and an empty list both leave m_linhas and the view empty and return false, so
    // FormShow skips selecting the station's row.
    if (!lidas || lidas->isEmpty()) {
        aviso(QStringLiteral("Nenhuma instituição foi retornada!!!"));
        return false;
    }
    m_linhas = *lidas;
    // Each load goes back to the description column, ascending.
    m_coluna = 1;
    m_crescente = true;
    // The first row read stays selected once the list is in order.
    mostra(m_linhas.first().cnpj);
    return true;
}

// Puts the rows in the current column's order and fills the view, selecting the row
// of that CNPJ (none when empty).
void TfrmListInsti::mostra(const QString &selecionar)
{
    // Sorting m_linhas itself, not the view, keeps view position i and m_linhas[i] the same row,
    // which the buscaPrefixo lookup in eventFilter relies on.
    relacaoEmpresas::ordena(m_linhas, m_coluna, m_crescente);
    m_lista->clear();
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaEmpresa &l = m_linhas[i];
        auto *item = new QTreeWidgetItem(m_lista, {l.cnpj, l.descricao, l.tipo});
        item->setData(0, kIndice, i);
    }
    if (!selecionar.isEmpty())
        selecionaCnpj(selecionar);
}

void TfrmListInsti::ordenaPor(int coluna)
{
    // Clicking the sorted column again flips the direction, and another column starts ascending.
    // Example: with column 1 ascending, clicking 1 gives column 1 descending, then clicking 0
    // gives column 0 ascending.
    m_crescente = coluna == m_coluna ? !m_crescente : true;
    m_coluna = coluna;
    const QTreeWidgetItem *atual = m_lista->currentItem();
    // The current row's CNPJ is taken before mostra clears the view, so the same company is
    // selected again after the re-sort.
    mostra(atual ? atual->text(0) : QString());
}

void TfrmListInsti::selecionaCnpj(const QString &cnpj)
{
    // A linear search on exact text: the first match wins, and no match leaves the current item
    // unchanged.
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_lista->topLevelItem(i);
        if (item->text(0) == cnpj) {
            m_lista->setCurrentItem(item);
            m_lista->scrollToItem(item);
            return;
        }
    }
}

void TfrmListInsti::btnAtualizarClick()
{
    mostraAguarde(QStringLiteral("AGUARDE!!! atualizando a consulta..."), QColor(Qt::blue));
    // The file is reloaded only when atualiza returns true; otherwise the rows on screen stay as
    // they were.
    const bool novo = relacaoEmpresas::atualiza(m_wc, m_tipo, caminhoArquivo());
    fechaAguarde();
    if (novo)
        carrega();
}

bool TfrmListInsti::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lista && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text().toUpper();
        // Only a single letter A to Z typed without Ctrl extends the prefix; for example, typing B
        // then R searches for "BR".
        if (t.size() == 1 && t[0] >= u'A' && t[0] <= u'Z' && !(k->modifiers() & Qt::ControlModifier)) {
            m_prefixo += t;
            m_lblBuscar->setText(m_prefixo);
            // The returned index goes straight to topLevelItem because mostra built the view in
            // m_linhas order; a negative result keeps the current row.
            const int i = relacaoEmpresas::buscaPrefixo(m_linhas, m_prefixo);
            if (QTreeWidgetItem *item = i >= 0 ? m_lista->topLevelItem(i) : nullptr) {
                m_lista->setCurrentItem(item);
                m_lista->scrollToItem(item);
            }
            // Consuming the letter stops the view's own keyboard search from moving the selection
            // too.
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Control:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
            // These keys reset the prefix but are not consumed, so the view still scrolls or moves
            // as usual.
            m_prefixo.clear();
            m_lblBuscar->clear();
            break;
        default:
            break;
        }
    }
    return TFrmFormPadrao::eventFilter(watched, event);
}

} // namespace zx
