// The web user (validation at the counter, cached credentials for the operations that
// carry it) and the card holder's password prompt.
#include "service/Twc.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "platform/Platform.h"
#include "service/SenhasFracas.h"
#include "service/TFrmEnvUser.h"
#include "service/TFrmValUserWeb.h"
#include "service/protocol/RecordList.h"

namespace zx {

bool Twc::rodaDialogoUsuario(UsuarioWeb &usuario)
{
    // A fresh dialog on the stack for each prompt; anything but Accepted counts as cancelled.
    TFrmValUserWeb dlg;
    if (Platform::dialogs().runModal(dlg) != QDialog::Accepted)
        return false;
    usuario.login = dlg.usuario();
    usuario.senha = dlg.senha();
    return true;
}

bool Twc::obtemUsuarioWeb(bool reusar, UsuarioWeb &usuario)
{
    // The cache is reused only when the caller allows it; otherwise the prompt runs, and accepted
    // credentials replace the cache.
    if (reusar && temUsuarioWeb()) {
        usuario = usuarioWeb();
        return true;
    }
    if (!rodaDialogoUsuario(usuario))
        return false;
    guardaUsuarioWeb(usuario);
    return true;
}

bool Twc::setLoginStrEnv(QString &parametros, bool reusar)
{
    auto acrescenta = [&](const UsuarioWeb &u) {
        parametros
            += QStringLiteral("&LOGIN_USER=") + u.login + QStringLiteral("&SENHA_USER=") + u.senha;
    };
    if (reusar && temUsuarioWeb()) {
        acrescenta(usuarioWeb());
        // True means a dialog was shown and accepted; reuse returns false with the parameters
        // already appended.
        return false; // no dialog was shown
    }
    UsuarioWeb u;
    if (!rodaDialogoUsuario(u)) {
        // On cancel the whole parameter string is cleared, not just left without credentials.
        parametros.clear();
        return false;
    }
    acrescenta(u);
    guardaUsuarioWeb(u);
    return true;
}

bool Twc::valUserWeb(QString &login)
{
    UsuarioWeb aceito;
    if (!valUserWeb(aceito))
        return false;
    login = aceito.login;
    return true;
}

bool Twc::valUserWeb(UsuarioWeb &aceito)
{
    // Restores the program formats on every return, including an early return on cancel.
    ProgramFormatsGuard formatos;
    UsuarioWeb u;
    if (!rodaDialogoUsuario(u))
        return false;
    // The login is trimmed, the password is sent as typed, the CNPJ is reduced to digits, and
    // TIPO_AUTOR is the fixed "VD".
    const QString pedido
        = protocol::recordListText({ QStringLiteral("LOGIN_USER"), QStringLiteral("SENHA_USER"),
                                       QStringLiteral("CNPJ_FORNE"), QStringLiteral("TIPO_AUTOR") },
            { u.login.trimmed(), u.senha, funcao::SoNumero(cnpjEstac).trimmed(),
                QStringLiteral("VD") });
    const QString resposta
        = operacao(FormaOperacao { .aguarde = QStringLiteral("Aguarde. Validando o usuário!!!"),
                       .falha = MsgConexao::PaginaInternet },
            QString(), [&] {
                return chama(QStringLiteral("kv3"), QStringLiteral("getUserOk"), { pedido })
                    .toString();
            });
    if (m_ultimaFalha)
        return false;
    // Unlike contemSucesso, this check ignores case; the cache is never written here.
    if (resposta.toUpper().contains(QLatin1String("SUCESSO"))) {
        aceito = u;
        return true;
    }
    Platform::dialogs().message(kCaption, resposta, MsgIcon::None, MsgButton::Ok);
    return false;
}

QString Twc::getEnvUser(const QString &prompt, bool novaSenha, bool dica)
{
    TFrmEnvUser dlg(novaSenha);
    dlg.prepara(prompt, corAguarde, dica);
    Platform::dialogs().runModal(dlg);
    QString senha = dlg.resultado();
    // The sequence check runs only for new passwords, and skips blank answers and the literal
    // "SS".
    if (novaSenha && !senha.trimmed().isEmpty() && senha != QLatin1String("SS")
        && temSequenciaDeTres(senha)) {
        Platform::dialogs().message(kCaption,
            QStringLiteral("Não é permitido três ou mais caracteres em seqüência!!!"),
            MsgIcon::Error, MsgButton::Ok);
        // After the message, the answer is replaced by senhaSubstitutaSequencia's value instead of
        // asking again.
        senha = senhaSubstitutaSequencia();
    }
    return senha;
}

} // namespace zx
