/*
 * Carries out the sale, reversal and balance requests of the card services against the database,
 * each answered as a one-row record from recordReply. authorize and reverse open a
 * WriteTransaction, lock the card's KV_CARTAO row and commit only after both the sale row and the
 * card's accumulated value ACUMU_CARTA have changed, so concurrent operations on one card run one
 * after the other. Wrong passwords are counted per card through PasswordAttempts, and reaching the
 * allowed count sets the card to status "0".
 */
#include "CardService.h"

#include "DocDigits.h"
#include "KeptStatement.h"
#include "PasswordAttempts.h"
#include "ReplyText.h"
#include "SecretHash.h"
#include "SqlTranslator.h"
#include "WriteTransaction.h"
#include "AuthorizationCounter.h"
#include "common/core/ModalidadeFidelidade.h"
#include "common/core/Money.h"
#include "service/protocol/Packing.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

// Every request field read here is trimmed, so a value of only spaces counts as empty in the
// checks below.
QString field(const protocol::TRegist &r, const char *name)
{
    return protocol::vlrRegByName(r, QLatin1String(name)).trimmed();
}

QString money(qint64 cents)
{
    return Money::fromCents(cents).format(2, true);
}

struct Merchant {
    bool found = false;
    QString situation, segment, municipality;
    int maxParcels = 1;
};

// found stays false when no row matches the CNPJ. The LEFT JOIN keeps a merchant without a
// KV_PESSOA row, with municipality then empty. A null, zero or negative MXPAR_FORNE becomes 1
// through qMax, so one instalment is always allowed.
Merchant loadMerchant(QSqlDatabase &db, const QString &cnpj)
{
    Merchant m;
    KeptStatement q(db,
        QStringLiteral(
            "SELECT F.SITUA_FORNE, F.SEGME_FORNE, F.MXPAR_FORNE, P.CHAVE_MUNIC FROM KV_FORNECEDOR F "
            "LEFT JOIN KV_PESSOA P ON P.CNPJ_PESSO = F.CNPJ_FORNE WHERE F.CNPJ_FORNE = ?"),
        { cnpj });
    if (q.next()) {
        m.found = true;
        m.situation = q.value(0).toString().trimmed();
        m.segment = q.value(1).toString().trimmed();
        m.maxParcels = qMax(1, q.value(2).toInt());
        m.municipality = q.value(3).toString();
    }
    return m;
}

struct Card {
    bool found = false;
    QString situation, institution, cpf, holder, dependant, registration, password, instSituation,
        instName, type;
    // Both are cents, compared directly with a sale's cents in authorize.
    qint64 limit = 0, used = 0;
};

// The LEFT JOINs still find a card whose holder or institution rows are missing, with those fields
// empty; an empty instSituation then fails the callers' "1" check. The status, password and type
// are trimmed because the callers compare them exactly.
Card loadCard(QSqlDatabase &db, const QString &number)
{
    Card c;
    KeptStatement q(db, QStringLiteral(
        "SELECT C.SITUA_CARTA, C.LIMIT_CARTA, C.ACUMU_CARTA, C.CNPJ_INSTI, C.CPF_FUNCI, "
        "F.DESCR_FUNCI, "
        "F.DEPEN_FUNCI, F.MATRI_FUNCI, F.SENHA_FUNCI, I.SITUA_INSTI, P.DESCR_PESSO, C.TIPO_CARTA "
        "FROM KV_CARTAO "
        "C "
        "LEFT JOIN KV_FUNCIONARIO F ON F.CNPJ_INSTI = C.CNPJ_INSTI AND F.CPF_FUNCI = C.CPF_FUNCI "
        "LEFT JOIN KV_INSTITUICAO I ON I.CNPJ_INSTI = C.CNPJ_INSTI "
        "LEFT JOIN KV_PESSOA P ON P.CNPJ_PESSO = C.CNPJ_INSTI WHERE C.NUMER_CARTA = ?"),
        { number });
    if (q.next()) {
        c.found = true;
        c.situation = q.value(0).toString().trimmed();
        c.limit = q.value(1).toLongLong();
        c.used = q.value(2).toLongLong();
        c.institution = q.value(3).toString();
        c.cpf = q.value(4).toString();
        c.holder = q.value(5).toString();
        c.dependant = q.value(6).toString();
        c.registration = q.value(7).toString();
        c.password = q.value(8).toString().trimmed();
        c.instSituation = q.value(9).toString().trimmed();
        c.instName = q.value(10).toString();
        c.type = q.value(11).toString().trimmed();
    }
    return c;
}

// The loyalty services serve loyalty cards at merchants of the loyalty card, and a
// credit sale ("2") only where the merchant's CREDIT modality is on. Empty when the
// request may go on.
QString loyaltyRefusal(QSqlDatabase &db, const QString &merchantCnpj, const Card &c,
    const QString &saleType)
{
    if (c.type != u"3")
        return QStringLiteral("CARTAO NAO E DO PROGRAMA DE FIDELIDADE");
    KeptStatement q(db,
        QStringLiteral("SELECT CREDI_FIEL FROM KV_FORNEFIEL WHERE CNPJ_FIEL = ?"), { merchantCnpj });
    if (!q.next())
        return QStringLiteral("ESTABELECIMENTO FORA DO PROGRAMA DE FIDELIDADE");
    // balance passes an empty sale type, so this credit test applies only to sales.
    if (saleType == u"2" && !modalidadeLigada(q.value(0).toString()))
        return QStringLiteral("VENDA A CREDITO NAO HABILITADA PARA O ESTABELECIMENTO");
    return {};
}

const QString kWrongPassword = QStringLiteral("SENHA INVALIDA");
const QString kBlockedByAttempts
    = QStringLiteral("SENHA INVALIDA: CARTAO BLOQUEADO TEMPORARIAMENTE POR EXCESSO DE TENTATIVAS");

// Callers reach this only for a situation other than "1". "0", "2" and "3" have their own texts,
// and any other value, empty included, reads as inactive.
QString cardStatusRefusal(const QString &situation)
{
    if (situation == u"0")
        return QStringLiteral("CARTAO BLOQUEADO TEMPORARIAMENTE");
    if (situation == u"2")
        return QStringLiteral("CARTAO CANCELADO");
    if (situation == u"3")
        return QStringLiteral("CARTAO BLOQUEADO");
    return QStringLiteral("CARTAO INATIVO");
}

// Empty when the password is accepted; the refusal otherwise. `checked` tells whether
// a password was verified (the sale is then "with password").
QString passwordRefusal(const Card &c, const QString &sent, bool promptless, bool *checked)
{
    *checked = false;
    // A card without a stored password passes only when none is sent. A sent password is refused
    // there so the station confirms again without it. With a stored password, an empty one passes
    // only at promptless merchants. Otherwise the hash must match, and only then is checked set.
    if (c.password.isEmpty())
        return sent.isEmpty()
            ? QString()
            : QStringLiteral("CARTAO SEM SENHA CADASTRADA: CONFIRME SEM DIGITAR A SENHA");
    if (sent.isEmpty())
        return promptless ? QString() : QStringLiteral("SENHA OBRIGATORIA PARA ESTE CARTAO");
    if (!SecretHash::matches(c.password, sent))
        return kWrongPassword;
    *checked = true;
    return {};
}

// Logs the driver's error text on failure, so callers only test the boolean.
bool exec(QSqlQuery &q)
{
    if (!q.exec()) {
        qWarning("zentrix-server: %s", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

} // namespace

QString CardService::attemptsKey(const QString &card) const
{
    // The "card|" prefix keeps card counters apart from any other keys kept by PasswordAttempts.
    return QStringLiteral("card|") + card;
}

bool CardService::wrongPassword(const QString &card)
{
    // While the count returned by PasswordAttempts::failed stays under kAllowed, the card is left
    // as it is and false is returned.
    if (PasswordAttempts::failed(m_db, attemptsKey(card), m_clock()) < PasswordAttempts::kAllowed)
        return false;
    // Blocked as the institution would block it; its unblock lifts it.
    QSqlQuery q(m_db);
    // Only an active card ("1") moves to "0"; a cancelled or already blocked card keeps its
    // status.
    q.prepare(QStringLiteral(
        "UPDATE KV_CARTAO SET SITUA_CARTA = '0' WHERE NUMER_CARTA = ? AND SITUA_CARTA = '1'"));
    q.addBindValue(card);
    // A failed UPDATE returns false and leaves the count as it is.
    if (!exec(q))
        return false;
    // The count is cleared once the card is blocked, so after the unblock the holder starts again
    // from zero.
    PasswordAttempts::succeeded(m_db, attemptsKey(card));
    qWarning("zentrix-server: card %s blocked after %d wrong passwords", qPrintable(card),
        PasswordAttempts::kAllowed);
    return true;
}

// For example, "12-34" with width 10 gives "0000001234". A text without digits stays empty so
// callers can refuse it, and longer digit strings are kept whole.
QString paddedDigits(const QString &text, int width)
{
    const QString d = digitsOf(text);
    return d.isEmpty() ? d : d.rightJustified(width, u'0');
}

QString CardService::authorize(
    const protocol::TRegist &req, bool loyaltyService, const QDateTime &at)
{
    // A default QDateTime is invalid, so without a time from the caller the clock is read here.
    const QDateTime now = at.isValid() ? at : m_clock();
    const QString card = paddedDigits(field(req, "NUMER_CARTA"), 10);
    const QString merchantCnpj = digitsOf(field(req, "CNPJ_FORNE"));
    const QString amountText = field(req, "VALOR_VENDA");
    const QString parcelText = field(req, "PARCE_VENDA");
    const QString password = protocol::vlrRegByName(req, QStringLiteral("SEMD5_FUNCI")).trimmed();
    // Only the loyalty service takes TIPO_VENDA from the request, and only when sent; every kv1
    // sale, and a kv1_F sale without it, is type "0".
    const QString saleType = loyaltyService && !field(req, "TIPO_VENDA").isEmpty()
        ? field(req, "TIPO_VENDA")
        : QStringLiteral("0");
    const QString stationDate = field(req, "DATA_VENDA");

    // Builds every sale reply. Negative cents or zero parcels mean the values were not validated,
    // so the amount and instalments sent are echoed unchanged. Authorization "0" marks a refusal
    // and sets SITUA_VENDA to "R"; any real number sets "A".
    auto reply = [&](const QString &message, const QString &auth, const Card &c, qint64 cents,
                     int parcels, const QString &withPassword, const QDate &date,
                     const QString &time) {
        const QString d = date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        return recordReply({ { "MENSA_RETOR", message }, { "AUTOR_VENDA", auth },
            { "CARTA_VENDA", card }, { "VALOR_VENDA", cents >= 0 ? money(cents) : amountText },
            { "FUNCI_VENDA", saleType },
            { "SITUA_VENDA", auth == u"0" ? QStringLiteral("R") : QStringLiteral("A") },
            { "COMD5_SALDO", withPassword }, { "DATA_VENDA", d }, { "VENCI_VENDA", d },
            { "HORA_VENDA", time }, { "MATRI_FUNCI", c.registration },
            { "CNPJ_INSTI", c.institution },
            { "PARCE_VENDA", parcels > 0 ? QString::number(parcels) : parcelText },
            { "DESCR_FUNCI", c.holder }, { "DEPEN_FUNCI", c.dependant },
            { "DESCR_INSTI", c.instName } });
    };
    // Puts the code before the message, e.g. "ID002" and "CARTAO INVALIDO" give "ID002CARTAO
    // INVALIDO". The card defaults to an empty Card for refusals made before it is read.
    auto refuse = [&](const QString &code, const QString &message, const Card &c = Card()) {
        return reply(code + message, QStringLiteral("0"), c, -1, 0, QString(), QDate(), QString());
    };

    if (card.isEmpty())
        return refuse(QStringLiteral("ID002"), QStringLiteral("CARTAO INVALIDO"));
    // Each return below that does not reach commit() leaves this transaction uncommitted.
    WriteTransaction tx(m_db);
    // The card's row is held from here to the commit: a second sale of the card (from
    // any server) waits, then sees this one's accumulated value and sale.
    if (!tx.ok() || !tx.lockRow(QStringLiteral("KV_CARTAO"), QStringLiteral("NUMER_CARTA"), card))
        return refuse(QStringLiteral("ID010"), QStringLiteral("SERVIDOR OCUPADO. TENTE NOVAMENTE"));
    // The merchant and card are read only after the lock, so the used amount includes any sale of
    // this card committed meanwhile.
    const Merchant m = loadMerchant(m_db, merchantCnpj);
    if (!m.found)
        return refuse(QStringLiteral("ID003"), QStringLiteral("ESTABELECIMENTO NAO CREDENCIADO"));
    if (m.situation != u"1")
        return refuse(QStringLiteral("ID003"), QStringLiteral("ESTABELECIMENTO INATIVO"));
    const Card c = loadCard(m_db, card);
    if (!c.found)
        return refuse(QStringLiteral("ID002"), QStringLiteral("CARTAO INEXISTENTE"));
    if (c.situation != u"1")
        return refuse(QStringLiteral("ID004"), cardStatusRefusal(c.situation));
    if (c.instSituation != u"1")
        return refuse(QStringLiteral("ID005"), QStringLiteral("EMPRESA CONVENIADA BLOQUEADA"));
    if (loyaltyService)
        if (const QString no = loyaltyRefusal(m_db, merchantCnpj, c, saleType); !no.isEmpty())
            return refuse(QStringLiteral("ID002"), no, c);
    const auto amount = Money::parse(amountText);
    // Rejects an unparsable amount as well as zero or negative ones.
    if (!amount || amount->cents() <= 0)
        return refuse(QStringLiteral("ID006"), QStringLiteral("VALOR INVALIDO"), c);
    const qint64 cents = amount->cents();
    bool parcelsOk = true;
    // An empty PARCE_VENDA means one instalment. For example, "3" at a merchant whose maximum is 2
    // is refused with ID007 and "(MAXIMO 2)".
    const int parcels = parcelText.isEmpty() ? 1 : parcelText.toInt(&parcelsOk);
    if (!parcelsOk || parcels < 1 || parcels > m.maxParcels)
        return refuse(QStringLiteral("ID007"),
            QStringLiteral("QUANTIDADE DE PARCELAS NAO PERMITIDA (MAXIMO %1)").arg(m.maxParcels),
            c);
    // Segments "10", "11" and "12" let a card with a stored password sell with none sent.
    const bool promptless = m.segment == u"10" || m.segment == u"11" || m.segment == u"12";
    bool checked = false;
    QString pwd = passwordRefusal(c, password, promptless, &checked);
    if (!pwd.isEmpty()) {
        // Only a wrong password is counted and committed; the other password refusals change
        // nothing.
        if (pwd == kWrongPassword) {
            // The count is kept whether or not it blocked the card.
            if (wrongPassword(card))
                pwd = kBlockedByAttempts;
            tx.commit();
        }
        return refuse(QStringLiteral("ID008"), pwd, c);
    }
    // The reset is committed only on a path below that calls commit().
    if (checked)
        PasswordAttempts::succeeded(m_db, attemptsKey(card));
    // A right password starts the count again even when the sale is then refused.
    auto refuseKeepingCount = [&](const QString &code, const QString &message) {
        if (checked)
            tx.commit();
        return refuse(code, message, c);
    };

    // The sale date is the server's day taken from now. The station's DATA_VENDA is stored
    // separately, in DTEST_VENDA.
    const QDate today = now.date();
    const QString todayIso = today.toString(QStringLiteral("yyyy-MM-dd"));
    {
        // An active sale of the same merchant, card, day and cents is answered with ID001 and that
        // earlier sale's number, instalments, password flag and time, instead of a new
        // authorization. When several match, the lowest number is used.
        KeptStatement q(m_db,
            QStringLiteral(
                "SELECT AUTOR_VENDA, PARCE_VENDA, COMD5_VENDA, HORA_VENDA FROM KV_VENDA "
                "WHERE FORNE_VENDA = ? AND CARTA_VENDA = ? AND DATA_VENDA = ? AND VALOR_VENDA = ? "
                "AND SITUA_VENDA = 'A' ORDER BY AUTOR_VENDA LIMIT 1"),
            { merchantCnpj, card, todayIso, cents });
        if (!q.ok())
            return refuse(
                QStringLiteral("ID010"), QStringLiteral("ERRO NO SERVIDOR. TENTE NOVAMENTE"), c);
        if (q.next()) {
            const QString earlier = reply(QStringLiteral("ID001VENDA EM DUPLICIDADE: JA EXISTE "
                                                         "AUTORIZACAO DESTE VALOR PARA O CARTAO "
                                                         "HOJE"),
                q.value(0).toString(), c, cents, q.value(1).toInt(), q.value(2).toString(), today,
                q.value(3).toString());
            if (checked)
                tx.commit();
            return earlier;
        }
    }
    // For example, a limit of 50000 and 45000 used leave 5000 cents, so a 6000 sale is refused
    // with ID009.
    if (c.limit - c.used < cents)
        return refuseKeepingCount(QStringLiteral("ID009"), QStringLiteral("SALDO INSUFICIENTE"));

    const auto next = AuthorizationCounter::next(m_db);
    if (!next)
        return refuse(
            QStringLiteral("ID010"), QStringLiteral("ERRO NO SERVIDOR. TENTE NOVAMENTE"), c);
    // For example, counter value 42 becomes "000000000042", the same width reverse pads a typed
    // number to.
    const QString number = QString::number(*next).rightJustified(12, u'0');
    const QString time = now.time().toString(QStringLiteral("HH:mm:ss"));
    // "1" records a verified password, "2" a sale made without one.
    const QString withPassword = checked ? QStringLiteral("1") : QStringLiteral("2");
    // The sale is stored active ('A'), with today as both sale and due date and the sale type in
    // both FUNCI_VENDA and TIPO_VENDA. The && skips the ACUMU_CARTA update when the insert fails,
    // and coalesce counts a null accumulated value as 0.
    const bool stored = KeptStatement(m_db,
        QStringLiteral("INSERT INTO KV_VENDA (AUTOR_VENDA, FORNE_VENDA, CARTA_VENDA, CNPJ_INSTI, "
                       "CPF_FUNCI, DATA_VENDA, "
                       "VENCI_VENDA, HORA_VENDA, VALOR_VENDA, PARCE_VENDA, SITUA_VENDA, "
                       "COMD5_VENDA, FUNCI_VENDA, TIPO_VENDA, "
                       "DTEST_VENDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?, ?)"),
        { number, merchantCnpj, card, c.institution, c.cpf, todayIso, todayIso, time, cents,
            parcels, withPassword, saleType, saleType, storedValue(ColKind::Date, stationDate) })
                            .ok()
        && KeptStatement(m_db,
            QStringLiteral("UPDATE KV_CARTAO SET ACUMU_CARTA = coalesce(ACUMU_CARTA, 0) + ? "
                           "WHERE NUMER_CARTA = ?"),
            { cents, card })
               .ok();
    // commit() is reached only after both statements succeeded.
    if (!stored || !tx.commit())
        return refuse(
            QStringLiteral("ID010"), QStringLiteral("ERRO NO SERVIDOR. TENTE NOVAMENTE"), c);
    return reply(QStringLiteral("ID000AUTORIZACAO CONCEDIDA"), number, c, cents, parcels,
        withPassword, today, time);
}

QString CardService::reverse(const protocol::TRegist &req)
{
    const QString merchantCnpj = digitsOf(field(req, "CNPJ_FORNE"));
    // An empty USER_CANCE records the reversal under "TQBSYSTEM".
    const QString user = field(req, "USER_CANCE").isEmpty() ? QStringLiteral("TQBSYSTEM")
                                                            : field(req, "USER_CANCE");
    const QString authText = field(req, "AUTOR_VENDA");
    auto answer = [](const QString &message, const QString &auth = QString()) {
        return recordReply({ { "MENSA_RETOR", message }, { "AUTOR_VENDA", auth } });
    };
    WriteTransaction tx(m_db);
    if (!tx.ok())
        return answer(QStringLiteral("SERVIDOR OCUPADO. NENHUMA AUTORIZACAO FOI EXTORNADA"));

    QSqlQuery find(m_db);
    if (!authText.isEmpty()) {
        // The number is padded as authorize stores it, e.g. "42" looks up "000000000042". The
        // merchant filter stops one merchant from reversing another's sale.
        const QString number = paddedDigits(authText, 12);
        find.prepare(QStringLiteral(
            "SELECT AUTOR_VENDA, SITUA_VENDA, CARTA_VENDA, VALOR_VENDA FROM KV_VENDA "
            "WHERE AUTOR_VENDA = ? AND FORNE_VENDA = ?"));
        find.addBindValue(number);
        find.addBindValue(merchantCnpj);
    } else {
        // A sale whose answer never reached the station: it is found only by what the
        // station kept of it, and only while it is still active.
        const QString card = paddedDigits(field(req, "CARTA_VENDA"), 10);
        const auto amount = Money::parse(field(req, "VALOR_VENDA"));
        const QVariant date = storedValue(ColKind::Date, field(req, "DATA_VENDA"));
        // Card, amount and station date are all required; the date is matched against DTEST_VENDA,
        // written at sale time. When several active sales match, the highest number is reversed.
        if (card.isEmpty() || !amount || field(req, "DATA_VENDA").isEmpty())
            return answer(
                QStringLiteral("NENHUMA AUTORIZACAO FOI EXTORNADA: DADOS DA VENDA NAO INFORMADOS"));
        find.prepare(QStringLiteral(
            "SELECT AUTOR_VENDA, SITUA_VENDA, CARTA_VENDA, VALOR_VENDA FROM KV_VENDA "
            "WHERE FORNE_VENDA = ? AND CARTA_VENDA = ? AND VALOR_VENDA = ? AND DTEST_VENDA = ? "
            "AND SITUA_VENDA = 'A' ORDER BY AUTOR_VENDA DESC LIMIT 1"));
        find.addBindValue(merchantCnpj);
        find.addBindValue(card);
        find.addBindValue(qint64(amount->cents()));
        find.addBindValue(date);
    }
    if (!exec(find))
        return answer(QStringLiteral("ERRO NO SERVIDOR. NENHUMA AUTORIZACAO FOI EXTORNADA"));
    if (!find.next())
        return answer(authText.isEmpty()
                ? QStringLiteral("NENHUMA AUTORIZACAO FOI EXTORNADA: VENDA NAO LOCALIZADA")
                : QStringLiteral("AUTORIZACAO INEXISTENTE PARA ESTE ESTABELECIMENTO"));
    const QString number = find.value(0).toString();
    // A sale found by number that is not active is reported as already reversed, with its number.
    if (find.value(1).toString() != u"A")
        return answer(
            QStringLiteral("AUTORIZACAO %1 JA FOI EXTORNADA ANTERIORMENTE").arg(number), number);
    const QString card = find.value(2).toString();
    const qint64 cents = find.value(3).toLongLong();
    // Releases the SELECT's result before the lock and updates run on the same connection.
    find.finish();
    const QString serverError = QStringLiteral("ERRO NO SERVIDOR. NENHUMA AUTORIZACAO FOI EXTORNADA");
    // Locking the card row serialises this with authorize and other reversals of the same card.
    if (!tx.lockRow(QStringLiteral("KV_CARTAO"), QStringLiteral("NUMER_CARTA"), card))
        return answer(serverError);

    // Only a sale still active is reversed: of two reversals at once (two servers), the
    // second finds it reversed and gives nothing back to the card.
    QSqlQuery cancel(m_db);
    cancel.prepare(
        QStringLiteral("UPDATE KV_VENDA SET SITUA_VENDA = 'C', USCAN_VENDA = ?, DTCAN_VENDA = ? "
                       "WHERE AUTOR_VENDA = ? AND SITUA_VENDA = 'A'"));
    cancel.addBindValue(user);
    cancel.addBindValue(m_clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    cancel.addBindValue(number);
    if (!exec(cancel))
        return answer(serverError);
    // Any count other than 1 means another reversal cancelled the sale between the SELECT and this
    // UPDATE, so nothing is given back.
    if (cancel.numRowsAffected() != 1)
        return answer(
            QStringLiteral("AUTORIZACAO %1 JA FOI EXTORNADA ANTERIORMENTE").arg(number), number);
    QSqlQuery back(m_db);
    // Subtracts the amount without going below zero: 3000 used minus a 5000 sale gives 0, and 8000
    // minus 5000 gives 3000.
    back.prepare(QStringLiteral(
        "UPDATE KV_CARTAO SET ACUMU_CARTA = CASE WHEN coalesce(ACUMU_CARTA, 0) > ? "
        "THEN coalesce(ACUMU_CARTA, 0) - ? ELSE 0 END WHERE NUMER_CARTA = ?"));
    back.addBindValue(cents);
    back.addBindValue(cents);
    back.addBindValue(card);
    if (!exec(back) || !tx.commit())
        return answer(serverError);
    return answer(QStringLiteral("AUTORIZACAO %1 EXTORNADA COM SUCESSO").arg(number), number);
}

QString CardService::balance(const protocol::TRegist &req, bool loyaltyService)
{
    const QString card = paddedDigits(field(req, "NUMER_CARTA"), 10);
    const QString merchantCnpj = digitsOf(field(req, "CNPJ_FORNE"));
    const QString password = protocol::vlrRegByName(req, QStringLiteral("SEMD5_FUNCI")).trimmed();
    // The merchant is read even for an empty card number, so its settings go out in every reply
    // where the merchant exists.
    const Merchant m = loadMerchant(m_db, merchantCnpj);
    const Card c = card.isEmpty() ? Card() : loadCard(m_db, card);

    auto reply = [&](const QString &situation, const QString &limit, const QString &used,
                     const QString &message, bool withHolder) {
        return recordReply({ { "SITUA_CARTA", situation }, { "LIMIT_FUNCI", limit },
            { "ACUMU_FUNCI", used }, { "DESCR_FUNCI", withHolder ? c.holder : QString() },
            { "DEPEN_FUNCI", withHolder ? c.dependant : QString() },
            { "DESCR_INSTI", withHolder ? c.instName : QString() }, { "MENSA_RETOR", message },
            { "SEGME_FORNE", m.found ? m.segment : QString() },
            { "PARCE_FORNE", m.found ? QString::number(m.maxParcels) : QString() },
            { "MUNIC_FORNE", m.found ? m.municipality : QString() } });
    };
    auto refuse = [&](const QString &situation, const QString &message) {
        // A refusal carries the message in both LIMIT_FUNCI and MENSA_RETOR, leaves ACUMU_FUNCI
        // empty and omits the holder fields.
        return reply(situation, message, QString(), message, false);
    };
    if (!m.found)
        return refuse(QString(), QStringLiteral("ESTABELECIMENTO NAO CREDENCIADO"));
    if (m.situation != u"1")
        return refuse(QString(), QStringLiteral("ESTABELECIMENTO INATIVO"));
    if (!c.found)
        return refuse(QString(), QStringLiteral("CARTAO INEXISTENTE"));
    // Only this refusal returns the card's own situation.
    if (c.situation != u"1")
        return refuse(c.situation, cardStatusRefusal(c.situation));
    if (c.instSituation != u"1")
        return refuse(QString(), QStringLiteral("EMPRESA CONVENIADA BLOQUEADA"));
    if (loyaltyService)
        if (const QString no = loyaltyRefusal(m_db, merchantCnpj, c, QString()); !no.isEmpty())
            return refuse(QString(), no);
    bool checked = false;
    // promptless is false here, so a stored password must be sent for a balance at any segment.
    QString pwd = passwordRefusal(c, password, false, &checked);
    if (!pwd.isEmpty()) {
        if (pwd == kWrongPassword) {
            // Reads run outside any transaction; one is opened only to count a wrong password, and
            // if it cannot open the refusal goes out uncounted.
            WriteTransaction tx(m_db);
            if (tx.ok()) {
                if (wrongPassword(card))
                    pwd = kBlockedByAttempts;
                tx.commit();
            }
        }
        return refuse(QString(), pwd);
    }
    if (checked)
        PasswordAttempts::succeeded(m_db, attemptsKey(card));
    // Success reports situation "1" and the limit and used amount formatted from cents.
    return reply(QStringLiteral("1"), money(c.limit), money(c.used),
        QStringLiteral("CONSULTA EFETUADA COM SUCESSO"), true);
}

} // namespace zx::server
