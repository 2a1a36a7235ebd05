#pragma once
// The network's closings, computed from the sales as a network does: competence M runs
// from the 21st of the previous month to the 20th of M (a sale on the 21st or later
// belongs to the next month); its first fortnight to the 5th, the second from the 6th.
// A sale of n instalments puts one instalment in each of n competences from its own,
// the amount split in whole cents with the remainder on the last. Only authorized sales
// ("A") count; corporate purchases (FUNCI_VENDA "2") are closed apart from the
// employees' ones.
#include "CardService.h"

#include "common/core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

struct Competence {
    int month = 0;
    int year = 0;
    static Competence parse(const QString &mmyyyy); // invalid: month 0
    static Competence of(const QDate &saleDate);
    bool valid() const { return month >= 1 && month <= 12 && year > 1900; }
    Competence plus(int months) const;
    QDate first() const; // the 21st of the previous month
    QDate last() const; // the 20th
    // Fortnight 1: 21st of the previous month to the 5th; 2: 6th to 20th; else whole.
    QDate first(int fortnight) const;
    QDate last(int fortnight) const;
    QString text() const; // "mm/yyyy"
    bool operator==(const Competence &o) const { return month == o.month && year == o.year; }
};

// One instalment of one sale.
struct Instalment {
    QString autor, merchant, merchantName, card, cpf, name, matricula, institution,
        institutionName, hora, funci, saleKind;
    QDate saleDate;
    QDate date; // the instalment's own date: the sale's date k months later
    int number = 1; // 1-based
    int count = 1;
    Money value;
    Competence competence;
};

class ClosingService {
public:
    explicit ClosingService(QSqlDatabase db)
        : m_db(std::move(db))
    {
    }

    enum class Holders { Employees, Corporate, All };
    static Holders holdersOf(const QString &funciAutor); // "2" corporate, else employees

    // The instalments falling in the competence, of one institution or one merchant
    // (the other empty), sorted by card, sale date and time.
    QList<Instalment> instalments(const Competence &c, const QString &institution,
        const QString &merchant, Holders holders) const;
    // Authorized sales (or of another situation) of a merchant by sale date, whole sales
    // as instalment 1 of their count.
    QList<Instalment> sales(const QString &merchant, const QDate &from, const QDate &to,
        const QString &situation, Holders holders, bool ownStaffOnly) const;
    // The allowance of each CPF of the institution.
    Money allowance(const QString &institution, const QString &cpf) const;
    QString layout(const QString &institution) const;
    int feePercent(const QString &merchant) const;

private:
    QList<Instalment> load(const QString &where, const QVariantList &binds) const;
    QSqlDatabase m_db;
};

} // namespace zx::server
