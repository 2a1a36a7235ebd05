#pragma once
// The payroll deduction file of one competence: "MES_" + the competence's digits +
// ".txt" in the program folder, one line per employee in the institution's layout,
// each ended by CR LF, Windows-1252. The synthetic closing's payroll reply carries the
// records and, after "LAYOU_INSTI=", the institution's layout.
#include "institution/PayrollLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zx {

struct PayrollReply {
    QString records; // the record list before "LAYOU_INSTI="
    QString layout; // trimmed text after it; empty: the default layout
};

class PayrollFile {
public:
    static PayrollReply split(const QString &reply);
    // "05/2012" -> "MES_052012.txt"
    static QString fileName(const QString &competence);
    // The records of a payroll reply's record list (fields by name).
    static QList<PayrollRecord> records(const QString &recordList, QString *error = nullptr);
    static QByteArray bytes(const PayrollLayout &layout, const QList<PayrollRecord> &records);
    // Replaces the file; false with the reason when it could not be written whole.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
};

} // namespace zx
