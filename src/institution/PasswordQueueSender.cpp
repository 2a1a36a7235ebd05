/*
 * Sends card-holder passwords to the server and keeps the ones that did not get through in the
 * queue. enviaSenhas shows a short wait, reduces each CPF to digits and each password to text
 * without accents and with "&" replaced, and sends the list through altIdUser. On success those
 * holders leave the queue; otherwise they are written to it with the station's CNPJ.
 * reenviaPendentes reads the whole queue, asks the user, and passes everything to enviaSenhas as
 * one request, so a failed resend simply writes the same rows again.
 */
#include "institution/PasswordQueueSender.h"

#include "institution/CardMaintenanceCalls.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"

#include <QColor>
#include <QThread>

namespace zx::envioSenhas {

QString listaSenhas(const QList<SenhaPendente> &senhas)
{
    QList<QStringList> linhas;
    for (const SenhaPendente &s : senhas)
        linhas.append({s.cpf, s.senha});
    // Each holder becomes one row with the columns CPF_FUNCI then ID_USER, in the order of the
    // list.
    return protocol::joinLines(
        protocol::getXMLListV({QStringLiteral("CPF_FUNCI"), QStringLiteral("ID_USER")}, linhas));
}

bool enviaSenhas(Twc &wc, DbfTable &idEnviar, const QList<SenhaPendente> &senhas)
{
    // A short pause shown to the holder while the password is "evaluated".
    mostraAguarde(QStringLiteral("AGUARDE!!! Avaliando a senha..."), QColor(Qt::blue));
    // Two hundred steps with a sleep of at least 1 ms each, so the pause lasts at least 200 ms
    // plus the time spent drawing.
    for (int i = 0; i < 200; ++i) {
        passoAguarde(200);
        QThread::msleep(1);
    }
    fechaAguarde();

    // The cleaned values are both sent and used as queue keys, so the queue sees the same CPFs the
    // server got: "123.456.789-09" becomes "12345678909" and the password "a&b" becomes "ae_eb".
    QList<SenhaPendente> limpas;
    for (const SenhaPendente &s : senhas)
        limpas.append({funcao::SoNumero(s.cpf),
                       funcao::RemoveAcento(s.senha).replace(u'&', QStringLiteral("e_e"))});
    PasswordQueue fila(idEnviar);
    if (chamadasCartao::altIdUser(wc, listaSenhas(limpas))) {
        fila.remove(limpas);
        Platform::dialogs().message(kCaption, QStringLiteral("Informação enviada com sucesso!!!"),
                                    MsgIcon::Information, MsgButton::Ok);
        return true;
    }
    // enfileira keeps one row per CPF with the latest password, so sending a holder again replaces
    // the waiting password.
    fila.enfileira(wc.cnpjEstac, limpas);
    Platform::dialogs().message(
        kCaption,
        QStringLiteral("As informações não foram enviadas. Ficarão pendentes para posterior envio!!!"),
        MsgIcon::Error, MsgButton::Ok);
    return false;
}

void reenviaPendentes(Twc &wc, DbfTable &idEnviar)
{
    // A temporary queue object; pendentes closes the table again before returning.
    const QList<SenhaPendente> pendentes = PasswordQueue(idEnviar).pendentes();
    if (pendentes.isEmpty())
        return;
    if (!Platform::dialogs().yesNo(kCaption,
                                   QStringLiteral("Existe envio para a web pendente. Deseja efetuar agora?"),
                                   MsgButton::Yes))
        return;
    // Queued rows were cleaned before being stored, so cleaning them again in enviaSenhas leaves
    // them unchanged.
    enviaSenhas(wc, idEnviar, pendentes);
}

} // namespace zx::envioSenhas
