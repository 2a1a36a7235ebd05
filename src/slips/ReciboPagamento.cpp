/*
 * Builds and shows a payment receipt. It uses a fixed report layout with one detail band, the four
 * caption-plus-value texts of a receipt, and a data file that holds the same record twice so the
 * band prints both copies.
 */
#include "slips/ReciboPagamento.h"

#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/Identifiers.h"
#include "platform/Platform.h"
#include "printing/LayoutElements.h"
#include "printing/ReportDataFile.h"

#include <QLocale>

namespace zx {

ReportLayout ReciboPagamento::layout()
{
    ReportLayout l;
    l.name = QStringLiteral("RptRecibo");
    l.hasPipeline = true;
    // On caption lengths: "FAVORECIDO: " takes 12 of Favorecido's 72 characters, and "CPF/CNPJ: "
    // takes 10 of CPFCNPJ's 30.
    l.pipeline.name = QStringLiteral("txtRecibo");
    // Each field carries its caption ("R$: ", "FAVORECIDO: ", "CPF/CNPJ: ") in front of
    // the value, so the fields are as wide as caption and value together: a CNPJ or an
    // amount of millions is never cut.
    l.pipeline.fields = { { QStringLiteral("Valor"), false, 20 },
        { QStringLiteral("Historico"), false, 1000 }, { QStringLiteral("Favorecido"), false, 72 },
        { QStringLiteral("CPFCNPJ"), false, 30 } };
    // w is the width of the outer box; the other rectangles are placed relative to it, in the
    // layout's own units.
    const qreal w = 197.3;
    ReportBand d;
    d.kind = ReportBand::Detail;
    d.height = 140; // two copies on an A4 page
    const Qt::Alignment centro = Qt::AlignCenter;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    d.elements << layout::element(ReportElement::Box, {}, {}, QRectF(0, 0, w, 132), 0)
               << layout::element(ReportElement::Text, {}, QStringLiteral("ZENTRIX"), QRectF(5, 4, 60, 10),
                      16, true)
               << layout::element(ReportElement::Text, {}, QStringLiteral("RECIBO"), QRectF(0, 4, w, 10),
                      18, true, centro);
    // The amount in a box of its own at the right, as receipts show it.
    d.elements << layout::element(ReportElement::Box, {}, {}, QRectF(w - 60, 4, 55, 10), 0)
               << layout::element(ReportElement::Field, QStringLiteral("Valor"), {},
                      QRectF(w - 58, 4, 51, 10), 12, true, direita);
    // The history field is 30 high and wraps words, so a long reference runs over several lines.
    ReportElement historico = layout::element(ReportElement::Field, QStringLiteral("Historico"), {},
        QRectF(10, 24, w - 20, 30), 11, false, Qt::AlignLeft | Qt::AlignTop);
    historico.wordWrap = true;
    ReportElement declaracao = layout::element(ReportElement::Text, {},
        QStringLiteral("Por ser verdade, firmamos o presente RECIBO em 02(duas) vias de igual "
                       "teor e forma, para uma só validade, dando plena e total quitação."),
        QRectF(10, 56, w - 20, 14), 11, false, Qt::AlignLeft | Qt::AlignTop);
    declaracao.wordWrap = true;
    // The place and date come from a label that prepara fills in, not from a field, so both copies
    // show the same text. The line at height 104 is the signature line just above the payee's
    // name.
    d.elements << historico << declaracao
               << layout::element(ReportElement::Label, QStringLiteral("LblLocDatRec"), {},
                      QRectF(10, 76, w - 20, 6), 11, false, direita)
               << layout::element(ReportElement::Line, {}, {}, QRectF(w / 2 - 55, 104, 110, 0), 0)
               << layout::element(ReportElement::Field, QStringLiteral("Favorecido"), {},
                      QRectF(10, 105, w - 20, 6), 10, true, centro)
               << layout::element(ReportElement::Field, QStringLiteral("CPFCNPJ"), {},
                      QRectF(10, 111, w - 20, 6), 10, false, centro);
    l.bands = { d };
    return l;
}

QStringList ReciboPagamento::campos(const QString &referencia, const QString &favorecido,
    const QString &cpfCnpj, const Money &valor)
{
    const QString quantia = valor.format(2, true);
    // The four texts follow the pipeline's field order: Valor, Historico, Favorecido, CPFCNPJ. The
    // amount appears twice: in figures in the box, and in figures and words in the history.
    return { QStringLiteral("R$: ") + quantia,
        QStringLiteral("Recebi(emos) da ZENTRIX ADMINISTRAÇÃO LTDA, a importância supra "
                       "mencionada de ")
            + quantia + QStringLiteral(" (") + TFuncao::NR_Extenso(valor)
            + QStringLiteral("), REFERENTE A ") + referencia + QLatin1Char('.'),
        QStringLiteral("FAVORECIDO: ") + favorecido,
        QStringLiteral("CPF/CNPJ: ") + funcao::FmtCNPJ_CPF(cpfCnpj) };
}

QString ReciboPagamento::localData(const QDate &dia)
{
    // A Brazilian Portuguese locale gives Portuguese weekday and month names, whatever the system
    // locale is.
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("Itaquerena/PA, ")
        + pt.toString(dia, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy")) + QLatin1Char('.');
}

std::optional<Report> ReciboPagamento::prepara(const QString &referencia, const QString &favorecido,
    const QString &cpfCnpj, const Money &valor)
{
    const QStringList via = campos(referencia, favorecido, cpfCnpj, valor);
    ReportDataFile arquivo;
    // The same record is added twice because one detail band per record gives the two copies of
    // the receipt that the declaration speaks of.
    arquivo.addRecord(via);
    arquivo.addRecord(via);
    // When the data file cannot be written, the user sees its path and nothing is prepared.
    if (!arquivo.save()) {
        MsgErro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo.path());
        return std::nullopt;
    }
    Report r(layout());
    r.setDataFile(arquivo.path());
    // The day comes from Platform::clock(), not straight from the system date.
    r.setLabel(QStringLiteral("LblLocDatRec"), localData(Platform::clock().today()));
    return r;
}

bool ReciboPagamento::imprime(const QString &referencia, const QString &favorecido,
    const QString &cpfCnpj, const Money &valor)
{
    const std::optional<Report> r = prepara(referencia, favorecido, cpfCnpj, valor);
    // The preview is shown only for a prepared report; otherwise imprime returns false.
    if (!r)
        return false;
    r->preview();
    return true;
}

} // namespace zx
