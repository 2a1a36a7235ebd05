#pragma once
// The two tables each registration card binds: the customer (KV_FUNCIONARIO) and the
// complementary record (KV_DADCOMP), complete for the merchant's card and shorter for
// the partner organisation's. The station's CNPJ is the stored value of both
// institution keys; the CPF keys are bound to the CPF field.
#include "loyalty/TTQBClassBD.h"
#include "loyalty/ValorControle.h"

namespace zx::fidelidade {

TTQBClassBD descritorFuncionario(const QString &cnpj);
TTQBClassBD descritorDadComp(const QString &cnpj);
TTQBClassBD descritorDadCompParceira(const QString &cnpj);

// The mask a control of the cards carries, by objectName (none for plain text).
const MascaraCampo *mascaraDoControle(const QString &controle);

} // namespace zx::fidelidade
