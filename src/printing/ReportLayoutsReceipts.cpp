/*
 * Builds the purchase-authorisation receipt layouts from one helper, receipt(), which returns the
 * elements of a single boxed receipt at horizontal offset x. rptAutoriz places two copies side by
 * side in one detail band. Their label names get the suffixes "1" and "2", so the writer can fill
 * each copy on its own. rptGrafMatric places one wider copy whose copy caption comes from the
 * pipeline field InfdaVia. All positions are millimetres relative to the band's top-left corner.
 */
#include "printing/ReportLayouts.h"

#include "printing/LayoutElements.h"

namespace zx::layouts {

namespace {

using namespace layout;

// Row height in millimetres; the caption rows step by it (14, 19, 24).
constexpr qreal kRow = 5;

// One receipt at (x, 0), width w; labels named with the suffix.
QList<ReportElement> receipt(qreal x, qreal w, const QString &suffix, bool shortCaptions,
    bool copyFromPipeline, const QString &copyCaption)
{
    // Captions take the left 30 mm, so values on those rows start at x + 32.
    const qreal cap = 30; // caption column
    // A width of 0 means "up to the right inset" (w - 4 - left). For example, w = 96 and left = 30
    // give a 62 mm cell from x + 32 to x + 94.
    auto fixed = [&](const QString &t, qreal y, qreal left = 0, qreal width = 0,
                     bool bold = false) {
        return text(t, QRectF(x + 2 + left, y, width > 0 ? width : w - 4 - left, kRow), 8, bold);
    };
    // Labels get the suffix and an empty design text, so they show only what the writer sets.
    auto lbl = [&](const QString &name, qreal y, qreal left, qreal width = 0) {
        return label(
            name + suffix, {}, QRectF(x + 2 + left, y, width > 0 ? width : w - 4 - left, kRow));
    };
    // Rules are 0.5 mm high rectangles whose top edge is drawn. Unnamed rules keep an empty name;
    // named ones get the suffix.
    auto rule = [&](const QString &name, qreal y, qreal left, qreal width) {
        return line(QRectF(x + left, y, width, 0.5), name.isEmpty() ? QString() : name + suffix);
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    QList<ReportElement> out;
    // The frame is 124 mm tall, inside the 130 mm detail band.
    out << box(QRectF(x, 0, w, 124));
    ReportElement title = fixed(QStringLiteral("ZENTRIX - AUTORIZAÇÃO DE COMPRA"), 1, 0, 0, true);
    title.font.size = 11;
    // The title spans 1 to 8 mm, ending where the copy row begins.
    title.rect.setHeight(7);
    out << aligned(title, Qt::AlignCenter);

    // The copy caption and the reprint marker share this right-aligned row.
    const QRectF copyRect(x + 2, 8, w - 4, kRow);
    // The copy text comes either from the pipeline field or from a named fixed text. The name lets
    // the fixed text be hidden at run time.
    out << aligned(copyFromPipeline
            ? field(QStringLiteral("InfdaVia"), copyRect, 8, true)
            : element(ReportElement::Text, QStringLiteral("lblVia") + suffix, copyCaption, copyRect,
                8, true),
        right);
    ReportElement reimp
        = aligned(element(ReportElement::Text, QStringLiteral("lblReimpressao") + suffix,
                      QStringLiteral("REIMPRESSÃO"), copyRect, 9, true),
            right);
    // Hidden by design. It sits over the copy caption, so whoever shows it at run time gets it in
    // that place.
    reimp.visible = false;
    out << reimp;

    out << fixed(QStringLiteral("Instituição:"), 14, 0, cap, true)
        << lbl(QStringLiteral("lblInstituicao"), 14, cap)
        << fixed(QStringLiteral("Autorização:"), 19, 0, cap, true)
        << lbl(QStringLiteral("lblAutorizacao"), 19, cap)
        << fixed(QStringLiteral("Data/Hora:"), 24, 0, cap, true)
        << lbl(QStringLiteral("lblDataHora"), 24, cap) << rule({}, 30, 0, w)
        << fixed(QStringLiteral("Estabelecimento Credenciado:"), 31, 0, 0, true)
        << lbl(QStringLiteral("lblFantasia"), 36, 0) << lbl(QStringLiteral("lblRazao"), 41, 0)
        << rule({}, 47, 0, w)
        << fixed(QStringLiteral("Identificação do Funcionário:"), 48, 0, 0, true)
        << fixed(QStringLiteral("Nome:"), 53, 0, cap) << lbl(QStringLiteral("lblNome"), 53, cap)
        << fixed(shortCaptions ? QStringLiteral("Depend.:") : QStringLiteral("Dependente:"), 58, 0,
               cap)
        << lbl(QStringLiteral("lblDependente"), 58, cap);
    // As a label with a design text, "Cartão:" shows unless the writer sets another caption,
    // unlike the fixed captions around it.
    ReportElement cardCaption = lbl(QStringLiteral("lblCartaoCap"), 63, 0, cap);
    cardCaption.text = QStringLiteral("Cartão:");
    // Sale data uses two columns. Captions at 0 and 45 are 12 mm wide; values run 12–42 and 57–87,
    // inside the right inset for both widths used (96 and 120).
    out << cardCaption << lbl(QStringLiteral("lblCartao"), 63, cap) << rule({}, 69, 0, w)
        << fixed(QStringLiteral("Dados da Venda:"), 70, 0, 0, true)
        << fixed(QStringLiteral("Data:"), 75, 0, 12) << lbl(QStringLiteral("lblData"), 75, 12, 30)
        << fixed(QStringLiteral("Hora:"), 75, 45, 12) << lbl(QStringLiteral("lblHora"), 75, 57, 30)
        << fixed(QStringLiteral("Valor:"), 80, 0, 12) << lbl(QStringLiteral("lblValor"), 80, 12, 30)
        << fixed(QStringLiteral("Parc.:"), 80, 45, 12)
        << lbl(QStringLiteral("lblParcelas"), 80, 57, 30);

    // The declaration is a label, so the writer can replace it. It wraps in 7-point type over
    // 87–103 mm, top-aligned.
    ReportElement memo = lbl(QStringLiteral("memDeclaracao"), 87, 0);
    memo.text = QStringLiteral(
        "Autorizo o Estabelecimento acima especificado, a receber do meu Empregador o valor "
        "dessa AUTORIZACAO, que sera descontada dos meus proventos, conforme convenio firmado "
        "com a Instituicao.");
    memo.rect.setHeight(16);
    memo.wordWrap = true;
    memo.font.size = 7;
    out << aligned(memo, Qt::AlignLeft | Qt::AlignTop);

    // The signature line is centred at 70 % of the width. With w = 96 it starts 14.4 mm in, is
    // 67.2 mm long and ends at 81.6 mm.
    out << rule(QStringLiteral("linAssinatura"), 112, w * 0.15, w * 0.7);
    // The RG line at 118 + 5 = 123 mm still ends inside the 124 mm frame.
    out << aligned(element(ReportElement::Text, QStringLiteral("lblAssinatura") + suffix,
                       QStringLiteral("Assinatura"), QRectF(x + 2, 112.5, w - 4, kRow)),
        Qt::AlignCenter)
        << element(ReportElement::Text, QStringLiteral("lblRG") + suffix, QStringLiteral("RG.:"),
               QRectF(x + 2 + w * 0.15, 118, w * 0.5, kRow));
    return out;
}

} // namespace

// No pipeline, so the detail band prints once.
ReportLayout rptAutoriz()
{
    ReportLayout l;
    l.name = QStringLiteral("rptAutoriz");
    ReportBand detail;
    detail.kind = ReportBand::Detail;
    detail.height = 130;
    // Two 96 mm copies with a 5 mm gap span 0–197 mm. That fits A4's 210 mm minus the two 6.35 mm
    // margins (197.3 mm).
    const qreal w = 96;
    detail.elements = receipt(0, w, QStringLiteral("1"), false, false,
                          QStringLiteral("1ª Via - Estabelecimento"))
        + receipt(w + 5, w, QStringLiteral("2"), false, false, QStringLiteral("2ª Via - Usuário"));
    l.bands = { detail };
    return l;
}

ReportLayout rptGrafMatric()
{
    ReportLayout l;
    l.name = QStringLiteral("rptGrafMatric");
    l.hasPipeline = true;
    l.pipeline.name = QStringLiteral("TxtGrafMatric");
    // One text field of up to 200 characters carries the copy caption.
    l.pipeline.fields = { { QStringLiteral("InfdaVia"), false, 200 } };
    ReportBand detail;
    detail.kind = ReportBand::Detail;
    detail.height = 130;
    // A single 120 mm copy with no suffix on the label names, and the short "Depend.:" caption.
    detail.elements = receipt(0, 120, QString(), true, true, QString());
    l.bands = { detail };
    return l;
}

} // namespace zx::layouts
