/*
 * Builds the authorization mail-merge document as HTML lines, writes it beside the program and
 * opens the template that reads it. exporta runs the steps in order: check that the template
 * exists, write the document, then open the template. document puts a bold header row and one data
 * row through linhaMalaDireta. write joins the lines, encodes them as cp1252 and writes them
 * through QSaveFile.
 */
#include "institution/MailMerge.h"

#include "common/Messages.h"
#include "common/core/Cp1252.h"
#include "common/core/Identifiers.h"
#include "platform/Platform.h"

#include <QFile>
#include <QSaveFile>

namespace zx {

QStringList MailMerge::linhaMalaDireta(const QStringList &cells, bool header)
{
    QString tds;
    // Always five cells: cells.value(i) gives an empty string past the end, so a shorter list
    // still yields five <td> elements and a longer one is cut to five.
    for (int i = 0; i < 5; ++i)
        tds += QStringLiteral("<td>") + cells.value(i).toHtmlEscaped() + QStringLiteral("</td>");
    return { header ? QStringLiteral("<tr style=\"font-weight:bold\">") : QStringLiteral("<tr>"),
        tds, QStringLiteral("</tr>") };
}

QStringList MailMerge::document(const MailMergeRow &r)
{
    QStringList out { QStringLiteral("<html>"), QStringLiteral("<body>"),
        QStringLiteral("<table border=\"1\">") };
    out << linhaMalaDireta({ "NOME", "DEPENDENTE", "CPF", "MATRICULA", "EMPRESA" }, true);
    out << linhaMalaDireta({ r.nome.trimmed(), r.dependente.trimmed(), funcao::FmtCNPJ_CPF(r.cpf),
                               r.matricula.trimmed(), r.empresa.trimmed() },
        false);
    out << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return out;
}

QString MailMerge::documentPath()
{
    return Platform::paths().inProgram(QStringLiteral("malaDireta.html"));
}

QString MailMerge::templatePath()
{
    return Platform::paths().inProgram(QStringLiteral("Autorizacao.doc"));
}

bool MailMerge::write(const MailMergeRow &row, QString *error)
{
    QSaveFile f(documentPath());
    // Lines are joined with CRLF and end with one more CRLF, so the file ends in a line break.
    const QByteArray bytes = cp1252::encode(document(row).join(QStringLiteral("\r\n")) + "\r\n");
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves any earlier malaDireta.html as it was.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

bool MailMerge::exporta(const MailMergeRow &row)
{
    // The template is checked before writing, so a missing template leaves the document file
    // untouched.
    if (!QFile::exists(templatePath())) {
        Platform::dialogs().message(kCaption,
            QStringLiteral("O arquivo Autorizacao.doc não consta no diretório: \r")
                + Platform::paths().programFolder() + QStringLiteral("!!!"),
            MsgIcon::Error);
        return false;
    }
    QString error;
    if (!write(row, &error)) {
        MsgErro(QStringLiteral("Erro ao gravar ") + documentPath() + QStringLiteral(": ") + error);
        return false;
    }
    // The result is whatever the desktop opener reports, so false here comes with no message from
    // this method.
    return Platform::desktop().openDocument(templatePath());
}

} // namespace zx
