#pragma once
// The station's copy of the food invoices it showed: headers in FAT_ALIM, items in
// ITEM_ALIM. Each operation opens the table it needs and closes it again.
#include "service/protocol/TRegist.h"

#include <QList>
#include <QString>

namespace zx {

class TDM;

namespace food {

struct ItemFatura {
    QString cpf; // digits
    QString nome;
    QString credito; // "1.234,56"
    QString confiCart; // "1" has a card, "2" a card still to request
};

class FaturasLocais {
public:
    explicit FaturasLocais(TDM &dm)
        : m_dm(dm)
    {
    }

    // Finds or appends the header of the key and stores the date-time and state.
    bool gravaCabecalho(const QString &chave, const QString &dthor, const QString &situacao);
    // The stored state code of the key ("" without a header).
    QString situacao(const QString &chave);
    bool temCabecalho();
    // The key's items, in file order.
    QList<ItemFatura> itens(const QString &chave);
    // Merges the server's items (CPF_FUNCI, DESCR_FUNCI, VALOR_ITFOO) into the key's
    // local items: a known CPF takes the new credit when it differs, an unknown one is
    // appended with a card ("1"). Items the server no longer lists stay.
    bool mesclaItens(const QString &chave, const protocol::TblTemp &linhas);

    QString ultimoErro() const { return m_erro; }

private:
    bool falha(const QString &texto);

    TDM &m_dm;
    QString m_erro;
};

} // namespace food

} // namespace zx
