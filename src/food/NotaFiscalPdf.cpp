/*
 * Turns a competence month into the NF-e PDF. The month's first and last day bound a where clause
 * on the RPS rows, and getNfPdf fetches the PDF as text. imprimeNfe then writes it to nf.pdf in
 * the current folder and opens it. Each failure shows its message and ends with an empty path.
 */
#include "food/NotaFiscalPdf.h"

#include "common/Messages.h"
#include "common/core/Cp1252.h"
#include "common/core/TextHelpers.h"
#include "food/ServiceInvoiceCalls.h"
#include "platform/Platform.h"
#include "service/SqlText.h"
#include "service/Twc.h"

#include <QDir>
#include <QSaveFile>

namespace zx::food {

std::optional<std::pair<QDate, QDate>> periodoCompetencia(const QString &competencia)
{
    // Prefixing day 1 checks the month: "02/2024" gives 01/02/2024 to 29/02/2024, because adding a
    // month and taking a day back lands on the month's last day. "13/2024" is not a date and gives
    // nothing.
    const QDate primeiro
        = QDate::fromString(QStringLiteral("01/") + competencia.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!primeiro.isValid())
        return std::nullopt;
    return std::make_pair(primeiro, primeiro.addMonths(1).addDays(-1));
}

std::optional<QString> nfWhere(const QString &cnpjTomador, const QString &competencia)
{
    const auto periodo = periodoCompetencia(competencia);
    if (!periodo)
        return std::nullopt;
    // The dates and the fixed values go quoted, while the taker's CNPJ is reduced to digits and
    // goes through encrip instead.
    auto aspas = [](const QString &v) -> QString { return QLatin1Char('\'') + v + QLatin1Char('\''); };
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return QStringLiteral("where R.SITUA_RPS = ") + aspas(QStringLiteral("1"))
        + QStringLiteral(" and R.NOTA_RPS > 0 and R.INSCR_MUNIC = ") + aspas(kInscrMunic)
        + QStringLiteral(" and R.DATA_RPS between ") + aspas(periodo->first.toString(iso))
        + QStringLiteral(" and ") + aspas(periodo->second.toString(iso))
        + QStringLiteral(" and R.CNPJ_TOMAD = ") + encrip(funcao::SoNumero(cnpjTomador));
}

QString competenciaSeguinte(const QString &competencia)
{
    const auto periodo = periodoCompetencia(competencia);
    if (!periodo)
        return competencia;
    // Works from the month's first day, so "03/2024" gives "04/2024".
    return periodo->first.addMonths(1).toString(QStringLiteral("MM/yyyy"));
}

QString imprimeNfe(Twc &wc, const QString &cnpjTomador, const QString &competencia)
{
    UsuarioWeb u;
    // The web user is checked before the competence is asked for, so a missing login stops the
    // option before any prompt.
    if (!wc.obtemUsuarioWeb(true, u) || u.login.isEmpty()) {
        MsgErro(QStringLiteral("Usuário inexistente!!!"));
        return {};
    }
    QString compet = competencia.trimmed();
    if (compet.isEmpty()) {
        compet = Platform::clock().today().toString(QStringLiteral("MM/yyyy"));
        if (!Platform::dialogs().input(QStringLiteral("Impressão de NF-e"),
                QStringLiteral("Informe a competência"), compet, false))
            return {};
    }
    const auto where = nfWhere(cnpjTomador, compet);
    if (!where)
        return {};
    const QString resposta = getNfPdf(wc, *where);
    if (resposta.isEmpty())
        return {};
    // An error reply is shown as a message instead of being written as a PDF.
    if (Twc::contemErro(resposta)) {
        MsgErro(resposta);
        return {};
    }
    // The reply's characters are the file's bytes.
    const QString caminho = QDir::current().filePath(QStringLiteral("nf.pdf"));
    // QSaveFile writes to a temporary file and replaces nf.pdf only on commit, so a failed write
    // leaves any earlier nf.pdf as it was.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(cp1252::encode(resposta)) < 0 || !f.commit()) {
        MsgErro(QStringLiteral("Não foi possível gravar o arquivo ") + caminho);
        return {};
    }
    Platform::desktop().openDocument(caminho);
    return caminho;
}

} // namespace zx::food
