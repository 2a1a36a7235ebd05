#pragma once
// The value a control of the registration cards stands for: its text trimmed; for a
// mask that stores no literals (phones, CPFs, CEP) only the digits. A date mask keeps
// its slashes, but a date field with no digit typed is blank, not "//".
#include <QString>

namespace zx::fidelidade {

struct MascaraCampo {
    QString delphi; // as the card's design states it ("!99/99/9999;1;_")
    QString qt; // the same mask for QLineEdit::setInputMask
};

inline const MascaraCampo kMascaraFone{QStringLiteral("!\\(99\\)9999-9999;0;_"),
                                       QStringLiteral("(99)9999-9999;_")};
// A mobile or a phone of eleven digits: the same mask with the ninth digit.
inline const MascaraCampo kMascaraFone11{QStringLiteral("!\\(99\\)99999-9999;0;_"),
                                         QStringLiteral("(99)99999-9999;_")};
inline const MascaraCampo kMascaraCpf{QStringLiteral("999\\.999\\.999\\-99;0;_"),
                                      QStringLiteral("999.999.999-99;_")};
inline const MascaraCampo kMascaraCep{QStringLiteral("99999\\-999;0;_"),
                                      QStringLiteral("99999-999;_")};
inline const MascaraCampo kMascaraData{QStringLiteral("!99/99/9999;1;_"),
                                       QStringLiteral("99/99/9999;_")};

// True when the mask keeps only what was typed (the character before its last ";"
// is "0").
bool mascaraSoDigitos(const QString &mascaraDelphi);
QString valorControle(const QString &texto, const QString &mascaraDelphi = {});

} // namespace zx::fidelidade
