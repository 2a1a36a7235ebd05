/*
 * Builds the rptExtRes columnar layout read through the TxtExtRes pipeline, its three-column map,
 * and the texts for its summary block. That block is a frame, a caption and a memo, all invisible
 * by default. A caller shows them by name and fills the memo with termoCancelamento or recibo.
 * retiraCancelamento cuts the cancellation data block out of a server reply and leaves the rest of
 * the reply in place.
 */
#include "pagekit/ExtResLayout.h"

#include "common/core/Identifiers.h"
#include "printing/LayoutElements.h"
#include "service/protocol/TextRules.h"

namespace zx::extres {

ColumnarLayout rptExtRes()
{
    ColumnarLayout l;
    l.name = QStringLiteral("rptExtRes");
    l.pipeline = QStringLiteral("TxtExtRes");
    l.fields = { { "Especific", false, 80 }, { "Valor", false, 15 }, { "Historico", false, 200 } };
    l.title = QStringLiteral("EXTRATO RESUMIDO");
    l.labels = { { "lblEstabel2", {} }, { "lblPeriodo2", {} } };
    l.columns = { { "Especificação", "Especific", 70, {} },
        { "Valor", "Valor", 28, Qt::AlignRight | Qt::AlignVCenter },
        { "Histórico", "Historico", 0, {} } };

    // The term / receipt block: a frame that grows with the memo inside it.
    const qreal page = l.paperMm.width() - 2 * 6.35;
    // page is the paper width less 6.35 on each side. The frame starts 17 high and, with stretch
    // set, grows along with the memo inside it.
    ReportElement frame = layout::box(QRectF(0, 0, page, 17), kGradTerm);
    frame.stretch = true;
    frame.visible = false;
    ReportElement caption = layout::element(ReportElement::Text, kLblTerm1,
        QStringLiteral("TERMO DE CANCELAMENTO DO CARTÃO"), QRectF(0, 2, page, 6), 11, true,
        Qt::AlignCenter);
    caption.visible = false;
    // The memo sits 6 in from each side of the frame (width page - 12) below the caption. It
    // word-wraps and stretches, so a long term or receipt enlarges the block.
    ReportElement memo = layout::label(kMemTerCanc, QString(), QRectF(6, 10, page - 12, 4), 9);
    memo.align = Qt::AlignLeft | Qt::AlignTop;
    memo.wordWrap = true;
    memo.stretch = true;
    memo.visible = false;
    l.summaryBlock = { frame, caption, memo };
    // The block's base height equals the frame's starting 17.
    l.summaryBlockHeight = 17;
    return l;
}

ReportColumnMap map()
{
    // Three reply columns taken in order with no conversion, so the value keeps its received text.
    return ReportColumnMap().column(0).column(1).column(2);
}

// Card and CPF go through the shared formatters; dataHora is used as given. Empty strings make
// blank lines, and the line of 37 underscores is where the employee signs.
QStringList termoCancelamento(const QString &card, const QString &cpf, const QString &dataHora)
{
    return { QStringLiteral("Cartão...: ") + protocol::fmtCartao(card),
        QStringLiteral("CPF......: ") + funcao::FmtCNPJ_CPF(cpf),
        QStringLiteral("Data/Hora: ") + dataHora, QString(),
        QStringLiteral("Pelo presente Termo de Cancelamento, reconheço o débito acima "
                       "especificado e autorizo o meu empregador a descontar da minha rescisão."),
        QString(), QString(), QString(), QString(37, u'_'),
        QStringLiteral("Assinatura do funcionário"), QString(),
        QStringLiteral("Obs.: Toda e qualquer compra efetuada após o cancelamento, será de "
                       "inteira responsabilidade da ZENTRIX ADMINISTRAÇÃO LTDA.") };
}

QStringList recibo()
{
    return { QStringLiteral("                                     R E C I B O"), QString(),
        QString(),
        QStringLiteral("RECEBI(EMOS) da ZENTRIX ADMINISTRAÇÃO LTDA, a importância acima "
                       "especificada, referente à quitação de compras efetuadas através do "
                       "Cartão ZENTrix, relativo ao período informado."),
        QString(), QString(), QStringLiteral("_____/_____/________."), QString(), QString(),
        QString(37, u'_'), QStringLiteral("             Assinatura") };
}

QString retiraCancelamento(QString &reply)
{
    static const QString open = QStringLiteral("<DADOS_CANCE>");
    static const QString close = QStringLiteral("</DADOS_CANCE>");
    const qsizetype from = reply.indexOf(open);
    if (from < 0)
        return {};
    // The closing tag is searched only after the opening one, so an earlier stray closing tag is
    // ignored. If either tag is missing, nothing is removed.
    const qsizetype to = reply.indexOf(close, from + open.size());
    if (to < 0)
        return {};
    const QString inside = reply.mid(from + open.size(), to - from - open.size());
    // Removes both tags and their contents. For example, "a<DADOS_CANCE>x</DADOS_CANCE>b" leaves
    // "ab" and returns "x".
    reply.remove(from, to + close.size() - from);
    return inside;
}

} // namespace zx::extres
