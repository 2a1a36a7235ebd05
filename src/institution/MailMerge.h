#pragma once
// The authorization mail-merge export: "malaDireta.html" in the program folder, read by
// the word-processor document "Autorizacao.doc" of the same folder. Every cell is
// HTML-escaped, so a name with "&" or "<" keeps the document readable.
#include <QString>
#include <QStringList>

namespace zx {

struct MailMergeRow {
    QString nome, dependente, cpf, matricula, empresa;
};

class MailMerge {
public:
    // The three lines of one table row (header in bold).
    static QStringList linhaMalaDireta(const QStringList &cells, bool header);
    // The whole document: header row and one data row (trimmed values, CPF punctuated).
    static QStringList document(const MailMergeRow &row);
    static QString documentPath(); // malaDireta.html
    static QString templatePath(); // Autorizacao.doc
    // Writes the document; false with the reason when it could not.
    static bool write(const MailMergeRow &row, QString *error = nullptr);
    // btnImpContClick after the fields are gathered: the template must exist, then the
    // document is written and the template opened with the desktop's program. False
    // with the message shown otherwise.
    static bool exporta(const MailMergeRow &row);
};

} // namespace zx
