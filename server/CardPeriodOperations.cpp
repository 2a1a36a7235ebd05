/*
 * Answers kv2 getAutUserPer with one employee's card instalments in a competence. A call whose
 * identity failed gets kIdentityRefused. Otherwise purchases reads the first row of prmCons and
 * rejects a missing institution, CPF or competence. It then filters the institution's employee
 * instalments from ClosingService by CPF and sale kind, and joins the kept rows, in kColumns
 * order, into one record-list text.
 */
#include "CardPeriodOperations.h"

#include "DocDigits.h"
#include "ReplyText.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TRegist.h"

namespace zx::server {

const QStringList CardPeriodOperations::kColumns { "NUMER_CARTA", "AUTOR_VENDA", "DATA_VENDA",
    "HORA_VENDA", "VALOR_PARCE", "LOCAL_COMPRA", "DESCR_FUNCI", "MATRI_FUNCI", "TIPO_VENDA",
    "PARCELA" };

QList<ServiceHandler::OperationKey> CardPeriodOperations::operations() const
{
    return { { QStringLiteral("kv2"), QStringLiteral("getAutUserPer") } };
}

OperationResult CardPeriodOperations::handle(const OperationCall &call)
{
    OperationResult r;
    r.value = call.identityOk ? purchases(call.text("prmCons")) : errorReply(kIdentityRefused);
    return r;
}

QString CardPeriodOperations::purchases(const QString &text) const
{
    protocol::TblTemp rows;
    if (!protocol::setTblTempXMLSt(text, rows) || rows.isEmpty())
        return errorReply(QStringLiteral("REQUISICAO INVALIDA"));
    auto field = [&](const char *name) {
        return protocol::vlrRegByName(rows.first(), QLatin1String(name)).trimmed();
    };
    const QString inst = digitsOf(field("CNPJ_INSTI"));
    const QString cpf = digitsOf(field("CPF_FUNCI"));
    if (inst.isEmpty() || cpf.isEmpty())
        return errorReply(QStringLiteral("INSTITUICAO OU CPF NAO INFORMADO"));
    const Competence c = Competence::parse(field("COMPET"));
    if (!c.valid())
        return errorReply(QStringLiteral("COMPETENCIA INVALIDA"));
    // An ordinary sale has an empty kind or "0". With "4" requested, every instalment of any other
    // kind is kept and the ordinary ones are skipped; any other value keeps only the ordinary
    // ones.
    const bool loyalty = field("TIPO_VENDA") == u"4";
    QList<QStringList> out;
    for (const Instalment &i :
        m_closings.instalments(c, inst, {}, ClosingService::Holders::Employees)) {
        const bool ordinary = i.saleKind.isEmpty() || i.saleKind == u"0";
        if (i.cpf != cpf || ordinary == loyalty)
            continue;
        // The last column joins the instalment's number and count, e.g. 2 and 3 give "2/3"; an
        // ordinary kind is sent as "0" even when stored empty.
        QStringList row { i.card, i.autor, i.saleDate.toString(QStringLiteral("dd/MM/yyyy")),
            i.hora, i.value.format(2, true), i.merchantName, i.name, i.matricula,
            ordinary ? QStringLiteral("0") : i.saleKind,
            QStringLiteral("%1/%2").arg(i.number).arg(i.count) };
        for (QString &v : row)
            v = replyValue(v);
        out << row;
    }
    return protocol::joinLines(protocol::getXMLListV(kColumns, out));
}

} // namespace zx::server
