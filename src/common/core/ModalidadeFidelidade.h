#pragma once
// The loyalty modalities of a merchant, CREDIT and DISCOUNT, as the network keeps them
// in KV_FORNEFIEL (CREDI_FIEL, DESCO_FIEL). A column switches its modality on when it
// holds "1" or "S" (either case, blanks around ignored), the network's usual way of
// writing a flag that is set; anything else, an empty value or a missing row leaves it
// off. The station and the server read the columns through this one rule.
#include <QString>

namespace zx {

bool modalidadeLigada(const QString &valorColuna);

struct ModalidadesFidelidade {
    bool credito = false;
    bool desconto = false;
};

} // namespace zx
