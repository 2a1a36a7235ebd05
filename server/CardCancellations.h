#pragma once
// When each card was cancelled (KV_CARTCANCE): written by the status change that
// cancels it, read by the employee's summarised debt, whose cancellation term states
// that moment. A card cancelled before the moment was kept has no row.
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

class CardCancellations {
public:
    explicit CardCancellations(QSqlDatabase db)
        : m_db(std::move(db))
    {
    }

    // Inside the caller's transaction; a card cancelled again keeps its latest moment.
    bool record(const QString &card, const QString &institution, const QDateTime &when,
        bool dismissal, const QString &login) const;
    // "dd/MM/yyyy HH:mm:ss" of the card's cancellation at that institution and CPF;
    // empty when the card is not cancelled there or no moment was kept.
    QString momentOf(const QString &card, const QString &institution, const QString &cpf) const;

private:
    QSqlDatabase m_db;
};

} // namespace zx::server
