/*
 * Maps a list kind to its kept file and its query, turns a record-list reply or a kept file into
 * picker rows, refreshes the file from the server, and sorts and searches the rows. In each
 * function, kind "2" means merchants and any other value means institutions. linhas parses reply
 * text and leArquivo parses the kept file; both pass the records to deRegistros. atualiza writes
 * the reply only after it parses, and writes through QSaveFile, so a failed refresh leaves the
 * previous file for leArquivo.
 */
#include "institution/CompanyList.h"

#include "common/core/Cp1252.h"
#include "common/core/Identifiers.h"
#include "service/SqlText.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace zx::relacaoEmpresas {

QString arquivo(const QString &tipoLista)
{
    // Any kind other than "2" falls back to the institution file.
    return tipoLista == u"2" ? QStringLiteral("relFornecedor.xml") : QStringLiteral("relInstituicao.xml");
}

QString sql(const QString &tipoLista)
{
    // Both queries keep only rows whose situation column equals encrip("1"). The merchant query
    // returns CNPJ, DESCR_PESSO, FANTA_PESSO; the institution query returns CNPJ, FANTA_PESSO,
    // DESCR_PESSO, TIPO_INSTI.
    if (tipoLista == u"2")
        return QStringLiteral("select F.CNPJ_FORNE, P.DESCR_PESSO, P.FANTA_PESSO from KV_FORNECEDOR F "
                              "join KV_PESSOA P on F.CNPJ_FORNE = P.CNPJ_PESSO where F.SITUA_FORNE = ")
               + encrip(QStringLiteral("1"));
    return QStringLiteral("select I.CNPJ_INSTI, P.FANTA_PESSO, P.DESCR_PESSO, I.TIPO_INSTI from "
                          "KV_INSTITUICAO I join KV_PESSOA P on I.CNPJ_INSTI = P.CNPJ_PESSO where "
                          "I.SITUA_INSTI = ")
           + encrip(QStringLiteral("1"));
}

namespace {

std::optional<QList<LinhaEmpresa>> deRegistros(const protocol::TblTemp &registros,
                                               const QString &tipoLista)
{
    const bool instituicoes = tipoLista != u"2";
    // The trade name is column 2 in the merchant reply and column 1 in the institution reply, so
    // both lists show FANTA_PESSO as the description.
    const int descricao = instituicoes ? 1 : 2;
    QList<LinhaEmpresa> out;
    for (const protocol::TRegist &r : registros) {
        LinhaEmpresa l;
        // value() yields an empty text for a missing column, so a short record still becomes a row
        // instead of failing.
        l.cnpj = funcao::FmtCNPJ_CPF(r.valores.value(0).trimmed());
        l.descricao = protocol::restoreAmpersands(r.valores.value(descricao));
        // Merchants never get a type; institutions get one only when the record has a fourth
        // column.
        if (instituicoes && r.valores.size() > 3)
            l.tipo = r.valores.value(3).trimmed();
        out.append(l);
    }
    // Always a list here, possibly empty; only the parsing in the callers produces nullopt.
    return out;
}

} // namespace

std::optional<QList<LinhaEmpresa>> linhas(const QString &texto, const QString &tipoLista, QString *erro)
{
    protocol::TblTemp registros;
    if (!protocol::setTblTempXMLSt(texto, registros, erro))
        return std::nullopt;
    return deRegistros(registros, tipoLista);
}

std::optional<QList<LinhaEmpresa>> leArquivo(const QString &caminho, const QString &tipoLista, QString *erro)
{
    protocol::TblTemp registros;
    if (!protocol::setTblTempXML(caminho, registros, erro))
        return std::nullopt;
    return deRegistros(registros, tipoLista);
}

bool atualiza(Twc &wc, const QString &tipoLista, const QString &caminho)
{
    const QString resposta = wc.getDSXML(wc.getIDWeb(), sql(tipoLista), true);
    // A recorded failure, a blank reply, a reply starting with the class error text, or one
    // containing an error all end here, before the file is touched.
    if (wc.ultimaFalha() || resposta.trimmed().isEmpty() || resposta.startsWith(Twc::kErroClasse)
        || Twc::contemErro(resposta))
        return false;
    protocol::TblTemp registros;
    // Parsing before saving keeps any reply that is not a record list out of the file.
    if (!protocol::setTblTempXMLSt(resposta, registros))
        return false;
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The reply is stored as Windows-1252 bytes and becomes the file only on commit. When commit
    // fails, the old file stays.
    f.write(cp1252::encode(resposta));
    return f.commit();
}

void ordena(QList<LinhaEmpresa> &linhas, int coluna, bool crescente)
{
    // Column 0 sorts by CNPJ, 1 by description, and any other number by type.
    const auto texto = [coluna](const LinhaEmpresa &l) -> const QString & {
        return coluna == 0 ? l.cnpj : coluna == 1 ? l.descricao : l.tipo;
    };
    // Descending uses c > 0 rather than reversing the list, so ties keep their input order in both
    // directions.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const LinhaEmpresa &a, const LinhaEmpresa &b) {
        const int c = QString::localeAwareCompare(texto(a), texto(b));
        return crescente ? c < 0 : c > 0;
    });
}

int buscaPrefixo(const QList<LinhaEmpresa> &linhas, const QString &prefixo)
{
    // An empty prefix matches nothing rather than the first row.
    if (prefixo.isEmpty())
        return -1;
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].descricao.startsWith(prefixo, Qt::CaseSensitive))
            return i;
    return -1;
}

} // namespace zx::relacaoEmpresas
