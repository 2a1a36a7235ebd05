#include "helper_server.h"

#include "DemoSeed.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "service/ServiceSettings.h"

#include <QDebug>
#include <QDate>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <functional>

namespace zxe2e {

ServerProcess::ServerProcess() = default;
ServerProcess::~ServerProcess() { stop(); }

bool ServerProcess::start(QString *error, const QStringList &options)
{
    const QString bin = qEnvironmentVariable("ZX_SERVER_BIN");
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (bin.isEmpty())
        return fail(QStringLiteral("ZX_SERVER_BIN is not set"));
    m_proc = std::make_unique<QProcess>();
    m_proc->setProgram(bin);
    m_proc->setArguments(QStringList{QStringLiteral("--db"), databasePath(), QStringLiteral("--listen"),
                                     QStringLiteral("127.0.0.1:0"), QStringLiteral("--seed"), QStringLiteral("demo")}
                         + options);
    m_https = options.contains(QStringLiteral("--tls-cert"));
    m_proc->start();
    if (!m_proc->waitForStarted(10000))
        return fail(QStringLiteral("cannot start ") + bin);
    QByteArray out;
    QDeadlineTimer deadline(20000);
    static const QRegularExpression re(QStringLiteral("listening [^\\s]*:(\\d+)"));
    while (!deadline.hasExpired()) {
        if (!m_proc->waitForReadyRead(200) && m_proc->state() != QProcess::Running)
            return fail(QStringLiteral("server ended: ") + QString::fromLocal8Bit(m_proc->readAllStandardError()));
        out += m_proc->readAllStandardOutput();
        const auto m = re.match(QString::fromLatin1(out));
        if (m.hasMatch()) {
            m_port = quint16(m.captured(1).toUInt());
            return true;
        }
    }
    return fail(QStringLiteral("no listening line"));
}

void ServerProcess::stop()
{
    if (!m_proc)
        return;
    if (m_proc->state() != QProcess::NotRunning) {
        m_proc->terminate();
        if (!m_proc->waitForFinished(5000)) {
            m_proc->kill();
            m_proc->waitForFinished(2000);
        }
    }
    m_proc.reset();
}

bool ServerProcess::running() const { return m_proc && m_proc->state() == QProcess::Running; }

QString ServerProcess::base() const
{
    return (m_https ? QStringLiteral("https://127.0.0.1:%1/") : QStringLiteral("http://127.0.0.1:%1/")).arg(m_port);
}

QString ServerProcess::databasePath() const { return m_db.location(); }

QStringList ServerProcess::log()
{
    if (m_proc)
        m_err += m_proc->readAllStandardError();
    return QString::fromLocal8Bit(m_err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Demo::merchantCnpj() { return zx::server::demoFacts().merchantCnpj; }
QString Demo::card() { return zx::server::demoFacts().card.number; }
QString Demo::cardPassword() { return zx::server::demoFacts().card.password; }
QString Demo::cardNoPassword() { return zx::server::demoFacts().cardNoPassword.number; }
QString Demo::merchantUser() { return zx::server::demoFacts().merchantUser; }
QString Demo::merchantUserPassword() { return zx::server::demoFacts().merchantUserPassword; }

bool prepareStation(zx::FakePlatform &fp, const QString &base, int segment, QString *error)
{
    Q_UNUSED(fp);
    zx::ServiceSettings::setBaseOverride(base);
    zx::StationSettings s;
    if (!s.setCodigo(1) || !s.setParcelar(true) || !s.setIdSeg(QString::number(segment))
        || !s.setIdMunic(QStringLiteral("1"))) {
        if (error)
            *error = QStringLiteral("station settings");
        return false;
    }
    const auto &f = zx::server::demoFacts();
    zx::TDM dm;
    if (!dm.criaTabelas()) {
        if (error)
            *error = dm.ultimoErro();
        return false;
    }
    zx::DbfTable &p = dm.CDSParamet;
    p.close();
    const bool ok = p.open() && p.append() && p.setAsString(QStringLiteral("CNPJ_FORNE"), f.merchantCnpj)
                    && p.setAsString(QStringLiteral("DESCR_FORN"), f.merchantName)
                    && p.setAsString(QStringLiteral("FANTA_FORN"), f.merchantTrade) && p.post();
    if (!ok && error)
        *error = p.lastError();
    p.close();
    return ok;
}

bool pointStationAt(std::unique_ptr<ServerProcess> &srv, bool withServer, QString *error)
{
    if (!withServer) {
        zx::ServiceSettings::setBaseOverride(QStringLiteral("http://127.0.0.1:9/"));
        return true;
    }
    srv = std::make_unique<ServerProcess>();
    if (!srv->start(error))
        return false;
    zx::ServiceSettings::setBaseOverride(srv->base());
    return true;
}

namespace {

// Runs `sql` with `binds` on a connection of its own to the server's store and hands the
// executed query to `read`; false (with the error in the log) when it could not run.
bool onServerStore(const QString &dbPath, const QString &sql, const QVariantList &binds,
    const std::function<void(QSqlQuery &)> &read)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = zxtest::TestDatabase::open(dbPath, name);
        if (db.isOpen()) {
            {
                QSqlQuery q(db);
                if (binds.isEmpty()) {
                    ok = q.exec(sql);
                } else {
                    ok = q.prepare(sql);
                    for (const QVariant &v : binds)
                        q.addBindValue(v);
                    ok = ok && q.exec();
                }
                if (ok)
                    read(q);
                else
                    qWarning() << q.lastError().text();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

QVariant serverScalar(const QString &dbPath, const QString &sql, const QVariantList &binds)
{
    QVariant v;
    onServerStore(dbPath, sql, binds, [&](QSqlQuery &q) {
        if (q.next())
            v = q.value(0);
    });
    return v;
}

QString serverColumn(const QString &dbPath, const QString &sql, const QVariantList &binds)
{
    QStringList values;
    const bool ok = onServerStore(dbPath, sql, binds, [&](QSqlQuery &q) {
        while (q.next())
            values << q.value(0).toString();
    });
    return ok ? values.join(u',') : QStringLiteral("<failed>");
}

int serverRun(const QString &dbPath, const QString &sql)
{
    int changed = -1;
    onServerStore(dbPath, sql, {}, [&](QSqlQuery &q) { changed = q.numRowsAffected(); });
    return changed;
}

int serverSales(const QString &dbPath, const QString &situation, const QString &card)
{
    const QVariant n = serverScalar(dbPath,
        QStringLiteral("SELECT count(*) FROM KV_VENDA WHERE SITUA_VENDA = ? AND (? = '' OR CARTA_VENDA = ?) "
                       "AND DATA_VENDA = ?"),
        { situation, card, card, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) });
    return n.isValid() ? n.toInt() : -1;
}

} // namespace zxe2e
