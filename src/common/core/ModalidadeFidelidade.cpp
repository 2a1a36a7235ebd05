/*
 * Reads a loyalty column as on only for "1" or "S".
 */
#include "common/core/ModalidadeFidelidade.h"

namespace zx {

bool modalidadeLigada(const QString &valorColuna)
{
    const QString v = valorColuna.trimmed().toUpper();
    return v == u"1" || v == u"S";
}

} // namespace zx
