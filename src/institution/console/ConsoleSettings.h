#pragma once
// Installation values of the support console, in configura.ini, each with its default
// (documented in the README):
//   [CONFIG]  SENHA_PADRAO  the password a created or reset login gets (three digits;
//                           anything else counts as missing), default "123"
//   [SISTEMA] PATHNFSE      the folder of the invoice batch exchange, holding
//                           Remessa/NfsEnviar.txt and Retorno/, default <drive root>/NFSe
#include <QString>

namespace zx {

class ConsoleSettings {
public:
    static inline const QString kSenhaPadraoKey = QStringLiteral("SENHA_PADRAO");
    static inline const QString kPastaNfseKey = QStringLiteral("PATHNFSE");
    static inline const QString kSenhaPadrao = QStringLiteral("123");

    static QString senhaPadrao();
    // MD5 of the default password, 32 upper-case hexadecimal digits.
    static QString senhaPadraoMd5();

    static QString pastaNfse();
    // <pastaNfse>/Remessa/NfsEnviar.txt: while it exists, the batch and return dialogs
    // start in the exchange folders.
    static QString arquivoRemessa();
    static QString pastaRemessa();
    static QString pastaRetorno();
};

} // namespace zx
