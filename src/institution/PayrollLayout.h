#pragma once
// The payroll deduction file's line layout: one line of text that each institution
// keeps on the server (LAYOU_INSTI), read as
//
//   DEC=<decimal character>##item|item|...
//
// An item with "TQBKV" is a field NAME TQBKV width -alignment (CPF_FUNCITQBKV16-L);
// any other item is copied as it is. The items' outputs are joined without separators.
#include <QList>
#include <QString>

namespace zx {

// One employee of the synthetic closing as the payroll reply names it.
struct PayrollRecord {
    QString matricula; // MATRICULA
    QString cpf; // CPF
    QString descricao; // DESCRICAO
    QString liquido; // LIQUIDO, the net value to deduct
};

class PayrollLayout {
public:
    static inline const QString kDefault = QStringLiteral(
        "DEC=,##CPF_FUNCITQBKV16-L|MATRICULATQBKV15-L|DESCR_FUNCITQBKV55-L|"
        "VALOR_DEBITARTQBKV17-R");

    // An empty (or blank) layout stands for the default one.
    explicit PayrollLayout(const QString &text = QString());

    QString text() const { return m_text; }
    QChar decimal() const { return m_decimal; }
    // The record's line, without its line end.
    QString line(const PayrollRecord &r) const;

private:
    struct Item {
        bool field = false;
        QString literal; // a literal item's text
        QString name;
        int width = 0;
        QChar align;
    };
    QString value(const Item &item, const PayrollRecord &r) const;

    QString m_text;
    QChar m_decimal;
    QList<Item> m_items;
};

} // namespace zx
