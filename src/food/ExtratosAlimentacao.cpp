/*
 * Builds and prints the two food-card statements. Each method sends one kv2 request through the
 * Twc inside an operation that shows a wait text, stops on a failed call, an empty reply or a
 * server error text, and parses the XML reply into records. The records then fill a GridModel,
 * which a ListReport built from a layout function and a column map writes to its data file and
 * previews. For the credit summary, resumoCreditos first reduces the reply to formatted rows, a
 * running balance and the collaborator's name.
 */
#include "food/ExtratosAlimentacao.h"

#include "common/Messages.h"
#include "common/core/Money.h"
#include "common/core/TextHelpers.h"
#include "common/TFuncao.h"
#include "pagekit/ListReport.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

namespace zx::food {

namespace {

using As = ReportColumnMap::As;

const QString kAguarde = QStringLiteral("AGUARDE, buscando na WEB...");
const QString kNenhum = QStringLiteral("Nenhum registro foi retornado!!!");

// Both statements share the wait text and the report connection message. Only impResFcAl passes
// true, and its callback is the one that takes a UsuarioWeb.
FormaOperacao forma(bool usuarioWeb)
{
    FormaOperacao f;
    f.aguarde = kAguarde;
    f.falha = MsgConexao::Relatorio;
    f.usuarioWeb = usuarioWeb;
    return f;
}

// Each record's values become one grid row unchanged and in reply order, so each row keeps the
// reply's column positions.
void preenche(protocol::GridModel &g, const protocol::TblTemp &registros)
{
    for (const protocol::TRegist &r : registros)
        g.addRow(r.valores);
}

} // namespace

// Rows are grouped by Cartao with a footer total per card, and Valor is also the grand total. It
// is the only field flagged true in fields.
ColumnarLayout rptAlFcMes()
{
    ColumnarLayout l;
    l.name = QStringLiteral("rptAlFcMes");
    l.pipeline = QStringLiteral("txtAlFcMes");
    l.fields = { { "Nome", false, 60 }, { "Cartao", false, 20 }, { "Autorizacao", false, 20 },
        { "Data", false, 20 }, { "Hora", false, 20 }, { "Local", false, 40 },
        { "Valor", true, 20 }, { "Parcela", false, 15 } };
    l.title = QStringLiteral("DETALHADO POR CARTÃO");
    l.titleLabel = QStringLiteral("TitRel");
    l.labels = { { "lblConvenio", {} }, { "lblEstabel", {} } };
    l.columns = { { "Data", "Data", 22, {} }, { "Hora", "Hora", 18, {} },
        { "Local da Compra", "Local", 0, {} }, { "Valor", "Valor", 24, {} },
        { "Autorização", "Autorizacao", 28, {} }, { "Parc.", "Parcela", 14, {} } };
    l.groupField = QStringLiteral("Cartao");
    l.groupCaption = QStringLiteral("Cartão");
    l.groupFields = { "Cartao", "Nome" };
    l.groupFooterCaption = QStringLiteral("Total do Cartão>>>");
    l.totalCaption = QStringLiteral("Total Geral >>>");
    l.totals = { "Valor" };
    return l;
}

// Emits eight values per row, in the order of the layout's fields: Nome from column 6, Cartao
// computed from column 0 by fmtCartao, Autorizacao 1, Data 2 as a date, Hora 3, Local 5, Valor 4
// as an amount, and Parcela 9.
ReportColumnMap alFcMesMap()
{
    // getAutUserPer: card, authorization, date, time, value, place, name, ..., instalment.
    return ReportColumnMap()
        .column(6)
        .value([](const QStringList &c) { return protocol::fmtCartao(c.value(0)); })
        .column(1)
        .column(2, As::Date)
        .column(3)
        .column(5)
        .column(4, As::Amount)
        .column(9);
}

// Has no grouping. Both money fields are totalled at the end, and the grid rows arrive already
// formatted by resumoCreditos.
ColumnarLayout rptResFcAl()
{
    ColumnarLayout l;
    l.name = QStringLiteral("rptResFcAl");
    l.pipeline = QStringLiteral("txtResFcAl");
    l.fields = { { "Compet", false, 10 }, { "Credito", true, 20 }, { "Compra", true, 20 } };
    l.title = QStringLiteral("RESUMO DE CRÉDITOS DO CARTÃO ALIMENTAÇÃO");
    l.labels = { { "lblEmpresa", {} }, { "lblColaborador", {} }, { "lblSaldo", {} } };
    l.columns = { { "Competência", "Compet", 0, {} }, { "Créditos", "Credito", 40, {} },
        { "Compras", "Compra", 40, {} } };
    l.totalCaption = QStringLiteral("Total >>>");
    l.totals = { "Credito", "Compra" };
    return l;
}

// The CNPJ keeps only its digits, while the CPF and the competence are only trimmed. Any type
// other than "4" sends "1"; for example, type "3" gives TIPO_VENDA "1".
QString alFcMesRequest(
    const QString &cnpj, const QString &tipoInsti, const QString &cpf, const QString &competencia)
{
    return protocol::recordListText({ "CNPJ_INSTI", "CPF_FUNCI", "TIPO_VENDA", "COMPET" },
        { funcao::SoNumero(cnpj), cpf.trimmed(),
            tipoInsti == u"4" ? QStringLiteral("4") : QStringLiteral("1"), competencia.trimmed() });
}

// A value that is missing or fails to parse counts as zero, so a bad record still adds a row.
ResumoCreditos resumoCreditos(const protocol::TblTemp &registros)
{
    ResumoCreditos r;
    Money saldo;
    for (const protocol::TRegist &reg : registros) {
        auto valor = [&](const char *nome) {
            return Money::parse(protocol::vlrRegByName(reg, QLatin1String(nome)).trimmed())
                .value_or(Money());
        };
        const Money credito = valor("TOTAL_CREDITO");
        const Money compras = valor("TOTAL_COMPRAS");
        // The balance runs over every record. Credits 100,00 and 30,00 with purchases 40,00 and
        // 80,00 give 100 - 40 + 30 - 80 = 10,00.
        saldo = saldo + credito - compras;
        r.linhas << QStringList { protocol::vlrRegByName(reg, QStringLiteral("COMPET")).trimmed(),
            credito.format(2, false), compras.format(2, false) };
        // Takes the first non-empty name. impResFcAl turns each "&" into "e_e" before parsing, and
        // here it is turned back.
        if (r.nome.isEmpty())
            r.nome = protocol::vlrRegByName(reg, QStringLiteral("DESCR_FUNCI")).trimmed().replace(
                QStringLiteral("e_e"), QStringLiteral("&"));
    }
    r.saldo = saldo.format(2, true);
    return r;
}

// Returns empty on a failed call, an empty reply, a server error text or an empty table. A preview
// happens only when writeData succeeds.
QString ExtratosAlimentacao::impAlFcMes(
    const QString &cnpj, const QString &tipoInsti, const QString &cpf, const QString &competencia)
{
    Twc &wc = m_wc;
    const QString resposta = wc.operacao(forma(false), QString(), [&] {
        return wc
            .chama(QStringLiteral("kv2"), QStringLiteral("getAutUserPer"),
                { alFcMesRequest(cnpj, tipoInsti, cpf, competencia) })
            .toString();
    });
    if (wc.ultimaFalha() || resposta.isEmpty())
        return {};
    if (wc.trataErroServidor(resposta))
        return {};
    protocol::TblTemp registros;
    QString texto = resposta;
    // Every "&" of the reply becomes "E" before parsing, so an ampersand in any value reaches the
    // report as "E".
    protocol::setTblTempXMLSt(texto.replace(QLatin1Char('&'), QLatin1Char('E')), registros);
    if (registros.isEmpty()) {
        MsgAtencao(kNenhum);
        return {};
    }
    ListReport rel(rptAlFcMes(), alFcMesMap());
    rel.setLabel(QStringLiteral("lblConvenio"),
        QStringLiteral("Convênio Alimentação - MÊS: ") + competencia.trimmed());
    rel.setLabel(QStringLiteral("lblEstabel"), m_empresa);
    // A blank CPF switches the title to the per-employee analytical one. With a CPF, the title is
    // the layout's own per-card title.
    rel.setLabel(QStringLiteral("TitRel"), cpf.trimmed().isEmpty()
            ? QStringLiteral("ANALÍTICO POR FUNCIONÁRIO")
            : QStringLiteral("DETALHADO POR CARTÃO"));
    protocol::GridModel g;
    preenche(g, registros);
    if (!rel.writeData(g))
        return {};
    rel.preview();
    return rel.dataPath();
}

// Unlike impAlFcMes, the request carries the web user's login and password, and both documents are
// sent as digits only. A cancelled operation also returns empty.
QString ExtratosAlimentacao::impResFcAl(const QString &cnpj, const QString &cpf)
{
    Twc &wc = m_wc;
    const QString cnpjDig = funcao::SoNumero(cnpj);
    const QString resposta = wc.operacao(forma(true), QString(), [&](const UsuarioWeb &u) {
        return wc
            .chama(QStringLiteral("kv2"), QStringLiteral("getResFcAl"),
                { protocol::recordListText({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "NUMER_CPF" },
                    { u.login, u.senha, cnpjDig, funcao::SoNumero(cpf) }) })
            .toString();
    });
    if (wc.ultimaFalha() || wc.ultimaCancelada() || resposta.isEmpty())
        return {};
    if (wc.trataErroServidor(resposta))
        return {};
    protocol::TblTemp registros;
    QString texto = resposta;
    // Escapes "&" as "e_e" for parsing. Only the name is restored later, in resumoCreditos.
    protocol::setTblTempXMLSt(texto.replace(QStringLiteral("&"), QStringLiteral("e_e")), registros);
    if (registros.isEmpty()) {
        MsgAtencao(kNenhum);
        return {};
    }
    const ResumoCreditos resumo = resumoCreditos(registros);
    protocol::GridModel g;
    for (const QStringList &l : resumo.linhas)
        g.addRow(l);
    // The rows are already strings in layout order, so the map takes columns 0 to 2 as they are.
    ListReport rel(rptResFcAl(), ReportColumnMap().column(0).column(1).column(2));
    rel.setLabel(QStringLiteral("lblEmpresa"), QStringLiteral("Empresa: ") + m_empresa);
    // Shows the formatted CPF digits, then the name. When the server gave no name, the label ends
    // in a space.
    rel.setLabel(QStringLiteral("lblColaborador"),
        QStringLiteral("Colaborador: ") + TFuncao::FmtCNPJ_CPF(funcao::SoNumero(cpf))
            + QLatin1Char(' ') + resumo.nome);
    rel.setLabel(QStringLiteral("lblSaldo"), QStringLiteral("Saldo atual: ") + resumo.saldo);
    if (!rel.writeData(g))
        return {};
    rel.preview();
    return rel.dataPath();
}

} // namespace zx::food
