#pragma once
// The pending slips of an institution (not paid, or paid with 0): the query, sent with
// the web user after the identity so that the server checks the user first, and the
// rows as the chooser lists them.
#include "service/protocol/TRegist.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace zx {

class Twc;

namespace food {

struct BoletoPendente {
    QString vencimento; // "dd/mm/yyyy"
    QString nossoNumero;
    QString valor; // "1.234,56"
};

// The CNPJ goes as a bare number: only its digits are kept.
QString sqlBoletosPendentes(const QString &cnpj);
QList<BoletoPendente> boletosPendentes(const protocol::TblTemp &linhas);

enum class Pendentes {
    SemUsuario, // no web user: "Usuário inexistente!!!"
    Falha, // the query failed (its message shown)
    Nenhum, // "Não existe boleto pendente!!!"
    Um, // printed at once
    Varios, // listed in TfrmExbBolPend
};

// Prints one slip (the slip form); the station's default is imprimeBoleto.
using ImprimeBoleto = std::function<bool(Twc &, const QString &nossoNumero)>;

// The institution report option "Impressão do boleto com o débito dos Funcionários".
Pendentes exibeBoletosPendentes(
    Twc &wc, const QString &cnpj, const ImprimeBoleto &imprime, QWidget *parent = nullptr);

} // namespace food

} // namespace zx
