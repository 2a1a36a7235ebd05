#pragma once
// "Ficha Cadastral" of a loyalty merchant's customer: the shared card (FichaCadastral)
// with the professional data, references, spouse and credit data: the limit and due
// day of an approved customer, the approval that needs a web user, and the adhesion
// term.
#include "loyalty/FichaCadastral.h"

#include "common/core/Money.h"

#include <QDate>

namespace zx {

class RadioGroup;

class TFrmCadFidelid : public FichaCadastral {
    Q_OBJECT
public:
    TFrmCadFidelid(const QString &cnpj, const QString &cpf, Twc &wc, TDM &dm,
                   QWidget *parent = nullptr);

    // The limit the caller shows for the customer's card.
    void setLimite(const QString &texto);
    bool aprovadoNaCarga() const { return m_aprovado; }
    Money limiteMaximo() const { return m_maximo; }

public slots:
    void BtnImpContrClick();

protected:
    void aposCarga(const protocol::TRegist &row) override;
    QList<fidelidade::ValorExtra> extrasAlteracao() const override;
    QList<fidelidade::ValorExtra> extrasInsercao() const override;
    bool confereCredito() override;
    bool aprovaUsuario() override;
    QString limitePedido() const override;
    void aposEnvio() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool aprovadoAgora() const;
    // The card number and date of the term, fetched once.
    bool buscaContrato();

    RadioGroup *m_rgCredAprov = nullptr;
    QPushButton *m_btnImpContr = nullptr;
    bool m_aprovado = false;
    bool m_usuarioValidado = false;
    Money m_maximo = Money::fromUnits(200);
    QString m_contrato;
    QDate m_dataContrato;
};

} // namespace zx
