/*
 * Wraps a QNetworkAccessManager owned as a child of this object. aplicaConexao copies the station
 * settings into members and apply pushes the time-out and proxy into the manager. request builds
 * each request with the time-out, the CA_WS trust settings for https and, for http through a
 * basic-auth proxy, the credentials up front. get stores the reply's SSL errors on it so that
 * motivoFalha can later tell a trust failure apart.
 */
#include "config/StationHttpClient.h"

#include "common/core/Cp1252.h"
#include "config/ServerTrust.h"
#include "config/StationSettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace zx {

StationHttpClient::StationHttpClient(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    // With the member defaults this sets 60000 ms and no proxy.
    apply();
}

void StationHttpClient::setReadTimeout(int ms)
{
    m_readTimeout = ms;
    // Set on the manager too, so requests not built by request() get the same limit.
    m_manager->setTransferTimeout(ms);
}

void StationHttpClient::aplicaConexao(const StationSettings &settings)
{
    // Seconds to milliseconds, e.g. TEMPLIMIT 30 becomes 30000.
    setReadTimeout(settings.tempLimit() * 1000);
    m_useProxy = settings.proxyUtil();
    if (m_useProxy) {
        // Empty keys leave what was applied before, as the settings are edited by hand.
        const QString host = settings.proxyServ();
        if (!host.isEmpty())
            m_host = host;
        bool ok = false;
        const QString portText = settings.proxyPort().trimmed();
        const uint port = portText.toUInt(&ok, 10);
        // Trimmed decimal text only: " 8080 " gives 8080, while "abc" or "70000" keep the port
        // applied before.
        if (!portText.isEmpty() && ok && port <= 65535)
            m_port = quint16(port);
        const QString user = settings.proxyUser();
        if (!user.isEmpty())
            m_user = user;
        const QString pass = settings.proxyPass();
        if (!pass.isEmpty())
            m_password = pass;
    }
    // The basic flag and the CA file are taken even when PROXY_UTIL is off.
    m_basic = settings.proxyAutBas();
    m_caFile = ServerTrust::caFile(settings);
    apply();
}

QNetworkProxy StationHttpClient::proxy() const
{
    return m_manager->proxy();
}

void StationHttpClient::apply()
{
    m_manager->setTransferTimeout(m_readTimeout);
    // A proxy switched on without any host ever given means a direct connection.
    if (!m_useProxy || m_host.isEmpty()) {
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    QNetworkProxy p(QNetworkProxy::HttpProxy, m_host, m_port);
    // Credentials are given to the proxy only with basic authentication on.
    if (m_basic) {
        p.setUser(m_user);
        p.setPassword(m_password);
    }
    m_manager->setProxy(p);
}

QNetworkRequest StationHttpClient::request(const QUrl &url) const
{
    QNetworkRequest r(url);
    r.setTransferTimeout(m_readTimeout);
    // The scheme test here ignores case, while the header below is added only for a scheme spelled
    // exactly "http".
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        r.setSslConfiguration(ServerTrust::configuration(m_caFile));
    if (m_useProxy && !m_host.isEmpty() && m_basic && url.scheme() == QLatin1String("http")) {
        // The user and password are joined and encoded as Windows-1252 before Base64, e.g. user
        // "a" and password "b" give "a:b" and the token "YTpi".
        const QByteArray token = cp1252::encode(m_user + QLatin1Char(':') + m_password).toBase64();
        r.setRawHeader("Proxy-Authorization", QByteArray("Basic ") + token);
    }
    return r;
}

namespace {
const char *const kSslErrorsProperty = "zxSslErrors";
} // namespace

QNetworkReply *StationHttpClient::get(const QUrl &url)
{
    QNetworkReply *reply = m_manager->get(request(url));
    // Kept on the reply so that whoever reads its failure can say why.
    connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &errors) {
        reply->setProperty(kSslErrorsProperty, QVariant::fromValue(errors));
    });
    return reply;
}

QString StationHttpClient::motivoFalha(const QNetworkReply *reply)
{
    // No reply or no error gives an empty reason.
    if (!reply || reply->error() == QNetworkReply::NoError)
        return {};
    // A reply that never reported SSL errors has no property, which gives an empty list and so an
    // empty reason.
    return ServerTrust::motivo(reply->property(kSslErrorsProperty).value<QList<QSslError>>());
}

} // namespace zx
