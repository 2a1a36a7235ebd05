#pragma once
// Columnar list layouts generated from a small description: a title, run-time header
// labels, the columns (caption, field, width, alignment; number fields in "##0.,00"),
// totals and/or a count in the summary, an optional group with its header and its
// footer totals, page x of y and the print date. Most list reports are this shape.
#include "printing/ReportLayout.h"

namespace zx {

struct ColumnarColumn {
    QString caption; // column title
    QString field; // pipeline field shown
    qreal width = 0; // mm; 0 shares what the fixed columns leave
    Qt::Alignment align = {}; // none: right for number fields, else left
};

struct ColumnarLabel {
    QString name; // lblEstabel, lblPeriodo, ...
    QString designText; // shown until the writer sets it
};

struct ColumnarLayout {
    QString name; // RptRelVenda, ...
    QString pipeline; // TxtRelVenda, ...
    QList<ReportField> fields; // pipeline fields, in the data file's order
    QString title;
    // When named, the title is a run-time label of that name (title its design text),
    // for reports whose writer chooses the title (TitRel4).
    QString titleLabel;
    QList<ColumnarLabel> labels; // one header line each, under the title
    QList<ColumnarColumn> columns;

    // Summary: totalCaption and the sums of the total fields under their columns;
    // countCaption and the count of records with a non-empty countField.
    QString totalCaption;
    QStringList totals;
    QString countCaption;
    QString countField;
    // Elements printed under the totals in the summary (a term, a receipt), placed
    // from the block's top; blockHeight is the room they take. Hidden ones still take
    // it, so a block hidden by default leaves a blank strip of that height.
    QList<ReportElement> summaryBlock;
    qreal summaryBlockHeight = 0;

    // Optional group on groupField: a header line (caption and groupFields) and a
    // footer with groupFooterCaption and the totals of the group.
    QString groupField;
    QString groupCaption;
    QStringList groupFields;
    QString groupFooterCaption;

    bool pageOfPages = true;
    bool printDate = true;

    QSizeF paperMm = QSizeF(210, 297);

    // The banded layout this description stands for.
    ReportLayout build() const;
    // Column widths in mm after sharing the page's free width.
    QList<qreal> widths() const;
    const ReportField *fieldOf(const QString &name) const;
};

} // namespace zx
