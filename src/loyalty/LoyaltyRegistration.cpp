#include "loyalty/LoyaltyRegistration.h"

#include "loyalty/SqlFicha.h"
#include "loyalty/TFrmCadFidelid.h"
#include "loyalty/TFrmCadFidelidQOVA.h"

#include "common/core/TextHelpers.h"
#include "pagekit/PageHost.h"
#include "platform/Platform.h"

#include <QPushButton>
#include <memory>

namespace zx {

bool estacaoParceira(const QString &cnpjEstacao)
{
    return funcao::SoNumero(cnpjEstacao) == fidelidade::kCnpjParceira;
}

void abreFichaCadastral(PageHost &host, const QString &cpf, const AberturaFicha &abertura)
{
    const QString cnpj = host.state().stationCnpj.trimmed();
    std::unique_ptr<FichaCadastral> ficha;
    if (estacaoParceira(cnpj)) {
        ficha = std::make_unique<TFrmCadFidelidQOVA>(cnpj, funcao::SoNumero(cpf), host.wc(), host.dm(),
                                                     host.frameWindow());
    } else {
        auto f = std::make_unique<TFrmCadFidelid>(cnpj, cpf, host.wc(), host.dm(), host.frameWindow());
        if (!abertura.limite.isEmpty())
            f->setLimite(abertura.limite);
        ficha = std::move(f);
    }
    ficha->BtnEnviarDados()->setEnabled(abertura.envio);
    Platform::dialogs().runModal(*ficha);
}

} // namespace zx
