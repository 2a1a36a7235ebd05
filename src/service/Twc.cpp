/*
 * Holds the service client's own state and helpers: the connection messages, the single client
 * instance with a per-run scrambling key, and the scrambled cache of the web user.
 * guardaUsuarioWeb scrambles the credentials as they are stored, and usuarioWeb unscrambles them
 * on each read, so clear text exists only inside a request. Identity, packing and the current
 * failure are forwarded to protocol and ServiceCall. trataErroServidor applies the reply
 * conventions: contemErro, then getParam, then verificaUsuarioRejeitado.
 */
#include "service/Twc.h"

#include "common/Messages.h"
#include "platform/Platform.h"
#include "service/ServiceCall.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"

#include <QRandomGenerator>
#include <memory>

namespace zx {

QString textoMsgConexao(MsgConexao m)
{
    switch (m) {
    case MsgConexao::Nenhuma:
        return {};
    case MsgConexao::Internet:
        return kMsgConexaoInternet;
    case MsgConexao::PaginaInternet:
        return kMsgConexaoPagina;
    case MsgConexao::Relatorio:
        return kMsgConexaoRelatorio;
    }
    // Reached only for a value outside the enum's named cases.
    return {};
}

void mostraMsgConexao(MsgConexao m, const QString &motivo)
{
    if (m == MsgConexao::Nenhuma)
        return;
    // The plain reason goes on its own line under the fixed text; an empty reason shows the fixed
    // text alone.
    MsgErro(motivo.isEmpty() ? textoMsgConexao(m) : textoMsgConexao(m) + u'\n' + motivo);
}

Twc::Twc(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("WC"));
    // Sixteen key bytes, each drawn from 1 to 255 by the system generator, and new on every run.
    m_chave.resize(16);
    for (char &c : m_chave)
        c = char(QRandomGenerator::system()->bounded(1, 256));
}

Twc::~Twc() = default;

Twc &Twc::instance()
{
    // A function-local static is built on the first call, its initialisation is thread-safe by C++
    // rules, and it is destroyed at program exit.
    static std::unique_ptr<Twc> wc(new Twc);
    return *wc;
}

// A per-run XOR of the UTF-16 units: the credentials never sit in memory in clear
// between calls, and nothing of them survives the run.
QString Twc::scramble(const QString &text) const
{
    QString out = text;
    // Unit i uses key byte i % 16, and the mask's high byte is fixed, so applying the same XOR
    // twice restores the text.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(out.at(i).unicode() ^ (0x5A00 | uchar(m_chave.at(i % m_chave.size()))));
    return out;
}

QString Twc::unscramble(const QString &text) const
{
    // XOR is its own inverse, so unscrambling is the same operation.
    return scramble(text);
}

UsuarioWeb Twc::usuarioWeb() const
{
    return { unscramble(m_loginWeb), unscramble(m_senhaWeb) };
}

void Twc::guardaUsuarioWeb(const UsuarioWeb &u)
{
    m_loginWeb = scramble(u.login);
    m_senhaWeb = scramble(u.senha);
}

void Twc::limpaLoginWeb()
{
    m_loginWeb.clear();
    m_senhaWeb.clear();
}

QString Twc::getIDWeb() const
{
    // The id comes from the platform clock's local date, so it changes at local midnight.
    return protocol::getIDWeb(Platform::clock().today());
}
QString Twc::getIDWebMD5() const
{
    return protocol::getIDWebMD5(Platform::clock().today());
}

QByteArray Twc::zip(const QString &text)
{
    return protocol::getZip(text);
}

QString Twc::unzip(const QByteArray &packed)
{
    return ServiceCall::unzip(packed);
}

ServiceError Twc::falhaAtual() const
{
    return ServiceCall::falhaAtual();
}

bool Twc::contemErro(const QString &reply)
{
    // A case-sensitive substring found anywhere in the reply.
    return reply.contains(QLatin1String("ERRO ENCONTRADO:"));
}

bool Twc::contemSucesso(const QString &reply)
{
    return reply.contains(QLatin1String("SUCESSO"));
}

void Twc::verificaUsuarioRejeitado(const QString &reply)
{
    // Upper-casing first lets "usuario" or "Usuario" also clear the cache.
    if (reply.toUpper().contains(QLatin1String("USUARIO")))
        limpaLoginWeb();
}

bool Twc::trataErroServidor(const QString &reply, bool mensaRetor)
{
    if (!contemErro(reply))
        return false;
    // With mensaRetor set, only the text between "MENSA_RETOR", its "=" and the next "|" is shown,
    // not the whole reply.
    Platform::dialogs().message(kCaption,
        mensaRetor ? getParam(reply, QStringLiteral("MENSA_RETOR")) : reply, MsgIcon::Error,
        MsgButton::Ok);
    verificaUsuarioRejeitado(reply);
    return true;
}

} // namespace zx
