#pragma once
// "Relação de Boletos": the pending slips of the institution; "&Imprimir" or a double
// click prints the selected one, "&Fechar" closes. The first row is selected on showing.
#include "food/BoletosPendentes.h"

#include <QDialog>
#include <functional>

class QTreeWidget;

namespace zx {

class TfrmExbBolPend : public QDialog {
    Q_OBJECT
public:
    TfrmExbBolPend(const QList<food::BoletoPendente> &boletos,
        std::function<void(const QString &nossoNumero)> imprime, QWidget *parent = nullptr);

public slots:
    void BtnImprimirClick();

private:
    QList<food::BoletoPendente> m_boletos;
    std::function<void(const QString &)> m_imprime;
    QTreeWidget *m_lista;
};

} // namespace zx
