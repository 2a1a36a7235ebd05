#pragma once
// The merchant's report operations: the sales lists (impRelVenda, to the banded list or
// to the spreadsheet page "autorizacoes.xls") and the summary statement (imprimeERF),
// on the service client and the list-and-report path. Other pages (the loyalty and
// type-4 institution reports) call them with codes of their own.
#include "merchant/StatementReports.h"

#include <QString>

namespace zx {

class Twc;

class StatementPrinter {
public:
    StatementPrinter(Twc &wc, QString companyName)
        : m_wc(wc)
        , m_company(std::move(companyName))
    {
    }

    // A sales list: the data file's path (list) or the spreadsheet file's path, empty
    // when nothing was produced (the reason has been shown).
    QString impRelVenda(const QString &situacao, int quinzena, const QString &competencia,
        bool proprioEstab, bool planilha, const QString &escopo, const QString &ultima,
        const QString &primeira);
    // The summary statement of a closing; the data file's path or empty.
    QString imprimeERF(
        bool antecipa, bool recibo, int quinzena, const QString &competencia, const QString &escopo);

    static QString spreadsheetPath(); // "autorizacoes.xls" in the program folder

private:
    Twc &m_wc;
    QString m_company;
};

} // namespace zx
