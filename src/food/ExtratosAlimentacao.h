#pragma once
// The two food-card statements of a collaborator, printed through the report data file
// and a columnar layout: the detailed card statement of a competence (impAlFcMes,
// kv2 getAutUserPer) and the credit summary with its balance (impResFcAl, kv2
// getResFcAl, for the session's web user).
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"
#include "service/protocol/TRegist.h"

#include <QString>

namespace zx {

class Twc;

namespace food {

ColumnarLayout rptAlFcMes();
ColumnarLayout rptResFcAl();
// Reply rows (getAutUserPer's columns) to the statement's data lines.
ReportColumnMap alFcMesMap();

// The getAutUserPer request: CNPJ_INSTI, CPF_FUNCI, TIPO_VENDA ("4" for type-4
// institutions, else "1"), COMPET.
QString alFcMesRequest(const QString &cnpj, const QString &tipoInsti, const QString &cpf,
    const QString &competencia);

struct ResumoCreditos {
    QList<QStringList> linhas; // competence, credit, purchases
    QString saldo; // sum of credit - purchases, "1.234,56" (negative with "-")
    QString nome; // the collaborator, when the server named him
};
ResumoCreditos resumoCreditos(const protocol::TblTemp &registros);

class ExtratosAlimentacao {
public:
    ExtratosAlimentacao(Twc &wc, QString empresa)
        : m_wc(wc)
        , m_empresa(std::move(empresa))
    {
    }
    // Each gives the report data file written and previewed, or an empty text when
    // nothing was printed (the reason has been shown).
    QString impAlFcMes(const QString &cnpj, const QString &tipoInsti, const QString &cpf,
        const QString &competencia);
    QString impResFcAl(const QString &cnpj, const QString &cpf);

private:
    Twc &m_wc;
    QString m_empresa;
};

} // namespace food

} // namespace zx
