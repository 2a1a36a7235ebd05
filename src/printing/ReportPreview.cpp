/*
 * A QPrintPreviewDialog that keeps its own copy of the report document. The constructor fits the
 * dialog's printer to the document's paper at kPrintDpi and paints every page whenever the dialog
 * asks through paintRequested. It adds a "Salvar PDF" action to the dialog's tool bar and opens
 * maximised at 100 % zoom. addExport lets callers put further actions on the same tool bar. run
 * builds one preview and shows it modally through the platform's dialogs.
 */
#include "printing/ReportPreview.h"

#include "common/Messages.h"
#include "platform/Platform.h"

#include <QAction>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace zx {

ReportPreview::ReportPreview(ReportDocument doc, QWidget *parent)
    : QPrintPreviewDialog(parent)
    , m_doc(std::move(doc))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_doc.name);
    // The dialog's own printer takes the paper of the layout.
    QPrinter *target = printer();
    target->setFullPage(true);
    target->setPageSize(QPageSize(
        m_doc.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch));
    target->setPageOrientation(m_doc.paperMm.width() > m_doc.paperMm.height()
            ? QPageLayout::Landscape
            : QPageLayout::Portrait);
    target->setDocName(m_doc.name);
    // The dialog's printer starts at the screen's 96 dpi; pages are painted at a printer's
    // resolution instead, so that fine elements (a slip's bar code) keep exact widths.
    target->setResolution(kPrintDpi);
    // The dialog's painting request is answered by painting every page of the stored document, one
    // printer page each.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        QPainter painter(p);
        for (int i = 0; i < m_doc.pageCount(); ++i) {
            if (i > 0)
                p->newPage();
            m_doc.paintPage(painter, i);
        }
    });
    // The tool bar is found as a child of the dialog; without one, no PDF action is added.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(QStringLiteral("Salvar PDF"));
        pdf->setObjectName(QStringLiteral("ActSalvarPdf"));
        connect(pdf, &QAction::triggered, this, &ReportPreview::salvaPdf);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    applyZoom();
}

void ReportPreview::applyZoom()
{
    // Zoom is fixed at factor 1.0. It is applied again in showEvent, after the dialog is shown.
    if (auto *w = findChild<QPrintPreviewWidget *>()) {
        w->setZoomMode(QPrintPreviewWidget::CustomZoom);
        w->setZoomFactor(1.0);
    }
}

qreal ReportPreview::zoom() const
{
    const auto *w = findChild<QPrintPreviewWidget *>();
    // Returns 0 when no preview widget is found.
    return w ? w->zoomFactor() : 0;
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QPrintPreviewDialog::showEvent(event);
    applyZoom();
}

void ReportPreview::salvaPdf()
{
    // Proposes the program folder and the document name plus ".pdf"; an empty path means the user
    // cancelled.
    const QString path = Platform::dialogs().saveFileName(QStringLiteral("Salvar como PDF"),
        Platform::paths().programFolder(), QStringLiteral("PDF (*.pdf)"),
        m_doc.name + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    if (!m_doc.savePdf(path))
        MsgErro(QStringLiteral("Não foi possível gravar o arquivo ") + path);
}

QAction *ReportPreview::addExport(
    const QString &text, const QString &objectName, std::function<void()> run)
{
    auto *bar = findChild<QToolBar *>();
    if (!bar)
        return nullptr;
    QAction *a = bar->addAction(text);
    a->setObjectName(objectName);
    // The callable moves into the slot, so the connection keeps it alive as long as the action.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

int ReportPreview::run(const ReportDocument &doc)
{
    // The preview takes its own copy of the document.
    ReportPreview preview(doc);
    return Platform::dialogs().runModal(preview);
}

} // namespace zx
