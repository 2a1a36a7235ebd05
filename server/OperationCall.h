#pragma once
// One decoded SOAP call as a handler sees it, and what the handler answers.
#include "service/protocol/ServiceCatalog.h"
#include "service/protocol/SoapCodec.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace zx::server {

struct OperationCall {
    const protocol::OperationSpec *spec = nullptr;
    QHash<QString, QVariant> values; // decoded parameters
    QHash<QString, QString> texts; // unpacked byte arrays and strings, as text
    bool identityOk = true; // the identity parameter (when the operation has one) matched
    // The server's clock as read for the identity check (invalid when the operation has
    // none): the time of the call, so that a handler need not read the clock again.
    QDateTime now;

    QString text(const char *name) const { return texts.value(QLatin1String(name)); }
    QString service() const { return spec->service; }
    QString name() const { return spec->name; }
};

struct OperationResult {
    QVariant value; // QString for string and (before packing) byte-array results
    QString detail = QStringLiteral("ok"); // for the log line
    std::optional<soap::SoapFault> fault; // answered as a fault instead of a value
};

soap::SoapFault clientFault(const QString &why);
soap::SoapFault serverFault(const QString &why);

// The refusal of a call whose identity parameter does not match the server's date.
extern const QString kIdentityRefused;

} // namespace zx::server
