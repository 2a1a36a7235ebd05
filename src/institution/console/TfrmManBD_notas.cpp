// "Nota Fiscal Eletrônica": the issuing company's choice and the service invoices
// waiting to be sent.
#include "institution/console/TfrmManBD.h"

#include "institution/console/ConsoleSql.h"
#include "institution/console/RpsPendentes.h"

#include "common/Messages.h"
#include "common/widgets/TFrmTipCancel.h"
#include "platform/Platform.h"
#include "service/protocol/RecordList.h"

namespace zx {

QString TfrmManBD::escolheEmpresaNF()
{
    TFrmTipCancel dlg(this);
    dlg.setCaption(QStringLiteral("Nota Fiscal Eletrônica"));
    dlg.setGroupCaption(QStringLiteral("Selecione a empresa:"));
    dlg.setItems(RpsPendentes::itensEmpresa());
    // The choice starts on the first company. A dialog that is not accepted returns an empty
    // string, which callers treat as a cancel.
    dlg.setItemIndex(0);
    if (Platform::dialogs().runModal(dlg) != QDialog::Accepted)
        return {};
    return RpsPendentes::inscricao(dlg.itemIndex());
}

void TfrmManBD::btnConsRPSPendClick()
{
    const QString inscricao = escolheEmpresaNF();
    if (inscricao.isEmpty())
        return;
    // The pending count is read first. A failed read ends here.
    const QString qtde = m_wc.getVlrUnicoXML(id(), ConsoleSql::contaRpsPendentes(inscricao));
    if (m_wc.ultimaFalha())
        return;
    // The count is shown as received, before it is converted to a number.
    Platform::dialogs().message(kCaption, qtde, MsgIcon::None);
    const int n = qtde.trimmed().toInt();
    // The list is only offered for 1 to 99 pending invoices. For example, 0 or 150 ends after the
    // count is shown, and so does text that converts to 0.
    if (n <= 0 || n >= 100 || !confirma(QStringLiteral("Deseja exibir os RPS Pendentes?")))
        return;
    QString reply = m_wc.getDSXML(id(), ConsoleSql::listaRpsPendentes(inscricao), true);
    if (reply.startsWith(Twc::kErroClasse) || m_wc.trataErroServidor(reply, true))
        return;
    // The list folds "&" to "E" (the reply carries it escaped).
    reply.replace(QStringLiteral("e_e"), QStringLiteral("E"));
    protocol::TblTemp rows;
    protocol::setTblTempXMLSt(reply, rows);
    // A reply that parses to no records gets a warning instead of an empty listing.
    if (rows.isEmpty()) {
        Platform::dialogs().message(kCaption, QStringLiteral("O retorno veio sem registros!!!"), MsgIcon::Warning);
        return;
    }
    Platform::dialogs().message(kCaption, RpsPendentes::listagem(rows), MsgIcon::None);
}

} // namespace zx
