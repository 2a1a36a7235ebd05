/*
 * Lays out the printed slip page and fills it for one prepared slip. The layout is one detail
 * band: two receipts side by side at the top, a cut line, and the bank's compensation form below
 * with the bar code at the foot. Boxes come from caixa (frame, caption, optional value) and
 * headers from cabecalho; labels carry the suffix "1", "2" or "3" of their copy, so the
 * constructor sets each copy's bank name, code and agency/payee code in one loop. The constructor
 * reads DadosGerados, so the slip must be prepared first or those labels come out empty.
 */
#include "slips/TFrmVisuBoleto.h"

#include "printing/LayoutElements.h"
#include "slips/CodigoBarras.h"

namespace zx {

namespace {

constexpr qreal kLargura = 197.3; // A4 less the margins
constexpr qreal kLinha = 8.5; // height of a row of boxes
// Two receipts of 95 across 197.3 leave 7.3 between them; the second starts at 197.3 - 95 = 102.3.
constexpr qreal kLarguraRecibo = 95;
// The cut line is drawn 6 above this, at 154.
constexpr qreal kTopoFicha = 160; // the bank's part ends near the foot of the page
// 405 narrow elements of 0.254 mm: the standard's 103 mm for 44 digits.
constexpr qreal kLarguraBarras = 405 * 0.254;
constexpr qreal kAlturaBarras = 13;

const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;

// What a box shows under its caption.
struct Valor {
    // The defaults make caixa with no value draw only frame and caption, because an empty Text is
    // skipped.
    ReportElement::Kind kind = ReportElement::Text;
    QString name;
    QString text;
    bool bold = false;
    Qt::Alignment align = kEsquerda;
};

Valor campo(const char *name, bool bold = false, Qt::Alignment align = kEsquerda)
{
    return { ReportElement::Field, QLatin1String(name), {}, bold, align };
}
// The design text is what the layout carries until the constructor's setLabel replaces it.
Valor rotulo(const QString &name, const QString &design, Qt::Alignment align = kEsquerda)
{
    return { ReportElement::Label, name, design, false, align };
}
Valor fixo(const QString &text, Qt::Alignment align = kEsquerda)
{
    return { ReportElement::Text, {}, text, false, align };
}

// A framed box: small caption at the top, the value below it.
void caixa(QList<ReportElement> &out, qreal x, qreal y, qreal w, const QString &legenda,
    const Valor &v = {}, qreal h = kLinha)
{
    // Caption in the top 3 at size 5.5; the value starts at 3.1 and is h - 3.4 tall, 5.1 for a
    // standard 8.5 row, both inset 0.8 on each side.
    out << layout::element(ReportElement::Box, {}, {}, QRectF(x, y, w, h), 0)
        << layout::element(ReportElement::Text, {}, legenda, QRectF(x + 0.8, y + 0.2, w - 1.6, 3), 5.5);
    if (v.kind == ReportElement::Text && v.text.isEmpty())
        return;
    out << layout::element(
        v.kind, v.name, v.text, QRectF(x + 0.8, y + 3.1, w - 1.6, h - 3.4), 8, v.bold, v.align);
}

// Bank name, bank code in its own cell, and a title or the digitable line at the right.
void cabecalho(QList<ReportElement> &out, qreal x, qreal y, qreal w, const QString &sufixo,
    qreal nomeLargura, const ReportElement &direita)
{
    // The code cell sits 1 below the top; the right element starts 20 past the name cell and takes
    // the rest: 95 - 36 - 20 = 39 on a receipt, 197.3 - 42 - 20 = 135.3 on the form.
    out << layout::element(ReportElement::Label, QStringLiteral("lblNomeBanco") + sufixo,
        QStringLiteral("BANCO DO BRASIL"), QRectF(x, y, nomeLargura, 9), 10, true);
    out << layout::element(ReportElement::Box, {}, {}, QRectF(x + nomeLargura, y + 1, 19, 8), 0);
    out << layout::element(ReportElement::Label, QStringLiteral("lblCodBanco") + sufixo,
        QStringLiteral("001-9"), QRectF(x + nomeLargura, y + 1, 19, 8), 12, true, Qt::AlignCenter);
    // Copied so callers can build the element without a rectangle; its place is decided here.
    ReportElement d = direita;
    d.rect = QRectF(x + nomeLargura + 20, y, w - nomeLargura - 20, 9);
    out << d;
    out << layout::element(ReportElement::Line, {}, {}, QRectF(x, y + 9, w, 0), 0);
}

void recibo(QList<ReportElement> &out, qreal x, const QString &titulo, const QString &n)
{
    const qreal w = kLarguraRecibo;
    cabecalho(
        out, x, 0, w, n, 36, layout::element(ReportElement::Text, {}, titulo, {}, 9, true, kDireita));
    // Rows start at 10, under the header's line at 9; nine rows of 8.5 put the Sacado row at 78,
    // ending at 86.5, and the authentication text at 87.
    qreal y = 10;
    caixa(out, x, y, w, QStringLiteral("Vencimento"), campo("VENCI_BOLET", true, kDireita));
    caixa(out, x, y += kLinha, w, QStringLiteral("Agência/Código Cedente"),
        rotulo(QStringLiteral("lblAgCodCed") + n, {}, kDireita));
    caixa(out, x, y += kLinha, w / 2, QStringLiteral("Espécie"), fixo(QStringLiteral("R$")));
    caixa(out, x + w / 2, y, w / 2, QStringLiteral("Quantidade"),
        fixo(QStringLiteral("0,00"), kDireita));
    caixa(out, x, y += kLinha, w, QStringLiteral("(=) Valor do Documento"),
        campo("VALOR_BOLET", true, kDireita));
    caixa(out, x, y += kLinha, w / 2, QStringLiteral("(-) Desconto / Abatimento"));
    caixa(out, x + w / 2, y, w / 2, QStringLiteral("(+) Juros / Multa"));
    caixa(out, x, y += kLinha, w, QStringLiteral("(=) Valor Cobrado"));
    caixa(out, x, y += kLinha, w, QStringLiteral("Nosso Número"),
        campo("NOSSO_NUMER", false, kDireita));
    caixa(out, x, y += kLinha, w, QStringLiteral("Nº do Documento"),
        campo("NUMER_DOCUM", false, kDireita));
    caixa(out, x, y += kLinha, w, QStringLiteral("Sacado"), campo("DESCR_SACAD", true));
    out << layout::element(ReportElement::Text, {}, QStringLiteral("Autenticação Mecânica"),
        QRectF(x, y + kLinha + 0.5, w, 4), 6, false, kDireita);
}

void ficha(QList<ReportElement> &out, qreal y)
{
    // Right column width: 197.3 - 150 = 47.3.
    const qreal esq = 150; // the left column; the right one holds dates and amounts
    const qreal dir = kLargura - esq;
    // Suffix "3" names this header's labels lblNomeBanco3 and lblCodBanco3 for the constructor's
    // loop; its right side is the digitable line field.
    cabecalho(out, 0, y, kLargura, QStringLiteral("3"), 42,
        layout::element(ReportElement::Field, QStringLiteral("LINHA_DIGIT"), {}, {}, 11, true, kDireita));
    // With the page's top at 160, the rows fall at 170, 178.5, 187 and 195.5, and the instructions
    // block at 204.
    y += 10;
    caixa(out, 0, y, esq, QStringLiteral("Local de Pagamento"),
        fixo(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")));
    caixa(out, esq, y, dir, QStringLiteral("Vencimento"), campo("VENCI_BOLET", true, kDireita));
    y += kLinha;
    caixa(out, 0, y, esq, QStringLiteral("Cedente"), campo("DESCR_CEDEN"));
    caixa(out, esq, y, dir, QStringLiteral("Agência/Código Cedente"),
        rotulo(QStringLiteral("lblAgCodCed3"), {}, kDireita));
    y += kLinha;
    caixa(out, 0, y, 28, QStringLiteral("Data do Documento"), campo("DATA_EMISS"));
    caixa(out, 28, y, 40, QStringLiteral("Número do Documento"), campo("NUMER_DOCUM"));
    caixa(out, 68, y, 20, QStringLiteral("Espécie Doc."), fixo(QStringLiteral("DM")));
    caixa(out, 88, y, 14, QStringLiteral("Aceite"), fixo(QStringLiteral("N")));
    // Spans from 102 to the right column at 150, 48 wide.
    caixa(out, 102, y, esq - 102, QStringLiteral("Data do Processamento"), campo("DATA_PROCE"));
    caixa(out, esq, y, dir, QStringLiteral("Nosso Número"), campo("NOSSO_NUMER", false, kDireita));
    y += kLinha;
    caixa(out, 0, y, 28, QStringLiteral("Uso do Banco"));
    caixa(out, 28, y, 20, QStringLiteral("Carteira"), rotulo(QStringLiteral("lblCarteira"), {}));
    caixa(out, 48, y, 20, QStringLiteral("Espécie"), fixo(QStringLiteral("R$")));
    caixa(out, 68, y, 34, QStringLiteral("Quantidade"), fixo(QStringLiteral("0,00"), kDireita));
    caixa(out, 102, y, esq - 102, QStringLiteral("Valor"));
    caixa(out, esq, y, dir, QStringLiteral("(=) Valor do Documento"),
        campo("VALOR_BOLET", true, kDireita));
    y += kLinha;
    // Four rows tall (34), matching the four boxes stacked at the right from y to y + 3 * kLinha.
    const qreal instr = 4 * kLinha;
    out << layout::element(ReportElement::Box, {}, {}, QRectF(0, y, esq, instr), 0)
        << layout::element(ReportElement::Text, {},
               QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                              "responsabilidade do cedente.)"),
               QRectF(0.8, y + 0.2, esq - 1.6, 3), 5.5);
    // Top-aligned and wrapped, inset 2 at the sides and 5 from the top, leaving 34 - 6 = 28 for
    // the text.
    ReportElement instrucoes = layout::element(ReportElement::Field, QStringLiteral("INSTR_BOLET"), {},
        QRectF(2, y + 5, esq - 4, instr - 6), 8, false, Qt::AlignLeft | Qt::AlignTop);
    instrucoes.wordWrap = true;
    out << instrucoes;
    caixa(out, esq, y, dir, QStringLiteral("(+) Tarifa Bancária"),
        rotulo(QStringLiteral("lblTarifa"), QStringLiteral("0,00"), kDireita));
    caixa(out, esq, y + kLinha, dir, QStringLiteral("(-) Desconto/Abatimento"));
    caixa(out, esq, y + 2 * kLinha, dir, QStringLiteral("(+) Mora/Multa"));
    caixa(out, esq, y + 3 * kLinha, dir, QStringLiteral("(=) Valor Cobrado"));
    y += instr;
    // Payer's name and two address lines at steps of 4 from y + 3.2; on the page this block runs
    // from 238 to 255.
    const qreal sacado = 17;
    out << layout::element(ReportElement::Box, {}, {}, QRectF(0, y, kLargura, sacado), 0)
        << layout::element(
               ReportElement::Text, {}, QStringLiteral("Sacado"), QRectF(0.8, y + 0.2, 30, 3), 5.5)
        << layout::element(ReportElement::Field, QStringLiteral("DESCR_SACAD"), {},
               QRectF(2, y + 3.2, esq - 4, 4), 8, true)
        << layout::element(ReportElement::Field, QStringLiteral("END1_SACAD"), {},
               QRectF(2, y + 7.2, esq - 4, 4), 8)
        << layout::element(ReportElement::Field, QStringLiteral("END2_SACAD"), {},
               QRectF(2, y + 11.2, esq - 4, 4), 8)
        << layout::element(ReportElement::Text, {}, QStringLiteral("CPF/CNPJ do Sacado"),
               QRectF(esq + 0.8, y + 0.2, dir - 1.6, 3), 5.5)
        << layout::element(ReportElement::Field, QStringLiteral("CNPJ_SACAD"), {},
               QRectF(esq + 0.8, y + 3.2, dir - 1.6, 4), 8, false, kDireita);
    y += sacado;
    // Starts 40 left of the right column, so it is 87.3 wide; the bars follow 6 below, from 261 to
    // 274.
    out << layout::element(ReportElement::Text, {},
        QStringLiteral("Autenticação mecânica - Ficha de Compensação"),
        QRectF(esq - 40, y + 0.5, dir + 40, 4), 6, false, kDireita);
    // Clear space on every side of the bars: nothing is printed within 6 mm of them.
    out << layout::element(ReportElement::Bars, QStringLiteral("imgCodBarras"), {},
        QRectF(6, y + 6, kLarguraBarras, kAlturaBarras), 0);
}

} // namespace

ReportLayout TFrmVisuBoleto::layout()
{
    ReportLayout l;
    l.name = QStringLiteral("TFrmVisuBoleto");
    l.hasPipeline = true;
    l.pipeline = LinhaBoleto::pipeline();
    ReportBand detail;
    detail.kind = ReportBand::Detail;
    // Holds the whole page: the form's bars end at 274, within these 280.
    detail.height = 280;
    // The first receipt at x = 0, the second flush right at 102.3.
    recibo(detail.elements, 0, QStringLiteral("Recibo do Sacado"), QStringLiteral("1"));
    recibo(detail.elements, kLargura - kLarguraRecibo, QStringLiteral("Recibo de Entrega"),
        QStringLiteral("2"));
    // Where the page is cut: the receipts above, the bank's part below.
    detail.elements << layout::element(
        ReportElement::Line, {}, {}, QRectF(0, kTopoFicha - 6, kLargura, 0), 0);
    ficha(detail.elements, kTopoFicha);
    l.bands = { detail };
    return l;
}

TFrmVisuBoleto::TFrmVisuBoleto(const TBoleto &boleto, const LinhaBoleto &linha)
    : m_report(layout())
{
    const TDadosGerados &d = boleto.DadosGerados();
    // The same suffixes the receipts ("1", "2") and the form ("3") gave their labels; the layout's
    // own texts are replaced here.
    for (const QString n : { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }) {
        m_report.setLabel(QStringLiteral("lblNomeBanco") + n, d.NomeBanco);
        m_report.setLabel(QStringLiteral("lblCodBanco") + n, d.CodigoBancoComDigito);
        m_report.setLabel(QStringLiteral("lblAgCodCed") + n, d.AgenciaCodigoCedente);
    }
    // The portfolio as the slip holds it after preparation, "18" when it was empty.
    m_report.setLabel(QStringLiteral("lblCarteira"), boleto.Carteira);
    m_report.setLabel(QStringLiteral("lblTarifa"), QStringLiteral("0,00"));
    // The bar code element is filled through setLabel under its element name.
    m_report.setLabel(QStringLiteral("imgCodBarras"), CodificarI25(boleto));
    // One record, so the detail band and the page print once.
    m_report.setRecords({ linha.registro() });
}

} // namespace zx
