#pragma once
// The adhesion term of an approved loyalty customer: its data file (one line per
// copy), the contract date rule, the long date of the place-and-date line, and the
// banded layout the term prints with.
#include "printing/ReportLayout.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zx::fidelidade {

struct DadosTermo {
    QString estabelecimento;
    QString cnpjEstab; // formatted
    QDate dataCadastro;
    QString cliente;
    QString cpfCliente; // formatted
    QString nascimento; // dd/mm/yyyy
    QString logradouro, numero;
    QString cidade, uf;
    QString cep; // formatted
    QString bairro;
    QString contrato;
    QString diaVencimento;
    QString limite; // 1.234,56
};

// The fields of the term's data line, in the pipeline's order.
QStringList camposTermo(const DadosTermo &d);
// The contract date: the card's issue date, or today when the card was issued on or
// before 01/06/2009 (cards of that time had no term) or the date does not read.
QDate dataContrato(const QString &emissao, const QDate &hoje);
// "domingo, 13 de dezembro de 2026": weekday and month in the station's language.
QString dataPorExtenso(const QDate &d);

// Two copies of the term, one page each. Pipeline TxtTermo with the fields
// Estabelecimento, CNPJ_Estab, Dta_Cadast, Cliente, CPF_Cliente, DtNasc, Endereco,
// Cidade, UF, CEP, Bairro, Contrato, Dia_Vcto, Limite; run-time label lblLocalData
// (the place-and-date line).
ReportLayout rptTermoAdesao();

} // namespace zx::fidelidade
