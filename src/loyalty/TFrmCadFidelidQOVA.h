#pragma once
// "Ficha Cadastral" of the partner organisation's members: the shared card without
// professional data, spouse, income or credit; the first reference is the member's
// congregation. New members get a card without limit.
#include "loyalty/FichaCadastral.h"

namespace zx {

class TFrmCadFidelidQOVA : public FichaCadastral {
    Q_OBJECT
public:
    TFrmCadFidelidQOVA(const QString &cnpj, const QString &cpf, Twc &wc, TDM &dm,
                       QWidget *parent = nullptr);

protected:
    QList<fidelidade::ValorExtra> extrasInsercao() const override;
    QString limitePedido() const override;
};

} // namespace zx
