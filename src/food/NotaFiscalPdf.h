#pragma once
// The service invoice (NF-e) of a month as a PDF: the where clause on the RPS rows of
// the taker in that month, the PDF asked from the server, written to "nf.pdf" in the
// current folder and opened with the desktop's program for PDF files.
#include <QDate>
#include <QString>
#include <optional>

namespace zx {

class Twc;

namespace food {

// The month of "MM/yyyy" as its first and last day; nothing when day 1 of it is not a
// valid date.
std::optional<std::pair<QDate, QDate>> periodoCompetencia(const QString &competencia);
// The where clause of the month's issued invoices of the taker; nothing for an invalid
// competence.
std::optional<QString> nfWhere(const QString &cnpjTomador, const QString &competencia);

// The competence the institution's report option asks for: the month after the one
// typed ("12/2024" gives "01/2025"); the text unchanged when it is not a month.
QString competenciaSeguinte(const QString &competencia);

// The whole option. Without a competence the input box "Impressão de NF-e" asks for it
// (the current month proposed). Gives the path of the PDF written, or an empty text.
QString imprimeNfe(Twc &wc, const QString &cnpjTomador, const QString &competencia = {});

} // namespace food

} // namespace zx
