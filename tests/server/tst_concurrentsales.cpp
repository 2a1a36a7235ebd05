// Two zentrix-server processes on one database, four clients each, selling on a few
// cards with tight limits and reversing some sales as they go. Whatever the order the
// servers run them in: no card goes past its limit, no authorization number is given
// twice, each card's accumulated value is the sum of its active sales, and no sale is
// authorized twice as a duplicate of another. On SQLite the two processes share one
// file; under ZX_TEST_DB, one PostgreSQL database.
#include "DemoSeed.h"
#include "common/core/Money.h"
#include "helper_server.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace zx;

namespace {

// Ten cards shared by eight clients, with 2000 sales in all, keep many sales in competition for
// the same card's limit.
constexpr int kCards = 10;
constexpr int kClientsPerServer = 4;
constexpr int kSales = 2000;
// The sale amounts run from 100 to 1929 cents, 1014.5 on average, so about twenty-five sales fill
// a card's limit.
constexpr qint64 kLimitCents = 25000; // 250,00: about twenty-five sales of the amounts below

QString cardNumber(int i)
{
    // The card index is zero-padded to two digits, so card 3 becomes "6079990003".
    return QStringLiteral("60799900%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Cards of the payroll institution, holders without password.
bool addCards(const QString &location, QString *error)
{
    const QString name = QStringLiteral("stress-cards");
    bool ok = true;
    {
        // The connection handle lives only inside this block, so it is gone before removeDatabase
        // releases the connection name.
        QSqlDatabase db = zxtest::TestDatabase::open(location, name);
        const QString inst = server::demoFacts().payrollCnpj;
        // Inserting stops at the first failure. The error text joins the messages of both
        // statements.
        for (int i = 0; ok && i < kCards; ++i) {
            // Each card's holder gets an eleven-digit CPF built from the card index, for example
            // "90000000003" for card 3.
            const QString cpf = QStringLiteral("900000000%1").arg(i, 2, 10, QLatin1Char('0'));
            QSqlQuery f(db);
            f.prepare("INSERT INTO KV_FUNCIONARIO (CNPJ_INSTI, CPF_FUNCI, MATRI_FUNCI, DESCR_FUNCI, "
                      "SITUA_FUNCI, SENHA_FUNCI, LIMIT_PADRA) VALUES (?, ?, ?, ?, '1', '', ?)");
            for (const QVariant &v : QVariantList { inst, cpf, QString::number(900 + i),
                     QStringLiteral("CLIENTE %1").arg(i), kLimitCents })
                f.addBindValue(v);
            QSqlQuery c(db);
            c.prepare("INSERT INTO KV_CARTAO (NUMER_CARTA, CNPJ_INSTI, CPF_FUNCI, TIPO_CARTA, "
                      "SITUA_CARTA, LIMIT_CARTA, ACUMU_CARTA, IMPRE_CARTA) VALUES (?, ?, ?, '1', "
                      "'1', ?, 0, 1)");
            for (const QVariant &v : QVariantList { cardNumber(i), inst, cpf, kLimitCents })
                c.addBindValue(v);
            // The employee row is inserted before the card row. Each card starts with an
            // accumulated value of 0, and both its limit and the employee's default limit are
            // kLimitCents.
            ok = f.exec() && c.exec();
            if (!ok)
                *error = f.lastError().text() + c.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QHash<QString, QString> call(quint16 port, const char *operation, const QStringList &captions,
    const QStringList &cells)
{
    // Each request carries the hash-packed identity of the current date and the packed record
    // list. The body is posted to the kv1 endpoint.
    const QByteArray body = soap::writeRequest(soap::kDefaultNamespace, operation,
        { { "idCliente", soap::XsdType::Base64Binary,
              protocol::identityArgument(
                  protocol::IdentityForm::HashPacked, QDate::currentDate()) },
            { "prmAutor", soap::XsdType::Base64Binary,
                protocol::getZip(protocol::recordListText(captions, cells)) } });
    const auto r = zxtest::http(QStringLiteral("http://127.0.0.1:%1/kv1.asmx").arg(port), body,
        QStringLiteral("http://tempuri.org/") + QLatin1String(operation));
    const auto resp = soap::readResponse(
        r.body, soap::kDefaultNamespace, operation, soap::XsdType::Base64Binary);
    // A fault or an unreadable reply gives an empty hash. Its MENSA_RETOR is then empty, so the
    // caller files it under `odd`.
    if (!resp.ok())
        return {};
    return zxtest::firstRow(protocol::getUnzip(resp.value.toByteArray()).value_or(QString()));
}

// Counts one client's answers by kind. The threads merge their outcomes into a shared total at the
// end.
struct Outcome {
    QStringList granted; // authorization numbers of ID000 answers
    int duplicates = 0, refusedForLimit = 0, reversed = 0, other = 0;
    QStringList odd; // answers no rule explains
};

} // namespace

class TstConcurrentSales : public QObject {
    Q_OBJECT

private slots:
    void twoServersOneDatabase()
    {
        zxtest::TestDatabase db(QStringLiteral("shared.db"));
        QVERIFY(!db.location().isEmpty());
        // The cards are inserted after the first server has started on the file and before the
        // second one starts. The inserts rely on the tables the first server has already created
        // and seeded.
        zxtest::ServerProcess first({ QStringLiteral("--quiet") }, db.location());
        QVERIFY2(first.started(), qPrintable(first.stderrText()));
        QString error;
        QVERIFY2(addCards(db.location(), &error), qPrintable(error));
        zxtest::ServerProcess second({ QStringLiteral("--quiet") }, db.location());
        QVERIFY2(second.started(), qPrintable(second.stderrText()));

        const QString merchant = server::demoFacts().merchantCnpj;
        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        QMutex lock;
        Outcome all;
        std::vector<std::unique_ptr<QThread>> clients;
        // Each of the eight clients sends 2000 / 8 = 250 sales.
        const int perClient = kSales / (2 * kClientsPerServer);
        QElapsedTimer t;
        t.start();
        for (int c = 0; c < 2 * kClientsPerServer; ++c) {
            // Even-numbered clients use the first server and odd-numbered clients use the second.
            const quint16 port = c % 2 ? second.port() : first.port();
            // Everything except the port and the client number is captured by reference: the lock,
            // the totals and the names used inside. This is why every thread must be waited for
            // before those locals go out of scope.
            clients.emplace_back(QThread::create([&, port, c] {
                // Each client's generator has a fixed seed, so the sales it sends are the same on
                // every run. Only the order in which the servers handle them varies.
                QRandomGenerator random(quint32(c + 1));
                Outcome mine;
                for (int n = 0; n < perClient; ++n) {
                    const QString card = cardNumber(int(random.bounded(kCards)));
                    // Sixty amounts per card: the same sale is often sent twice at once.
                    const QString amount
                        = Money::fromCents(100 + 31 * random.bounded(60)).format(2, true);
                    const auto r = call(port, "getAutoriz",
                        { "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA",
                            "CNPJ_FORNE", "DATA_VENDA" },
                        { card, QString(), amount, "1", merchant, today });
                    const QString message = r.value("MENSA_RETOR");
                    if (message.startsWith("ID000")) {
                        mine.granted << r.value("AUTOR_VENDA");
                        // About one granted sale in four is reversed at once. The reversal must
                        // succeed, and any other answer is recorded as odd.
                        if (random.bounded(4) == 0) {
                            const auto back = call(port, "CancAutoriz",
                                { "AUTOR_VENDA", "CNPJ_FORNE", "USER_CANCE" },
                                { r.value("AUTOR_VENDA"), merchant, "STRESS" });
                            if (back.value("MENSA_RETOR").contains("EXTORNADA COM SUCESSO"))
                                ++mine.reversed;
                            else
                                mine.odd << back.value("MENSA_RETOR");
                        }
                    } else if (message.startsWith("ID001")) {
                        ++mine.duplicates;
                    } else if (message.startsWith("ID009")) {
                        ++mine.refusedForLimit;
                    } else {
                        mine.odd << message;
                    }
                }
                // Each thread takes the lock once, at the end, to merge its own counts into the
                // shared outcome.
                QMutexLocker l(&lock);
                all.granted += mine.granted;
                all.duplicates += mine.duplicates;
                all.refusedForLimit += mine.refusedForLimit;
                all.reversed += mine.reversed;
                all.odd += mine.odd;
            }));
            clients.back()->start();
        }
        for (auto &c : clients)
            QVERIFY(c->wait(240000));
        qInfo("%d sales in %.1f s: %lld authorized, %d duplicates, %d over the limit, %d "
              "reversed",
            kSales, t.elapsed() / 1000.0, qlonglong(all.granted.size()), all.duplicates,
            all.refusedForLimit, all.reversed);
        // Up to five unexplained answers are shown in the failure message.
        QVERIFY2(all.odd.isEmpty(), qPrintable(all.odd.mid(0, 5).join(" | ")));
        // Each rule was really put to work.
        QVERIFY(all.granted.size() > 100);
        QVERIFY(all.duplicates > 0);
        QVERIFY(all.refusedForLimit > 0);

        // The set drops repeats, so a smaller set means an authorization number was given twice.
        const QSet<QString> distinct(all.granted.cbegin(), all.granted.cend());
        QCOMPARE(distinct.size(), all.granted.size());

        const QString name = QStringLiteral("stress-check");
        {
            QSqlDatabase check = zxtest::TestDatabase::open(db.location(), name);
            QVERIFY(check.isOpen());
            QStringList cards;
            for (int i = 0; i < kCards; ++i)
                cards << "'" + cardNumber(i) + "'";
            const QString ours = cards.join(", ");
            QSqlQuery q(check);
            // Reversed sales are counted too, because the query does not filter on the sale's
            // status. Every granted authorization must therefore have left exactly one sale row.
            QVERIFY(q.exec("SELECT count(*) FROM KV_VENDA WHERE CARTA_VENDA IN (" + ours + ")"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), qint64(all.granted.size()));
            QVERIFY(q.exec(
                "SELECT C.NUMER_CARTA, C.LIMIT_CARTA, C.ACUMU_CARTA, (SELECT coalesce(sum("
                "V.VALOR_VENDA), 0) FROM KV_VENDA V WHERE V.CARTA_VENDA = C.NUMER_CARTA AND "
                "V.SITUA_VENDA = 'A') FROM KV_CARTAO C WHERE C.NUMER_CARTA IN ("
                + ours + ") ORDER BY C.NUMER_CARTA"));
            int seen = 0;
            while (q.next()) {
                ++seen;
                const QString card = q.value(0).toString();
                // For each card, the accumulated value must stay within the limit and equal the
                // sum of its active ('A') sales.
                QVERIFY2(q.value(2).toLongLong() <= q.value(1).toLongLong(), qPrintable(card));
                QVERIFY2(q.value(2).toLongLong() == q.value(3).toLongLong(),
                    qPrintable(card + ": " + q.value(2).toString() + " <> " + q.value(3).toString()));
            }
            QCOMPARE(seen, kCards);
            // Counts groups of active sales with the same merchant, card, date and value. Any such
            // group means a duplicate sale was authorized twice.
            QVERIFY(q.exec("SELECT count(*) FROM (SELECT FORNE_VENDA, CARTA_VENDA, DATA_VENDA, "
                           "VALOR_VENDA FROM KV_VENDA WHERE SITUA_VENDA = 'A' GROUP BY FORNE_VENDA, "
                           "CARTA_VENDA, DATA_VENDA, VALOR_VENDA HAVING count(*) > 1) D"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), 0);
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Five wrong passwords in a row block a card for a while, however the tries are
    // spread over the servers; a right one in between starts the count again.
    void wrongPasswordsCountedAcrossServers()
    {
        zxtest::TestDatabase db(QStringLiteral("shared.db"));
        zxtest::ServerProcess first({ QStringLiteral("--quiet") }, db.location());
        QVERIFY2(first.started(), qPrintable(first.stderrText()));
        zxtest::ServerProcess second({ QStringLiteral("--quiet") }, db.location());
        QVERIFY2(second.started(), qPrintable(second.stderrText()));
        const auto &f = server::demoFacts();
        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        int n = 0;
        auto sell = [&](const QString &password) {
            // Calls alternate between the two servers. `n` is incremented before the amount is
            // built, so the amounts are 1,01, 1,02 and so on. Because every amount differs, no
            // call is refused as a duplicate.
            const quint16 port = n++ % 2 ? second.port() : first.port();
            return call(port, "getAutoriz",
                { "NUMER_CARTA", "SEMD5_FUNCI", "VALOR_VENDA", "PARCE_VENDA", "CNPJ_FORNE",
                    "DATA_VENDA" },
                { f.card.number, password, QStringLiteral("1,%1").arg(n, 2, 10, QLatin1Char('0')),
                    "1", f.merchantCnpj, today })
                .value("MENSA_RETOR");
        };
        // Four wrong tries are each refused as a wrong password. The right password in between is
        // accepted and starts the count again.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sell("147259"), QStringLiteral("ID008SENHA INVALIDA"));
        QVERIFY(sell(f.card.password).startsWith("ID000"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sell("147259"), QStringLiteral("ID008SENHA INVALIDA"));
        // Only the fifth wrong try in a row blocks the card. After that, even the right password
        // is refused while the block lasts.
        QVERIFY(sell("147259").contains("BLOQUEADO TEMPORARIAMENTE POR EXCESSO DE TENTATIVAS"));
        QVERIFY(sell(f.card.password).contains("CARTAO BLOQUEADO TEMPORARIAMENTE"));
    }
};

QTEST_GUILESS_MAIN(TstConcurrentSales)
#include "tst_concurrentsales.moc"
