/*
 * Reads the service addresses from the [CONFIG] section of the station's install file each time
 * they are asked for. A blank value falls back to the build default. A process-wide base override
 * set for one run takes precedence over the file for the base only. endpoint gathers base,
 * namespace and CA file in a single read, and statementsUrl derives its default from that base.
 */
#include "service/ServiceSettings.h"

#include "config/ServerTrust.h"
#include "config/StationSettings.h"

namespace zx {

namespace {
QString &overrideBase()
{
    // Function-local static created on first use and shared by the whole process; empty means no
    // override is set.
    static QString base;
    return base;
}

QString readConfig(const QString &key, const QString &def)
{
    const StationSettings settings;
    const QString v
        = settings.installFile().readString(StationSettings::kConfig, key, QString()).trimmed();
    // A value of only spaces counts as missing and yields def.
    return v.isEmpty() ? def : v;
}
} // namespace

QString ServiceEndpoint::url(const QString &service) const
{
    return base + service + QStringLiteral(".asmx");
}

QString ServiceSettings::normalizedBase(const QString &base)
{
    QString b = base.trimmed();
    if (!b.isEmpty() && !b.endsWith(QLatin1Char('/')))
        b += QLatin1Char('/');
    return b;
}

ServiceEndpoint ServiceSettings::endpoint()
{
    // Read afresh on every call, in one reading of configura.ini.
    const StationSettings settings;
    const QStringList v = settings.installFile().readStrings(
        StationSettings::kConfig, { kBaseKey, kNamespaceKey, ServerTrust::kCaKey });
    const auto orDefault = [](const QString &value, const QString &def) {
        const QString t = value.trimmed();
        return t.isEmpty() ? def : t;
    };
    ServiceEndpoint e;
    e.base = normalizedBase(
        overrideBase().isEmpty() ? orDefault(v.at(0), defaultBase()) : overrideBase());
    e.ns = orDefault(v.at(1), defaultNamespace());
    e.caFile = ServerTrust::caFile(settings, v.at(2));
    return e;
}

QString ServiceSettings::updateUrl()
{
    return readConfig(kUpdateUrlKey, defaultUpdateUrl());
}

QString ServiceSettings::statementsUrl()
{
    return readConfig(kStatementsUrlKey, endpoint().base + QStringLiteral("relatorios/"));
}

void ServiceSettings::setBaseOverride(const QString &base)
{
    overrideBase() = base.trimmed();
}
QString ServiceSettings::baseOverride()
{
    return overrideBase();
}

} // namespace zx
