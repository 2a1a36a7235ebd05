/*
 * Runs the two web-backed merchant reports on the shared service client. impRelVenda packs its
 * arguments into a SalesListRequest sent as "getRelAut". With planilha it runs one operation and
 * writes the HTML reply, with a header inserted, to a CP1252 file. Otherwise it feeds a ListQuery
 * into a banded ListReport. imprimeERF fetches "getERF" rows into a grid and can append an
 * advance-payment line computed from the last row, then writes and previews the summary layout;
 * both return a file path or empty.
 */
#include "merchant/StatementPrinter.h"

#include "common/Messages.h"
#include "common/core/Cp1252.h"
#include "common/core/Money.h"
#include "common/core/TextHelpers.h"
#include "pagekit/ExtResLayout.h"
#include "pagekit/ListReport.h"
#include "platform/Platform.h"
#include "service/Twc.h"

#include <QSaveFile>

namespace zx {

namespace {

const QString kBuscando = QStringLiteral("AGUARDE, buscando na WEB...");
const QString kDmy = QStringLiteral("dd/MM/yyyy");

} // namespace

QString StatementPrinter::spreadsheetPath()
{
    return Platform::paths().inProgram(QStringLiteral("autorizacoes.xls"));
}

QString StatementPrinter::impRelVenda(const QString &situacao, int quinzena,
    const QString &competencia, bool proprioEstab, bool planilha, const QString &escopo,
    const QString &ultima, const QString &primeira)
{
    statement::SalesListRequest r;
    r.cnpj = m_wc.cnpjEstac;
    r.primeira = primeira;
    r.ultima = ultima;
    r.situacao = situacao;
    r.escopo = escopo;
    r.proprioEstab = proprioEstab;
    r.planilha = planilha;
    r.competencia = competencia;
    r.quinzena = quinzena;
    FormaOperacao forma;
    forma.aguarde = kBuscando;
    forma.falha = MsgConexao::PaginaInternet;
    forma.usuarioWeb = statement::salesListAsksUser(primeira, ultima, competencia);
    Twc &wc = m_wc;
    // Mutable because it stores the user given for each call in its own copy of r. wc is held by
    // reference, so the client must outlive the query.
    auto body = [&wc, r](const UsuarioWeb &u) mutable {
        r.usuario = u;
        return wc.chama(QStringLiteral("kv2"), QStringLiteral("getRelAut"),
                     { statement::salesListRequest(r) })
            .toString();
    };

    if (planilha) {
        const QString reply = m_wc.operacao(forma, QString(), body);
        // A failed or cancelled operation returns empty without any message from this function.
        if (m_wc.ultimaFalha() || m_wc.ultimaCancelada())
            return {};
        // An error reply is shown verbatim and passed to verificaUsuarioRejeitado before giving
        // up.
        if (Twc::contemErro(reply)) {
            Platform::dialogs().message(kCaption, reply, MsgIcon::None);
            m_wc.verificaUsuarioRejeitado(reply);
            return {};
        }
        const QString page = statement::spreadsheetPage(
            reply, statement::spreadsheetHeader(m_wc.nomeEstab, situacao, primeira, ultima));
        // QSaveFile replaces the file only on commit, so a failed open, a short write or a failed
        // commit leaves the previous spreadsheet in place.
        QSaveFile f(spreadsheetPath());
        const QByteArray bytes = cp1252::encode(page);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
            MsgErro(QStringLiteral("Erro ao tentar exportar para o excel. Verifique se já tem uma "
                                   "consulta \rexportada aberta. Caso positivo, fecha-a e tente "
                                   "novamente."));
            return {};
        }
        return spreadsheetPath();
    }

    // A competence marks a closing list, which makes relVendaMap take the last field from column 6
    // instead of 7.
    const bool fechamento = !competencia.trimmed().isEmpty();
    ListQuery query(m_wc, ListQuery::service(m_wc, forma, body));
    ListReport rel(statement::rptRelVenda(), statement::relVendaMap(fechamento));
    rel.setLabel(QStringLiteral("lblPeriodo"),
        statement::salesListTitle(competencia, quinzena, escopo, situacao, primeira, ultima));
    rel.setLabel(QStringLiteral("lblEstabel"), m_wc.nomeEstab);
    protocol::GridModel grid;
    ListConventions c;
    c.invalida = MsgConexao::Relatorio;
    return rel.imprime(query, grid, c);
}

QString StatementPrinter::imprimeERF(
    bool antecipa, bool recibo, int quinzena, const QString &competencia, const QString &escopo)
{
    FormaOperacao forma;
    forma.aguarde = QStringLiteral("AGUARDE!!! Buscando na WEB...");
    forma.falha = MsgConexao::Internet;
    forma.usuarioWeb = true;
    forma.reusarUsuario = false;
    Twc &wc = m_wc;
    const QString cnpj = m_wc.cnpjEstac;
    ListQuery query(m_wc, ListQuery::service(m_wc, forma, [&wc, cnpj, escopo, competencia, quinzena](
                                                               const UsuarioWeb &u) {
        return wc.chama(QStringLiteral("kv2"), QStringLiteral("getERF"),
                     { statement::statementRequest(u, cnpj, escopo, competencia, quinzena) })
            .toString();
    }));
    protocol::GridModel grid;
    ListConventions c;
    c.mensaRetor = true;
    c.versao = true;
    if (query.run(grid, c) != ListOutcome::Rows)
        return {};
    // The first row's column 3, when not blank, replaces the typed competence in the title and the
    // advance calculation.
    const QString competenciaExtrato = grid.row(0).value(3).trimmed().isEmpty()
        ? competencia
        : grid.row(0).value(3).trimmed();
    // The last row's column 1 is the total; text that does not parse gives a zero Money rather
    // than failing.
    const Money total
        = Money::parse(funcao::FmtNr(grid.row(grid.rowCount() - 1).value(1))).value_or(Money());

    if (antecipa) {
        QString inicio = Platform::clock().today().toString(kDmy);
        // The input starts with today. Cancelling skips the advance silently, and an invalid date
        // shows an error; either way the statement still prints without the line.
        if (Platform::dialogs().input(QStringLiteral("Antecipação de Pagamento"),
                QStringLiteral("Informe a Data Inicial"), inicio)) {
            const QDate d = QDate::fromString(inicio.trimmed(), kDmy);
            if (d.isValid()) {
                const auto a = statement::antecipacao(competenciaExtrato, quinzena, d, total);
                // The line's two "|" give three cells, padded with empty strings to the grid's
                // width so the added row matches its columns.
                const QStringList parts = a.linha.split(u'|');
                QStringList row = parts;
                while (row.size() < grid.columnCount())
                    row << QString();
                grid.addRow(row);
            } else {
                MsgErro(QStringLiteral("Data inválida!!!"));
            }
        }
    }

    ListReport rel(extres::rptExtRes(), extres::map());
    rel.setLabel(QStringLiteral("lblPeriodo2"),
        QStringLiteral("Fechamento relativo ao mês: ") + competenciaExtrato
            + (escopo == u"2" ? QStringLiteral(" (Empresarial)") : QString()));
    rel.setLabel(QStringLiteral("lblEstabel2"), m_company);
    // Only the receipt variant shows the terminal blocks and fills kMemTerCanc with the recibo
    // lines.
    if (recibo) {
        rel.setVisible(extres::kGradTerm, true);
        rel.setVisible(extres::kMemTerCanc, true);
        rel.setLabel(extres::kMemTerCanc, extres::recibo().join(u'\n'));
    }
    // Nothing is previewed when the data file cannot be written.
    if (!rel.writeData(grid))
        return {};
    rel.preview();
    return rel.dataPath();
}

} // namespace zx
