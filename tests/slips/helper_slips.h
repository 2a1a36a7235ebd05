#pragma once
// What the slip tests share: outside programs that read a printed slip back (text of a
// PDF, a bar code decoded from a 300 dpi rendering of it) and a slip record fixture.
#include "slips/RegistroBoleto.h"

#include <QString>
#include <QStringList>

namespace sliptest {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs a program to its end (at most 60 s); exitCode -1 when it could not start.
Run run(const QString &program, const QStringList &args);

// False (and a test failure naming the Debian package) when the program is missing.
bool hasProgram(const QString &program, const QString &package);

// The text of a PDF page laid out as printed (pdftotext -layout).
QString pdfText(const QString &pdf);
// Every bar code zbarimg reads in the PDF's first page rendered at 300 dpi, as
// "TYPE:DATA" lines.
QStringList decodeBarcodes(const QString &pdf, QString *why = nullptr);

// The 44-digit bar code a digitable line stands for (positions rearranged, the three
// field check digits dropped); empty when the line is not 47 digits.
QString codeOfLine(const QString &line);

// A slip record of bank 001 as the server gives it.
zx::RegistroBoleto record();

} // namespace sliptest
