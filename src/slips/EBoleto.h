#pragma once
// The one error the slip engine raises: invalid slip data, with the message the
// caller shows to the user.
#include <QString>
#include <exception>

namespace zx {

class EBoleto : public std::exception {
public:
    explicit EBoleto(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace zx
