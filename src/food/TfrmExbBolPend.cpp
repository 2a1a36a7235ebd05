/*
 * Shows the pending slips and hands the chosen slip's nosso número to the imprime function.
 * Printing does not close the dialog, so several slips can be printed in turn. The slips are
 * copied into m_boletos so that a row index still finds its slip.
 */
#include "food/TfrmExbBolPend.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zx {

TfrmExbBolPend::TfrmExbBolPend(const QList<food::BoletoPendente> &boletos,
    std::function<void(const QString &)> imprime, QWidget *parent)
    : QDialog(parent)
    , m_boletos(boletos)
    , m_imprime(std::move(imprime))
{
    setObjectName(QStringLiteral("TfrmExbBolPend"));
    setWindowTitle(QStringLiteral("Relação de Boletos"));
    resize(440, 280);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvBoletos"));
    m_lista->setRootIsDecorated(false);
    m_lista->setHeaderLabels(
        { QStringLiteral("Vencimento"), QStringLiteral("Nosso Número"), QStringLiteral("Valor") });
    // Rows follow the order of boletos and the grid is not sorted, so row i is m_boletos.at(i).
    for (const food::BoletoPendente &b : boletos) {
        auto *it = new QTreeWidgetItem(m_lista, { b.vencimento, b.nossoNumero, b.valor });
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_lista->header()->setSectionResizeMode(QHeaderView::Stretch);
    if (m_lista->topLevelItemCount() > 0)
        m_lista->setCurrentItem(m_lista->topLevelItem(0));

    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    imprimir->setDefault(true);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(imprimir, &QPushButton::clicked, this, &TfrmExbBolPend::BtnImprimirClick);
    // Fechar ends the dialog with accept, not reject.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, &TfrmExbBolPend::BtnImprimirClick);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_lista);
    l->addLayout(botoes);
}

void TfrmExbBolPend::BtnImprimirClick()
{
    const int i = m_lista->indexOfTopLevelItem(m_lista->currentItem());
    // No current row, an index past the list or an empty imprime function prints nothing.
    if (i >= 0 && i < m_boletos.size() && m_imprime)
        m_imprime(m_boletos.at(i).nossoNumero);
}

} // namespace zx
