#pragma once
// A listening socket whose connections speak TLS. Each connection is handed on at once,
// before its handshake, so that the read deadline and the connection caps of the plain
// server cover the handshake as well: a client that never finishes it is dropped like
// one that never finishes its request.
#include <QSslConfiguration>
#include <QTcpServer>

namespace zx::server {

class TlsTcpServer : public QTcpServer {
public:
    explicit TlsTcpServer(const QSslConfiguration &config, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslConfiguration m_config;
};

} // namespace zx::server
