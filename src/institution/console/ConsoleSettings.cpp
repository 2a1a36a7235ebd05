/*
 * Reads two values from the install file, each with a built-in fallback, and derives the invoice
 * exchange paths from the second: pastaRemessa, arquivoRemessa and pastaRetorno all sit under
 * pastaNfse, so a new PATHNFSE moves all three.
 */
#include "institution/console/ConsoleSettings.h"

#include "config/IniFile.h"
#include "config/StationSettings.h"
#include "platform/Platform.h"
#include "service/protocol/Packing.h"

#include <QDir>
#include <QRegularExpression>

namespace zx {

QString ConsoleSettings::senhaPadrao()
{
    const QString v = IniFile(StationSettings::installFilePath())
                          .readString(StationSettings::kConfig, kSenhaPadraoKey)
                          .trimmed();
    // A value such as "1234", "12a" or a blank fails the match and gives kSenhaPadrao.
    static const QRegularExpression tres(QStringLiteral("^[0-9]{3}$"));
    return tres.match(v).hasMatch() ? v : kSenhaPadrao;
}

QString ConsoleSettings::senhaPadraoMd5()
{
    return protocol::getMD5(senhaPadrao());
}

QString ConsoleSettings::pastaNfse()
{
    const QString v = IniFile(StationSettings::installFilePath())
                          .readString(StationSettings::kSistema, kPastaNfseKey)
                          .trimmed();
    // A set path is normalized, e.g. "C:/x//NFSe/" becomes "C:/x/NFSe".
    if (!v.isEmpty())
        return QDir::cleanPath(v);
    return QDir(Platform::paths().driveRoot()).filePath(QStringLiteral("NFSe"));
}

QString ConsoleSettings::pastaRemessa()
{
    return QDir(pastaNfse()).filePath(QStringLiteral("Remessa"));
}

QString ConsoleSettings::arquivoRemessa()
{
    return QDir(pastaRemessa()).filePath(QStringLiteral("NfsEnviar.txt"));
}

QString ConsoleSettings::pastaRetorno()
{
    return QDir(pastaNfse()).filePath(QStringLiteral("Retorno"));
}

} // namespace zx
