#pragma once
// The two files exchanged with the city for service invoices, in this server's own
// plain format: lines of fields separated by "|", CR LF after every line, Windows-1252.
//
// Batch of pending RPS (the getTxtNFe reply, saved by the support console):
//   H|<municipal registration>|<generated, yyyy-MM-dd>|<number of RPS>
//   R|<RPS number>|<RPS date, yyyy-MM-dd>|<taker's CNPJ, digits>|<amount, 1234.56>|<ISS rate, 2.00>|<service>
//   T|<number of RPS>|<sum of the amounts, 1234.56>
// The service text never holds "|" (it becomes "/") nor a line break.
//
// Return file (the city's answer, sent back with setNF_RPS), one line per RPS:
//   N|<RPS number>|<NF-e number>|<verification code>|<issue date, yyyy-MM-dd>
//   E|<RPS number>|<the city's refusal>
// Blank lines are skipped; any other line makes the whole file refused.
#include "common/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace zx::server {

struct RpsEntry {
    qint64 key = 0;
    QDate date;
    QString taker;
    Money value;
    int rate = 0; // hundredths of a percent
    QString service;
};

struct RpsAnswer {
    bool issued = false; // N line; false: E line
    qint64 key = 0;
    qint64 note = 0;
    QString code;
    QDate issuedOn;
    QString message;
};

QString rpsBatchText(const QString &registration, const QDate &generated,
    const QList<RpsEntry> &entries);

// The answers of a return file, or nothing with the reason (naming the line) in `error`.
std::optional<QList<RpsAnswer>> parseRpsReturn(const QString &text, QString *error);

} // namespace zx::server
