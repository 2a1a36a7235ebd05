/*
 * Lists invoice rows in the order given and reports the chosen row's index, which the caller maps
 * back to its own list. Each Linha's dthor is not shown in the grid.
 */
#include "food/TFrmExibFood.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zx {

TFrmExibFood::TFrmExibFood(const QString &lastColumn, const QList<Linha> &linhas, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmExibFood"));
    setWindowTitle(QStringLiteral("Selecione uma Fatura"));
    resize(480, 300);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvFaturas"));
    m_lista->setRootIsDecorated(false);
    m_lista->setHeaderLabels({ QStringLiteral("Data"), QStringLiteral("Fatura"),
        QStringLiteral("Nº Bol."), lastColumn });
    for (const Linha &l : linhas) {
        // Items are appended in the list's order and sorting is never turned on, so a row index is
        // also the index into linhas.
        auto *it = new QTreeWidgetItem(m_lista, { l.data, l.chave, l.nossoNumero, l.ultima });
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_lista->header()->setSectionResizeMode(QHeaderView::Stretch);
    if (m_lista->topLevelItemCount() > 0)
        m_lista->setCurrentItem(m_lista->topLevelItem(0));

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Ok does nothing while no row is current.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (escolhida() >= 0)
            accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_lista);
    l->addLayout(botoes);
}

int TFrmExibFood::escolhida() const
{
    // indexOfTopLevelItem gives -1 for a null current item, which is the "without one" case.
    return m_lista->indexOfTopLevelItem(m_lista->currentItem());
}

} // namespace zx
