/*
 * Shows a text report as if on continuous dot-matrix paper and prints page ranges of it. Each
 * report line is a row in column 0 of the list, and its format string sits in hidden column 1; the
 * row delegate reads that format to choose a font, and documento() reads both columns to rebuild
 * the TextDocument. Pages are found by searching for marker rows, so navigation, the page field
 * and the status bar all work from the current row through paginaAtual() and totalPaginas(). Key
 * presses in the list go through an event filter, which types into the search box, freezes lines
 * into a second table above the list, or starts printing. Printing runs through TFrmImprimir and
 * TextPrintJob, and m_imprimindo keeps a second print from starting while one runs.
 */
#include "printing/TFrmPreviewDOS.h"

#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/Cp1252.h"
#include "config/StationSettings.h"
#include "platform/Platform.h"
#include "printing/PrintOptionGroup.h"
#include "printing/TFrmImprimir.h"
#include "printing/TextFormat.h"
#include "printing/TextPrintJob.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zx {

namespace {

// Height of a blank row, and the list's default row height; lineHeight() returns it for any line
// that is only whitespace, whatever its format.
constexpr int kEmptyRowHeight = 20;
// Every frozen row gets this height, and congelaLinha() refuses to freeze unless the list is
// taller than three of them.
constexpr int kFrozenRowHeight = 20;
// Left padding in pixels before drawn text; showEvent() adds it twice to the widest line's advance
// when sizing column 0.
constexpr int kTextIndent = 3;
// Number of radio buttons stacked in each side panel built by criaFuros().
constexpr int kPaperHoles = 17;
const QString kFooter = QStringLiteral(
    "F7 CALCULADORA   F3 LOCALIZAR   Ctrl+P ou ENTER IMPRIMIR   + CONGELA LINHA   - "
    "DESCONGELA LINHA ");

// The monospace style hint and fixed pitch steer Qt's font matching toward a fixed-width face when
// Courier New itself is not installed, so columns of the report stay aligned.
QFont courier(int pointSize)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(pointSize);
    return f;
}

// On screen only the first segment's pitch and style count.
QFont lineFont(const QString &fmt)
{
    const QList<FormatSegment> segs = textformat::parse(fmt);
    // An empty format, or one that parses to no segments, falls back to a default segment, so
    // blank or unknown formats still get a usable font.
    const FormatSegment s = segs.isEmpty() ? FormatSegment { 1, 1, 10, 0 } : segs.first();
    const ScreenPitch sp = textformat::screenPitch(s.pitch);
    QFont f = courier(sp.pointSize);
    // Bold can come from two places: the pitch's screen mapping, or the emphasised style bit.
    f.setBold(sp.bold || (s.style & textformat::kEmphasised));
    f.setItalic(s.style & textformat::kItalic);
    f.setUnderline(s.style & textformat::kUnderlined);
    return f;
}

int lineHeight(const QString &text, const QString &fmt)
{
    if (text.trimmed().isEmpty())
        return kEmptyRowHeight;
    const QList<FormatSegment> segs = textformat::parse(fmt);
    // Blank lines never reach this point; other lines take the row height of their first segment's
    // pitch, or of pitch 10 when the format parses to nothing.
    return textformat::screenPitch(segs.isEmpty() ? 10 : segs.first().pitch).rowHeight;
}

// Paints each row itself instead of using default text rendering, so the font can follow the row's
// format string kept in hidden column 1.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor back = selected ? opt.palette.highlight().color() : opt.palette.base().color();
        p->fillRect(opt.rect, back);
        const QString text = idx.data().toString();
        // Blank rows get only their background, so their fixed height is all that shows.
        if (text.trimmed().isEmpty())
            return;
        // siblingAtColumn reads the format from the same row even though that column is hidden.
        const QString fmt = idx.siblingAtColumn(1).data().toString();
        p->save();
        p->setFont(lineFont(fmt));
        // Page markers stay in the grid but cannot be seen.
        p->setPen(TextDocument::isPageMarker(text)
                ? back
                : (selected ? opt.palette.highlightedText().color() : opt.palette.text().color()));
        p->drawText(
            opt.rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        p->restore();
    }
};

// Toolbar buttons never take focus and are never default buttons, so Enter and typed keys keep
// reaching the list's event filter instead of pressing a button.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The constructor only stores the copy, final-feed, show and line-limit options; exibe() and the
// printing code read them later.
TFrmPreviewDOS::TFrmPreviewDOS(
    int copias, bool avancoFinal, bool mostrar, int limiteLinhas, QWidget *owner)
    : QDialog(owner)
    , m_copias(copias)
    , m_avancoFinal(avancoFinal)
    , m_mostrar(mostrar)
    , m_limiteLinhas(limiteLinhas)
{
    setObjectName(QStringLiteral("FrmPreviewDOS"));
    setWindowTitle(QStringLiteral("Visualização de Relatório (Impressão em Matricial)"));

    // Two columns: column 0 holds the line text and column 1 the format string, which is hidden
    // but still read by the delegate, ajustaLinha() and documento().
    m_lista = new QTableWidget(0, 2, this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->horizontalHeader()->hide();
    m_lista->verticalHeader()->hide();
    m_lista->verticalHeader()->setMinimumSectionSize(1); // 17 cpi rows are 12 pixels
    m_lista->verticalHeader()->setDefaultSectionSize(kEmptyRowHeight);
    m_lista->setColumnHidden(1, true);
    m_lista->setShowGrid(false);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single selection of whole rows makes currentRow() the one position that the page, search and
    // freeze logic all start from.
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    // Per-pixel scrolling suits rows of different heights and the 20-pixel sideways steps made by
    // the arrow keys in teclaNaLista().
    m_lista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lista->setTabKeyNavigation(false);
    m_lista->setItemDelegate(new LineDelegate(m_lista));
    // The dialog's eventFilter sees every key press in the list before the list does; see
    // teclaNaLista().
    m_lista->installEventFilter(this);
    // Frozen lines may take the paper down to a sliver of list.
    m_lista->setMinimumHeight(1);

    // The frozen-lines table is a one-column copy of the chosen rows' text. It stays hidden until
    // the first freeze and takes no focus, selection or scrolling, so it only displays.
    m_congela = new QTableWidget(0, 1, this);
    m_congela->setObjectName(QStringLiteral("ListaCongela"));
    m_congela->horizontalHeader()->hide();
    m_congela->verticalHeader()->hide();
    m_congela->verticalHeader()->setMinimumSectionSize(1);
    m_congela->verticalHeader()->setDefaultSectionSize(kFrozenRowHeight);
    m_congela->setShowGrid(false);
    m_congela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_congela->setFocusPolicy(Qt::NoFocus);
    m_congela->setSelectionMode(QAbstractItemView::NoSelection);
    m_congela->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_congela->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Frozen rows ignore the line formats and always use a 9-point font.
    m_congela->setFont(courier(9));
    m_congela->setStyleSheet(QStringLiteral("QTableWidget { background: blue; color: white; }"));
    m_congela->setVisible(false);

    m_pagina = new QLineEdit(this);
    m_pagina->setObjectName(QStringLiteral("EdtPagina"));
    m_pagina->setMaximumWidth(60);
    // The page field's focus-out and Enter are handled in eventFilter().
    m_pagina->installEventFilter(this);

    m_loca = new QLineEdit(this);
    m_loca->setObjectName(QStringLiteral("EdtLoca"));
    m_loca->installEventFilter(this);
    connect(m_loca, &QLineEdit::textEdited, this,
        [this](const QString &t) { m_loca->setText(t.toUpper()); });

    m_acima = new PrintOptionGroup(QStringLiteral("RgAcima"), QString(),
        { QStringLiteral("Acima"), QStringLiteral("Abaixo") }, Qt::Horizontal, this);
    // Index 0 is "Acima" and index 1 is "Abaixo"; the default of 1 makes searches go down.
    m_acima->setItemIndex(1);
    for (int i = 0; i < m_acima->count(); ++i)
        m_acima->button(i)->setFocusPolicy(Qt::NoFocus);

    m_primeira = button(QStringLiteral("BtnPrimeira"), QStringLiteral("|<"), this);
    m_anterior = button(QStringLiteral("BtnAnterior"), QStringLiteral("<"), this);
    m_proxima = button(QStringLiteral("BtnProxima"), QStringLiteral(">"), this);
    m_ultima = button(QStringLiteral("BtnUltima"), QStringLiteral(">|"), this);
    m_localizar = button(QStringLiteral("BtnLocalizar"), QStringLiteral("&Localizar"), this);
    m_imprimir = button(QStringLiteral("BtnImprimir"), QStringLiteral("&Imprimir"), this);
    auto *fechar = button(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), this);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);
    m_rodape = new QLabel(kFooter, this);
    m_rodape->setObjectName(QStringLiteral("LblRodape"));

    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(m_primeira);
    toolbar->addWidget(m_anterior);
    toolbar->addWidget(m_pagina);
    toolbar->addWidget(m_proxima);
    toolbar->addWidget(m_ultima);
    toolbar->addSpacing(16);
    toolbar->addWidget(m_loca, 1);
    toolbar->addWidget(m_acima);
    toolbar->addWidget(m_localizar);
    toolbar->addSpacing(16);
    toolbar->addWidget(m_imprimir);
    toolbar->addWidget(fechar);

    // The paper: frozen lines above the list, the holes of continuous paper beside it.
    auto *sheet = new QVBoxLayout;
    sheet->setSpacing(8);
    sheet->addWidget(m_congela);
    sheet->addWidget(m_lista, 1);
    auto *paper = new QHBoxLayout;
    paper->addWidget(criaFuros(QStringLiteral("PnlFurosEsq")));
    paper->addLayout(sheet, 1);
    paper->addWidget(criaFuros(QStringLiteral("PnlFurosDir")));

    auto *main = new QVBoxLayout(this);
    main->addLayout(toolbar);
    main->addLayout(paper, 1);
    main->addWidget(m_rodape);
    main->addWidget(m_status);

    connect(m_primeira, &QPushButton::clicked, this, &TFrmPreviewDOS::primeiraPagina);
    connect(m_anterior, &QPushButton::clicked, this, &TFrmPreviewDOS::paginaAnterior);
    connect(m_proxima, &QPushButton::clicked, this, &TFrmPreviewDOS::proximaPagina);
    connect(m_ultima, &QPushButton::clicked, this, &TFrmPreviewDOS::ultimaPagina);
    connect(m_localizar, &QPushButton::clicked, this, &TFrmPreviewDOS::BtnLocalizarClick);
    connect(m_imprimir, &QPushButton::clicked, this, &TFrmPreviewDOS::BtnImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Both signals refresh the status, because a click on the cell that is already current emits
    // no currentCellChanged.
    connect(m_lista, &QTableWidget::currentCellChanged, this, &TFrmPreviewDOS::atualizaStatus);
    connect(m_lista, &QTableWidget::cellClicked, this, &TFrmPreviewDOS::atualizaStatus);

    // Window-wide shortcuts fire whichever child has focus; Ctrl+Shift+S has no button and is
    // reached only through this shortcut.
    auto shortcut = [this](const QKeySequence &keys, auto slot) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &TFrmPreviewDOS::BtnImprimirClick);
    shortcut(QKeySequence(Qt::Key_F3), &TFrmPreviewDOS::BtnLocalizarClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TFrmPreviewDOS::salvaRelatorioCsv);

    resize(1000, 700);
    // With an empty list this shows "Página 1 de 1" and disables all four navigation buttons,
    // because paginaAtual() and totalPaginas() both return 1.
    atualizaStatus();
}

// Builds one column of kPaperHoles radio buttons drawn as the holes of continuous paper. Clicking
// a hole unchecks it at once and hands focus back to the list.
QWidget *TFrmPreviewDOS::criaFuros(const QString &name)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(name);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(2, 0, 2, 0);
    for (int i = 0; i < kPaperHoles; ++i) {
        auto *hole = new QRadioButton(panel);
        // Without auto-exclusivity each hole toggles on its own, so the uncheck in the click
        // handler is enough to keep every hole empty.
        hole->setAutoExclusive(false);
        hole->setFocusPolicy(Qt::NoFocus);
        // Holes of the paper: they only give the focus back to the lines.
        connect(hole, &QRadioButton::clicked, this, [this, hole] {
            hole->setChecked(false);
            m_lista->setFocus();
        });
        col->addWidget(hole);
    }
    return panel;
}

QString TFrmPreviewDOS::AlinhCampo(const QString &text, int alignment, int width)
{
    return TextDocument::alinhCampo(text, alignment, width);
}

// Appends one line with its format and sizes the row from both. The first line added becomes
// current, so page status and keys have a row to start from; status is refreshed on every call,
// while setDocumento() loads many lines at once.
void TFrmPreviewDOS::adicionaLinha(const QString &texto, const QString &formato)
{
    const int row = m_lista->rowCount();
    m_lista->insertRow(row);
    m_lista->setItem(row, 0, new QTableWidgetItem(texto));
    m_lista->setItem(row, 1, new QTableWidgetItem(formato));
    ajustaLinha(row);
    if (row == 0)
        m_lista->setCurrentCell(0, 0);
    atualizaStatus();
}

void TFrmPreviewDOS::ajustaLinha(int row)
{
    const QTableWidgetItem *t = m_lista->item(row, 0);
    const QTableWidgetItem *f = m_lista->item(row, 1);
    m_lista->setRowHeight(row, lineHeight(t ? t->text() : QString(), f ? f->text() : QString()));
}

// Replaces the whole list with doc. Repaints are paused while every row is filled and sized, then
// row 0 becomes current if the document has any lines.
void TFrmPreviewDOS::setDocumento(const TextDocument &doc)
{
    limpa();
    m_lista->setUpdatesEnabled(false);
    m_lista->setRowCount(int(doc.size()));
    for (int r = 0; r < doc.size(); ++r) {
        m_lista->setItem(r, 0, new QTableWidgetItem(doc.lines.at(r).text));
        m_lista->setItem(r, 1, new QTableWidgetItem(doc.lines.at(r).format));
        ajustaLinha(r);
    }
    m_lista->setUpdatesEnabled(true);
    if (doc.size() > 0)
        m_lista->setCurrentCell(0, 0);
    atualizaStatus();
}

// Rebuilds a TextDocument from the grid's two columns row by row, so what gets printed is what the
// grid holds now; a missing item becomes an empty string.
TextDocument TFrmPreviewDOS::documento() const
{
    TextDocument doc;
    doc.lines.reserve(m_lista->rowCount());
    for (int r = 0; r < m_lista->rowCount(); ++r) {
        const QTableWidgetItem *t = m_lista->item(r, 0);
        const QTableWidgetItem *f = m_lista->item(r, 1);
        doc.append(t ? t->text() : QString(), f ? f->text() : QString());
    }
    return doc;
}

void TFrmPreviewDOS::limpa()
{
    m_lista->setRowCount(0);
    atualizaStatus();
}

// Returns the highest page number among marker rows, not the number of markers, and never less
// than 1. For example, markers for pages 1, 2 and 5 give 5.
int TFrmPreviewDOS::totalPaginas() const
{
    // Pages exist only when the first row is a marker.
    const QTableWidgetItem *first = m_lista->item(0, 0);
    // An empty list, or a first row of ordinary text, gives 1 even if markers appear further down.
    if (!first || !TextDocument::isPageMarker(first->text()))
        return 1;
    int total = 1;
    for (int r = 0; r < m_lista->rowCount(); ++r) {
        const QTableWidgetItem *t = m_lista->item(r, 0);
        if (t && TextDocument::isPageMarker(t->text()))
            total = std::max(total, TextDocument::markerPage(t->text()));
    }
    return total;
}

int TFrmPreviewDOS::linhaAtual() const
{
    return m_lista->currentRow();
}

// Walks up from the current row to the nearest marker and returns its page. For example, a current
// row below the marker of page 3 gives 3. With no current row (-1) or no marker above, it returns
// 1.
int TFrmPreviewDOS::paginaAtual() const
{
    for (int r = m_lista->currentRow(); r >= 0; --r) {
        const QTableWidgetItem *t = m_lista->item(r, 0);
        if (t && TextDocument::isPageMarker(t->text()))
            return TextDocument::markerPage(t->text());
    }
    return 1;
}

int TFrmPreviewDOS::linhasCongeladas() const
{
    // This always equals m_congela's row count: when neither test holds, that count is already 0.
    return m_congela->isVisible() || m_congela->rowCount() > 0 ? m_congela->rowCount() : 0;
}

// Shows "Página atual de total" and writes the page into the field padded to three digits, so page
// 7 shows 007. The back buttons are enabled only after page 1, and the forward buttons only before
// the last page.
void TFrmPreviewDOS::atualizaStatus()
{
    const int atual = paginaAtual();
    const int total = totalPaginas();
    m_status->showMessage(QStringLiteral("Página %1 de %2").arg(atual).arg(total));
    m_pagina->setText(QStringLiteral("%1").arg(atual, 3, 10, QLatin1Char('0')));
    m_primeira->setEnabled(atual > 1);
    m_anterior->setEnabled(atual > 1);
    m_proxima->setEnabled(atual < total);
    m_ultima->setEnabled(atual < total);
}

// Searches the line text for a substring, starting at the row after (or before) the current one
// and never wrapping round. With no current row, a downward search starts at row 0 and an upward
// one finds nothing. On a hit, that row becomes current and is scrolled to the top.
bool TFrmPreviewDOS::localiza(const QString &texto, bool abaixo)
{
    const int from = m_lista->currentRow();
    const int step = abaixo ? 1 : -1;
    for (int r = from + step; r >= 0 && r < m_lista->rowCount(); r += step) {
        const QTableWidgetItem *t = m_lista->item(r, 0);
        if (t && t->text().contains(texto)) {
            m_lista->setCurrentCell(r, 0);
            m_lista->scrollToItem(m_lista->item(r, 0), QAbstractItemView::PositionAtTop);
            atualizaStatus();
            // Focus moves only while the dialog is shown, since exibe() may print without ever
            // showing it.
            if (isVisible())
                m_lista->setFocus();
            return true;
        }
    }
    if (isVisible())
        m_lista->setFocus();
    return false;
}

// Reaches a page by searching for its marker text in the given direction, so the marker must lie
// on that side of the current row; if it lies on the other side, nothing moves.
void TFrmPreviewDOS::vaiParaPagina(int pagina, bool abaixo)
{
    localiza(TextDocument::markerText(pagina), abaixo);
}

void TFrmPreviewDOS::primeiraPagina()
{
    vaiParaPagina(1, false);
}
void TFrmPreviewDOS::paginaAnterior()
{
    // Searching up finds the previous page's marker, which lies above the current page's own
    // marker.
    vaiParaPagina(paginaAtual() - 1, false);
}
void TFrmPreviewDOS::proximaPagina()
{
    vaiParaPagina(paginaAtual() + 1, true);
}
void TFrmPreviewDOS::ultimaPagina()
{
    vaiParaPagina(totalPaginas(), true);
}

// Reads the typed page when the field loses focus. Non-numbers and values below 1 become 1, and
// numbers beyond the last page jump to the last page. Other pages are searched for downward only
// when they come after the current page: on page 4, typing 2 searches up and typing 6 searches
// down.
void TFrmPreviewDOS::EdtPaginaExit()
{
    bool ok = false;
    int pagina = m_pagina->text().trimmed().toInt(&ok);
    if (!ok || pagina <= 0)
        pagina = 1;
    const int atual = paginaAtual();
    // The current page itself searches up: back to that page's marker row.
    if (pagina > totalPaginas())
        ultimaPagina();
    else
        vaiParaPagina(pagina, pagina > atual);
    // Rewrites the field with the page actually reached, replacing whatever was typed.
    atualizaStatus();
}

void TFrmPreviewDOS::BtnLocalizarClick()
{
    // An empty search text would match every line, so it gets a warning instead.
    if (m_loca->text().isEmpty()) {
        MsgAtencao(QStringLiteral("Digite uma palavra(ou parte) para localizá-la"));
        return;
    }
    // Index 1 ("Abaixo") searches down and index 0 ("Acima") searches up.
    localiza(m_loca->text(), m_acima->itemIndex() == 1);
}

// Copies the current row's text, without its format, to the bottom of the frozen table.
void TFrmPreviewDOS::congelaLinha()
{
    const int row = m_lista->currentRow();
    if (row < 0)
        return;
    // Freezing is refused once the list is 60 pixels tall or less (three frozen rows of 20), so
    // freezing cannot squeeze the list away entirely.
    if (!(3 * kFrozenRowHeight < m_lista->height()))
        return;
    const QTableWidgetItem *t = m_lista->item(row, 0);
    const int at = m_congela->rowCount();
    m_congela->insertRow(at);
    m_congela->setItem(at, 0, new QTableWidgetItem(t ? t->text() : QString()));
    m_congela->setRowHeight(at, kFrozenRowHeight);
    posicionaCongela();
}

void TFrmPreviewDOS::descongelaLinha()
{
    if (m_congela->rowCount() == 0)
        return;
    // Lines unfreeze from the bottom, in the reverse order they were frozen.
    m_congela->removeRow(m_congela->rowCount() - 1);
    posicionaCongela();
}

// Sizes the frozen table to exactly its rows plus its frame on both edges; for example, two rows
// with a 1-pixel frame give 42 pixels. It hides the table when empty and matches its column width
// to the list's, so frozen text lines up.
void TFrmPreviewDOS::posicionaCongela()
{
    const int rows = m_congela->rowCount();
    m_congela->setVisible(rows > 0);
    m_congela->setFixedHeight(rows * kFrozenRowHeight + 2 * m_congela->frameWidth());
    m_congela->setColumnWidth(0, m_lista->columnWidth(0));
    // The list moves below the frozen lines and is shortened by their height.
    if (layout())
        layout()->activate();
}

// Writes each line's text, including marker rows but without formats, to Relatorio.csv in the
// program folder, as CP1252 with CRLF line endings. QSaveFile replaces the old file only when the
// commit succeeds; errors from opening or committing are shown to the user.
void TFrmPreviewDOS::salvaRelatorioCsv()
{
    QSaveFile file(Platform::paths().inProgram(QStringLiteral("Relatorio.csv")));
    if (!file.open(QIODevice::WriteOnly)) {
        MsgErro(QStringLiteral("Erro ao gravar ") + file.fileName() + QStringLiteral(": ")
            + file.errorString());
        return;
    }
    for (int r = 0; r < m_lista->rowCount(); ++r) {
        const QTableWidgetItem *t = m_lista->item(r, 0);
        file.write(cp1252::encode(t ? t->text() : QString()) + "\r\n");
    }
    if (!file.commit())
        MsgErro(QStringLiteral("Erro ao gravar ") + file.fileName() + QStringLiteral(": ")
            + file.errorString());
}

// With m_mostrar set, the dialog runs modally and printing waits for the user. Otherwise it prints
// at once without being shown, and returns Rejected when a copy failed to print.
int TFrmPreviewDOS::exibe()
{
    if (m_mostrar)
        return Platform::dialogs().runModal(*this);
    BtnImprimirClick();
    return m_impresso ? QDialog::Accepted : QDialog::Rejected;
}

void TFrmPreviewDOS::BtnImprimirClick()
{
    // Ignored while imprimeFaixa() is running.
    if (m_imprimindo)
        return;
    if (!m_mostrar)
        hide();
    // The print dialog starts at one copy of the current page, and m_copias is set to 1 as well.
    m_copias = 1;
    const int atual = paginaAtual();
    TFrmImprimir dlg(this, m_mostrar);
    dlg.setPaginas(atual, atual);
    dlg.setCopias(1);
    dlg.setPorta(StationSettings().portaGravandoPadrao());
    // Unseen, the dialog confirms itself with what it was given.
    const int result = m_mostrar ? Platform::dialogs().runModal(dlg) : int(QDialog::Accepted);
    // Starts false, so a rejected dialog reports that nothing was printed.
    m_impresso = false;
    if (result == QDialog::Accepted) {
        m_impresso = true;
        // Each copy prints the whole chosen range again, so two copies of pages 1 to 3 come out as
        // 1, 2, 3, 1, 2, 3.
        for (int c = 0; c < dlg.copias(); ++c) {
            bool ok = true;
            switch (dlg.intervalo()) {
            case TFrmImprimir::Todas:
                ok = imprimeFaixa(1, totalPaginas(), dlg.porta());
                break;
            case TFrmImprimir::PaginaAtual:
                ok = imprimeFaixa(atual, atual, dlg.porta());
                break;
            case TFrmImprimir::Faixa:
                ok = imprimeFaixa(dlg.pagIni(), dlg.pagFim(), dlg.porta());
                break;
            }
            // One message for a failed port, not one per copy.
            if (!ok) {
                m_impresso = false;
                break;
            }
        }
    }
    if (!m_mostrar && isVisible())
        done(QDialog::Accepted);
}

// Prints pages inicio to fim, as clamped by EscpWriter::clampRange, to the port. A wait cursor and
// a frameless "AGUARDE" label stay on screen meanwhile, and m_imprimindo plus the disabled button
// keep a second print from starting.
bool TFrmPreviewDOS::imprimeFaixa(int inicio, int fim, const QString &porta)
{
    m_imprimindo = true;
    m_imprimir->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QLabel aguarde(QStringLiteral("AGUARDE!!! CARREGANDO O RELATÓRIO..."), this,
        Qt::Tool | Qt::FramelessWindowHint);
    aguarde.setObjectName(QStringLiteral("LblAguarde"));
    aguarde.setAlignment(Qt::AlignCenter);
    aguarde.setMargin(16);
    aguarde.setFrameStyle(QFrame::Box);
    aguarde.show();
    // Lets the label paint before the long write begins, while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    const TextDocument doc = documento();
    const auto [start, end] = EscpWriter::clampRange(doc, inicio, fim);
    const int row = m_lista->currentRow();
    const QTableWidgetItem *cur = row >= 0 ? m_lista->item(row, 0) : nullptr;
    // For a paged document, unless a marker row is already current, the list moves up to the start
    // page's marker.
    if (doc.isPaged() && !(cur && TextDocument::isPageMarker(cur->text())))
        vaiParaPagina(start, false);

    QString detalhe;
    // The writer calls this callback through afterRow, which keeps the window repainting during
    // the write without taking input.
    const TextPrintJob::Result result
        = TextPrintJob::print(doc, start, end, porta, { m_limiteLinhas, m_avancoFinal },
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
            &detalhe);

    aguarde.hide();
    QApplication::restoreOverrideCursor();
    // Any error message is shown before the print button is enabled again.
    TextPrintJob::report(result, detalhe);
    m_imprimir->setEnabled(true);
    m_imprimindo = false;
    // Only a complete print counts as success; a port or write failure returns false, which stops
    // the remaining copies.
    return result == TextPrintJob::Result::Printed;
}

// On show, the dialog moves to the top-left of the screen's available area. Column 0 is sized to
// the larger of the viewport width and the widest nonblank line measured in its own font, and the
// list gets focus.
void TFrmPreviewDOS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen())
        move(s->availableGeometry().topLeft());
    // Column 0 takes the whole paper (wider when a line needs it, for side scrolling).
    int width = m_lista->viewport()->width();
    for (int r = 0; r < m_lista->rowCount(); ++r) {
        const QTableWidgetItem *t = m_lista->item(r, 0);
        const QTableWidgetItem *f = m_lista->item(r, 1);
        if (t && !t->text().trimmed().isEmpty())
            width = std::max(width,
                QFontMetrics(lineFont(f ? f->text() : QString())).horizontalAdvance(t->text())
                    + 2 * kTextIndent);
    }
    m_lista->setColumnWidth(0, width);
    // The frozen table takes the same width, so its lines stay aligned with the list.
    m_congela->setColumnWidth(0, width);
    atualizaStatus();
    m_lista->setFocus();
}

// Handles every key press the list receives: returning true swallows the key, and false lets the
// list handle it, which happens only for unhandled keys and for Up/Down. Printable keys without
// Ctrl or Alt type into the search box, except + and -, which freeze and unfreeze lines.
bool TFrmPreviewDOS::teclaNaLista(QKeyEvent *key)
{
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        QScrollBar *bar = m_lista->horizontalScrollBar();
        // Left and Right scroll sideways 20 pixels instead of changing cell, since whole rows are
        // selected.
        bar->setValue(bar->value() + (key->key() == Qt::Key_Left ? -20 : 20));
        return true;
    }
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_PageUp:
        // The page keys clear the search text. At the first page PageUp goes to row 0, and at the
        // last page PageDown goes to the final row, because there is no further marker to search
        // for.
        m_loca->clear();
        if (paginaAtual() <= 1)
            m_lista->setCurrentCell(0, 0);
        else
            paginaAnterior();
        return true;
    case Qt::Key_PageDown:
        m_loca->clear();
        if (paginaAtual() >= totalPaginas())
            m_lista->setCurrentCell(m_lista->rowCount() - 1, 0);
        else
            proximaPagina();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Row movement clears the pending search text, and the list still moves the selection.
        m_loca->clear();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BtnImprimirClick();
        return true;
    case Qt::Key_Backspace:
        // Backspace removes the last search character; chopping 0 leaves an empty box unchanged.
        m_loca->setText(m_loca->text().chopped(m_loca->text().isEmpty() ? 0 : 1));
        return true;
    case Qt::Key_F7:
        TFuncao::Calculadora(this);
        return true;
    default:
        break;
    }
    // Keys with Ctrl or Alt, or without a printable character, go back to the list.
    if (!plain || key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    if (key->text() == QLatin1String("+")) {
        congelaLinha();
        return true;
    }
    if (key->text() == QLatin1String("-")) {
        descongelaLinha();
        return true;
    }
    // Typed characters build up, in upper case, in the search box; F3 or Localizar then searches
    // for them.
    m_loca->setText(m_loca->text() + key->text().toUpper());
    return true;
}

// Routes events from the three watched widgets: list keys go to teclaNaLista(), the search box
// handles clicks and Enter, and the page field handles focus-out and Enter. Everything else goes
// to the default handling.
bool TFrmPreviewDOS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lista && event->type() == QEvent::KeyPress)
        return teclaNaLista(static_cast<QKeyEvent *>(event));
    if (watched == m_loca) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The search box fills from the lines; the cursor has no business there.
            m_lista->setFocus();
            MsgAtencao(QStringLiteral("Não há necessidade do cursor nesse campo,\rapenas digite a "
                                      "palavra(ou parte)"));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter in the search box runs the search through the button, as if Localizar had
                // been pressed.
                m_localizar->click();
                return true;
            }
        }
    }
    if (watched == m_pagina) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the field jumps to the typed page; the event is not consumed, so the field
            // still loses focus normally.
            EdtPaginaExit();
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter only moves focus to the list, which triggers the focus-out jump.
                m_lista->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zx
