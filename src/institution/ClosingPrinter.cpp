/*
 * Prints the institution's closing reports from kv2 replies. Each method wraps its request in a
 * lambda that takes the web user and builds the request through the closing helpers. The lambda is
 * run either by a ListQuery that a ListReport drives (fetch, labels, print) or directly through
 * Twc::operacao, when the reply must be cut up before use. Every request shares forma(): the
 * search wait text, the report failure message, and a reusable web user. The methods return the
 * report's result, the written payroll path or the report data path, and an empty string whenever
 * they stop early.
 */
#include "institution/ClosingPrinter.h"

#include "common/Messages.h"
#include "institution/ClosingReports.h"
#include "institution/PayrollFile.h"
#include "pagekit/ExtResLayout.h"
#include "pagekit/ListReport.h"
#include "platform/Platform.h"
#include "service/Twc.h"
#include "service/protocol/TextRules.h"
#include "common/core/TextHelpers.h"

#include <algorithm>

namespace zx {

namespace {

const QString kBuscando = QStringLiteral("AGUARDE, buscando na WEB...");

// Shared by every request here; the web user typed once is reused across reports.
FormaOperacao forma()
{
    FormaOperacao f;
    f.aguarde = kBuscando;
    f.falha = MsgConexao::Relatorio;
    f.usuarioWeb = true;
    f.reusarUsuario = true;
    return f;
}

} // namespace

// The payroll file goes into the program folder, with a name derived from the competence by
// PayrollFile::fileName.
QString ClosingPrinter::payrollPath(const QString &competence)
{
    return Platform::paths().inProgram(PayrollFile::fileName(competence));
}

QString ClosingPrinter::impFuncSint(const QString &kind, const QString &competence, bool payrollFile)
{
    Twc &wc = m_wc;
    const QString cnpj = m_wc.cnpjEstac;
    // The lambda copies the CNPJ and the arguments and holds only wc by reference, so it can be
    // handed to ListQuery.
    auto body = [&wc, cnpj, kind, competence, payrollFile](const UsuarioWeb &u) {
        return wc.chama(QStringLiteral("kv2"), QStringLiteral("getFuncSint"),
                     { closing::funcSintRequest(u, cnpj, kind, competence, payrollFile) })
            .toString();
    };

    // Without a payroll file the list report fetches and prints through ListQuery.
    if (!payrollFile) {
        ListQuery query(m_wc, ListQuery::service(m_wc, forma(), body));
        ListReport rel(closing::rptFuncSint(), closing::funcSintMap());
        rel.setLabel(QStringLiteral("lblPeriodo3"), closing::periodText(competence, kind));
        rel.setLabel(QStringLiteral("lblEstabel3"), m_company);
        protocol::GridModel grid;
        ListConventions c;
        c.mensaRetor = true;
        c.versao = true;
        return rel.imprime(query, grid, c);
    }

    QString reply = m_wc.operacao(forma(), QString(), body);
    if (m_wc.ultimaFalha() || m_wc.ultimaCancelada())
        return {};
    // When trataErroServidor reports it handled a server error, nothing is written.
    if (m_wc.trataErroServidor(reply, true))
        return {};
    // Ampersands are folded before the reply is split into its layout and record parts.
    reply = protocol::foldAmpersands(reply);
    const PayrollReply parts = PayrollFile::split(reply);
    QString versWEB;
    QString records = parts.records;
    // The records are passed to dispAposCprVers before they are parsed.
    m_wc.dispAposCprVers(records, versWEB);
    QString error;
    const QList<PayrollRecord> list = PayrollFile::records(records, &error);
    // An empty list with a parse error shows the report connection message; an empty list without
    // one shows the no-records warning. No file is written in either case.
    if (list.isEmpty()) {
        if (!error.isEmpty())
            mostraMsgConexao(MsgConexao::Relatorio);
        else
            Platform::dialogs().message(kCaption, ListQuery::kNenhumRegistro, MsgIcon::Warning);
        return {};
    }
    const QString path = payrollPath(competence);
    // The file layout comes from the reply's own layout part, not a fixed one.
    if (!PayrollFile::write(path, PayrollFile::bytes(PayrollLayout(parts.layout), list), &error)) {
        MsgErro(QStringLiteral("Erro ao gravar ") + path + QStringLiteral(": ") + error);
        return {};
    }
    // The default answer is No. The path is returned whether or not the file is opened.
    if (Platform::dialogs().yesNo(QStringLiteral("Aviso do Sistema"),
            QStringLiteral("Arquivo gerado em: ") + path + QStringLiteral(". Deseja exibi-lo?"),
            MsgButton::No))
        Platform::desktop().openDocument(path);
    return path;
}

QString ClosingPrinter::impFuncAnalit(
    const QString &kind, const QString &cpf, const QString &competence)
{
    Twc &wc = m_wc;
    const QString cnpj = m_wc.cnpjEstac;
    ListQuery query(m_wc,
        ListQuery::service(m_wc, forma(), [&wc, cnpj, kind, competence, cpf](const UsuarioWeb &u) {
            return wc.chama(QStringLiteral("kv2"), QStringLiteral("getFuncAnalit"),
                         { closing::funcAnalitRequest(u, cnpj, kind, competence, cpf, false) })
                .toString();
        }));
    // A blank CPF selects the analytic title and map(true); a CPF selects the detailed one.
    const bool whole = cpf.trimmed().isEmpty();
    const QString title = whole ? closing::kTitAnalitico : closing::kTitDetalhado;
    ListReport rel(closing::rptFuncAnalit(title), closing::funcAnalitMap(whole));
    rel.setLabel(QStringLiteral("TitRel4"), title);
    rel.setLabel(QStringLiteral("lblPeriodo4"),
        QStringLiteral("Fechamento relativo ao mês: ") + competence);
    rel.setLabel(QStringLiteral("lblEstabel4"), m_company);
    protocol::GridModel grid;
    ListConventions c;
    c.versao = true;
    return rel.imprime(query, grid, c);
}

QString ClosingPrinter::impFuncPend(
    const QString &kind, const QString &card, bool futureInstalments, const QString &cpf)
{
    Twc &wc = m_wc;
    const QString cnpj = m_wc.cnpjEstac;
    ListQuery query(m_wc,
        ListQuery::service(
            m_wc, forma(), [&wc, cnpj, kind, card, futureInstalments, cpf](const UsuarioWeb &u) {
                return wc.chama(QStringLiteral("kv2"), QStringLiteral("getAutApFec"),
                             { closing::autApFecRequest(u, cnpj, kind, cpf, card,
                                 futureInstalments) })
                    .toString();
            }));
    // The pending report reuses the analytic layout and title with its own field map.
    ListReport rel(closing::rptFuncAnalit(closing::kTitAnalitico), closing::autApFecMap());
    rel.setLabel(QStringLiteral("TitRel4"), closing::kTitAnalitico);
    rel.setLabel(QStringLiteral("lblPeriodo4"),
        QStringLiteral("Relação pendentes de fechamento")
            + (kind == u"2" ? QStringLiteral(" (Empresarial)") : QString()));
    rel.setLabel(QStringLiteral("lblEstabel4"), m_company);
    protocol::GridModel grid;
    ListConventions c;
    c.versao = true;
    return rel.imprime(query, grid, c);
}

QString ClosingPrinter::impDebFunc(const QString &kind, const QString &cpf, const QString &card)
{
    Twc &wc = m_wc;
    const QString cnpj = m_wc.cnpjEstac;
    const QString reply = m_wc.operacao(forma(), QString(), [&wc, cnpj, kind, cpf, card](const UsuarioWeb &u) {
        return wc.chama(QStringLiteral("kv2"), QStringLiteral("getDebResFc"),
                     { closing::debResFcRequest(u, cnpj, kind, cpf, card) })
            .toString();
    });
    // A failure or a cancelled prompt stops the report before anything is parsed.
    if (m_wc.ultimaFalha() || m_wc.ultimaCancelada())
        return {};
    // The term's block comes out of the reply before the rows are read.
    QString rest = reply;
    // retiraCancelamento takes the term block out of rest and returns it, so the rows are parsed
    // from what remains.
    const QString cancelamento = extres::retiraCancelamento(rest);
    // A card with any digits asks for the cancellation term. A digit anywhere in the block counts
    // as a cancelled card.
    const bool termo = !funcao::SoNumero(card).isEmpty();
    const bool cancelado = std::any_of(
        cancelamento.cbegin(), cancelamento.cend(), [](QChar c) { return c.isDigit(); });

    ListQuery query(m_wc, ListQuery::fixed(rest));
    protocol::GridModel grid;
    ListConventions c;
    c.mensaRetor = true;
    c.versao = true;
    // Any outcome other than rows ends the report with nothing shown here beyond what the query
    // reported.
    if (query.run(grid, c) != ListOutcome::Rows)
        return {};
    // With a card requested but no digit in the block, the rows are discarded, an error is shown
    // and nothing is printed.
    if (termo && !cancelado) {
        MsgErro(QStringLiteral("Houve um erro no cancelamento do cartão,\rentre em contato com a ZENTrix"));
        return {};
    }
    ListReport rel(extres::rptExtRes(), extres::map());
    rel.setLabel(QStringLiteral("lblPeriodo2"),
        QStringLiteral("Func.: ") + grid.row(0).value(3)
            + (kind == u"2" ? QStringLiteral(" (Empresarial)") : QString()));
    rel.setLabel(QStringLiteral("lblEstabel2"), m_company);
    if (termo) {
        // The term parts are hidden unless a card was given, and its text is filled only then.
        for (const QString &part : { extres::kGradTerm, extres::kLblTerm1, extres::kMemTerCanc })
            rel.setVisible(part, true);
        rel.setLabel(extres::kMemTerCanc,
            extres::termoCancelamento(funcao::SoNumero(card), cpf, cancelamento.trimmed())
                .join(u'\n'));
    }
    // If the data cannot be written, the report is not previewed; otherwise the preview opens and
    // the data path is returned.
    if (!rel.writeData(grid))
        return {};
    rel.preview();
    return rel.dataPath();
}

} // namespace zx
