/*
 * Wraps each accepted descriptor in a QSslSocket with the stored configuration, starts the
 * server-side handshake and queues the socket as a pending connection at once.
 */
#include "TlsTcpServer.h"

#include <QSslSocket>
#include <unistd.h>

namespace zx::server {

TlsTcpServer::TlsTcpServer(const QSslConfiguration &config, QObject *parent)
    : QTcpServer(parent)
    , m_config(config)
{
}

void TlsTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    socket->setSslConfiguration(m_config);
    socket->startServerEncryption();
    addPendingConnection(socket);
}

} // namespace zx::server
