#pragma once
// "Selecione uma Fatura": the institution's other food invoices, to choose the one the
// tab shows. The first row is selected on showing; "&Ok" or a double click chooses.
#include <QDialog>
#include <QStringList>

class QTreeWidget;

namespace zx {

class TFrmExibFood : public QDialog {
    Q_OBJECT
public:
    struct Linha {
        QString data; // "dd/mm/yyyy"
        QString chave;
        QString nossoNumero;
        QString ultima; // the slip total (type 3) or "Sim"/"Não" (type 4)
        QString dthor; // as the server sent it
    };
    // lastColumn: "Boleto Gerado" (type 3) or "Creditado?" (type 4).
    TFrmExibFood(const QString &lastColumn, const QList<Linha> &linhas, QWidget *parent = nullptr);

    // The chosen row (valid after Accepted), -1 without one.
    int escolhida() const;

private:
    QTreeWidget *m_lista;
};

} // namespace zx
