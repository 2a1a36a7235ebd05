// Two programs sharing one data folder append sales to the journal VENDA at the same
// time through the data module (numbers from proximoSequencial). Prints one line: rows,
// distinct SOLIC_VEND, time per append with the journal's flushes, and the time of a
// plain write + flush of the same record bytes for comparison; then the least an
// append can cost: record and count with one flush, by one process and by two
// processes sharing one file; and the same appends made by the two in turn, none
// meeting another's, as stations mostly sell. The appends and the anchors take turns,
// in five rounds.
//
//   journal_stress [N]        N sales per process (default 500)
//   ZX_BENCH_DIR=/some/disk   where the data folder is made (default: system temp)
#include "localstore/FileLock.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kProcesses = 2;
constexpr int kRounds = 5;

// One sale as the sale page writes it.
bool appendSale(zx::DbfTable &v, int i)
{
    const QString valor
        = QStringLiteral("%1,%2").arg(10 + i % 900).arg(i % 100, 2, 10, QLatin1Char('0'));
    return v.append() && v.setAsString(QStringLiteral("SITUA_VEND"), QStringLiteral("P"))
        && v.setAsString(QStringLiteral("CARTA_VEND"),
            QStringLiteral("%1").arg(1000000 + i, 10, 10, QLatin1Char('0')))
        && v.setAsString(QStringLiteral("DATA_VENDA"), QStringLiteral("11/12/2026"))
        && v.setAsString(QStringLiteral("VENCI_VEND"), QStringLiteral("11/12/2026"))
        && v.setAsString(QStringLiteral("HORA_VENDA"), QStringLiteral("10:15:30"))
        && v.setAsString(QStringLiteral("VALOR_VEND"), valor)
        && v.setAsString(QStringLiteral("FUNCI_VEND"), QStringLiteral("0"))
        && v.setAsInteger(QStringLiteral("PARCE_VEND"), 1) && v.post();
}

// The batch sizes a child is given on its standard input, one per line, until the end.
bool nextBatch(int &count)
{
    char line[32];
    if (!std::fgets(line, sizeof line, stdin))
        return false;
    count = std::atoi(line);
    return count > 0;
}

// Child: appends the sales of each batch; prints, per batch, the nanoseconds they took
// and the flushes they did.
int child(const QString &folder, int id)
{
    zx::FakePlatform fp; // nothing may be shown while appending
    zx::TDM dm(folder, QStringLiteral("10.0.0.%1").arg(id));
    if (!dm.CDSVenda.open()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(dm.CDSVenda.lastError()));
        return 1;
    }
    int i = 0;
    for (int count = 0; nextBatch(count);) {
        QElapsedTimer timer;
        const quint64 syncs = zx::filelock::syncCount();
        timer.start();
        for (const int end = i + count; i < end; ++i) {
            if (!appendSale(dm.CDSVenda, i)) {
                std::fprintf(stderr, "append %d: %s\n", i, qPrintable(dm.CDSVenda.lastError()));
                return 1;
            }
        }
        std::printf("%lld %llu\n", static_cast<long long>(timer.nsecsElapsed()),
            static_cast<unsigned long long>(zx::filelock::syncCount() - syncs));
        std::fflush(stdout);
    }
    if (!fp.dialogs->messages.isEmpty()) {
        std::fprintf(stderr, "message: %s\n", qPrintable(fp.dialogs->lastText()));
        return 1;
    }
    return 0;
}

// Plain baseline: the bytes of one journal record (and the end marker) written and
// flushed count times, one after the other, from record `from` on. Nanoseconds.
qint64 rawWriteFlushNs(QFile &raw, const QByteArray &record, int from, int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = from; i < from + count; ++i) {
        if (!raw.seek(qint64(i) * (record.size() - 1)) || raw.write(record) != record.size()
            || !zx::filelock::syncData(raw))
            return -1;
    }
    return timer.nsecsElapsed();
}

// What one append must write at least: the record at the end and the record count in the
// header (another station reads only counted records), flushed once; one process.
qint64 rowAndCountFlushNs(QFile &raw, const QByteArray &record, int from, int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = from; i < from + count; ++i) {
        const quint32 n = quint32(i + 1);
        if (!raw.seek(512 + qint64(i) * (record.size() - 1))
            || raw.write(record) != record.size() || !raw.seek(4)
            || raw.write(reinterpret_cast<const char *>(&n), 4) != 4
            || !zx::filelock::syncData(raw))
            return -1;
    }
    return timer.nsecsElapsed();
}

// One child per process, kept for the whole run and given one batch per round: a
// fresh process per round would pay its start (page faults, first calls) each time.
class Children {
public:
    ~Children() { finish(); }
    void start(const QString &self, const QStringList &args)
    {
        for (int i = 0; i < kProcesses; ++i) {
            auto *p = new QProcess;
            p->start(self,
                QStringList(args).replaceInStrings(QStringLiteral("%id"), QString::number(i + 1)));
            m_children << p;
        }
    }
    // Each child does count, one child after the other: the same appends, none of them
    // meeting another's.
    bool inTurn(int count, qint64 &first)
    {
        for (QProcess *p : m_children) {
            p->write(QByteArray::number(count) + '\n');
            p->waitForBytesWritten(-1);
            if (!answer(p, first, nullptr))
                return false;
        }
        return true;
    }
    // Each child does count, all at once; adds up the first figure each printed (and
    // the second).
    bool batch(int count, qint64 &first, qint64 *second = nullptr)
    {
        // Written through before any answer is awaited: a write QProcess still holds
        // would start that child only once the one before it had finished.
        for (QProcess *p : m_children) {
            p->write(QByteArray::number(count) + '\n');
            p->waitForBytesWritten(-1);
        }
        for (QProcess *p : m_children)
            if (!answer(p, first, second))
                return false;
        return true;
    }
    // Ends the children; false when one of them failed.
    bool finish()
    {
        bool ok = true;
        for (QProcess *p : m_children) {
            p->closeWriteChannel();
            p->waitForFinished(-1);
            if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
                std::fprintf(stderr, "child failed: %s\n", p->readAllStandardError().constData());
                ok = false;
            }
            delete p;
        }
        m_children.clear();
        return ok;
    }

private:
    static bool answer(QProcess *p, qint64 &first, qint64 *second)
    {
        while (!p->canReadLine()) {
            if (!p->waitForReadyRead(-1)) {
                std::fprintf(stderr, "child failed: %s\n", p->readAllStandardError().constData());
                return false;
            }
        }
        const QList<QByteArray> figures = p->readLine().trimmed().split(' ');
        first += figures.value(0).toLongLong();
        if (second)
            *second += figures.value(1).toLongLong();
        return true;
    }

    QList<QProcess *> m_children;
};

// Child of the contention floor: what a program must do at least to append to a file
// another program appends to as well. Under one lock: read the count, write the record
// after the counted ones and the count; then flush, after letting the lock go. Prints
// the nanoseconds the count appends took.
int rawChild(const QString &path, const QByteArray &record)
{
    QFile raw(path);
    if (!raw.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return 1;
    for (int count = 0; nextBatch(count);) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            quint32 n = 0;
            QString err;
            if (!zx::filelock::lock(raw, 0x7FFFFFFD, 1, zx::filelock::Kind::Exclusive, &err)
                || !raw.seek(4) || raw.read(reinterpret_cast<char *>(&n), 4) != 4
                || !raw.seek(512 + qint64(n) * (record.size() - 1))
                || raw.write(record) != record.size() || !raw.seek(4)) {
                return 1;
            }
            ++n;
            if (raw.write(reinterpret_cast<const char *>(&n), 4) != 4)
                return 1;
            zx::filelock::unlock(raw, 0x7FFFFFFD, 1);
            if (!zx::filelock::syncData(raw))
                return 1;
        }
        std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--child"))
        return child(args.at(2), args.at(3).toInt());
    if (args.size() == 4 && args.at(1) == QLatin1String("--raw-child"))
        return rawChild(args.at(2), QByteArray::fromHex(args.at(3).toLatin1()));

    const int n = args.size() > 1 ? args.at(1).toInt() : 500;
    if (n <= 0) {
        std::fprintf(stderr, "usage: journal_stress [N]\n");
        return 2;
    }
    const QString base = qEnvironmentVariable("ZX_BENCH_DIR", QDir::tempPath());
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("journal_stress-XXXXXX")));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a folder under %s\n", qPrintable(base));
        return 1;
    }
    zx::FakePlatform fp;
    zx::TDM dm(dir.path(), QStringLiteral("10.0.0.100"));
    if (!dm.criaTabelas()) {
        std::fprintf(stderr, "criaTabelas: %s\n", qPrintable(dm.ultimoErro()));
        return 1;
    }

    // In rounds, each the journal's appends and then the anchors on the same number of
    // records, so that a machine whose speed drifts during the run meets all alike.
    const int perRound = qMax(1, n / kRounds);
    const QString self = app.applicationFilePath();
    QFile raw(QDir(dir.path()).filePath(QStringLiteral("raw.bin")));
    QFile floorFile(QDir(dir.path()).filePath(QStringLiteral("floor.bin")));
    QFile shared(QDir(dir.path()).filePath(QStringLiteral("shared.bin")));
    const auto fresh = [](QFile &f, int headerBytes) {
        return f.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered)
            && f.write(QByteArray(headerBytes, '\0')) == headerBytes;
    };
    if (!fresh(raw, 0) || !fresh(floorFile, 512) || !fresh(shared, 512)) {
        std::fprintf(stderr, "cannot write the anchors' files\n");
        return 1;
    }
    shared.close(); // its writers are the children
    QByteArray record;
    qint64 appendNs = 0, syncs = 0, aloneNs = 0, rawNs = 0, floorNs = 0, sharedNs = 0;
    Children journal, floorPair;
    journal.start(self, { QStringLiteral("--child"), dir.path(), QStringLiteral("%id") });
    int done = 0; // per process
    while (done < n) {
        const int count = qMin(perRound, n - done);
        if (!journal.batch(count, appendNs, &syncs) || !journal.inTurn(count, aloneNs))
            return 1;
        if (record.isEmpty()) {
            // One record as the journal wrote it, with the end marker after it; the
            // children of the shared floor append that.
            zx::DbfTable v(dm.pastaDados(), QStringLiteral("VENDA.DBF"));
            if (!v.open()) {
                std::fprintf(stderr, "%s\n", qPrintable(v.lastError()));
                return 1;
            }
            const zx::DbfHeader header = v.header();
            v.close();
            QFile file(v.path());
            if (file.open(QIODevice::ReadOnly) && file.seek(header.headerLength))
                record = file.read(header.recordLength);
            if (record.size() != header.recordLength || record.isEmpty()) {
                std::fprintf(stderr, "cannot read a record of %s\n", qPrintable(v.path()));
                return 1;
            }
            record.append(char(zx::DbfHeader::kEndOfFile));
            floorPair.start(self,
                { QStringLiteral("--raw-child"), shared.fileName(), QString::fromLatin1(record.toHex()) });
        }
        const qint64 r = rawWriteFlushNs(raw, record, kProcesses * done, kProcesses * count);
        const qint64 f = rowAndCountFlushNs(floorFile, record, kProcesses * done, kProcesses * count);
        if (r < 0 || f < 0 || !floorPair.batch(count, sharedNs))
            return 1;
        rawNs += r;
        floorNs += f;
        done += count;
    }
    if (!journal.finish() || !floorPair.finish())
        return 1;
    // Per append: each process's own time (the journal and the shared floor), the
    // anchors' time per record.
    const double appendMs = appendNs / 1e6 / kProcesses / n;
    const double flushes = double(syncs) / kProcesses / n;
    const double rawMs = rawNs / 1e6 / (kProcesses * n);
    const double floorMs = floorNs / 1e6 / (kProcesses * n);
    const double sharedMs = sharedNs / 1e6 / kProcesses / n;
    const double aloneMs = aloneNs / 1e6 / kProcesses / n;

    zx::DbfTable v(dm.pastaDados(), QStringLiteral("VENDA.DBF"));
    if (!v.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(v.lastError()));
        return 1;
    }
    QSet<qint64> numbers;
    for (v.first(); !v.eof(); v.next())
        numbers.insert(v.asInteger(QStringLiteral("SOLIC_VEND")));
    const int rows = v.recordCount();
    v.close();

    QTextStream out(stdout);
    out << "journal_stress: processes=" << kProcesses << " n=" << n << " rows=" << rows
        << " distinct_solic_vend=" << numbers.size()
        << " append_ms=" << QString::number(appendMs, 'f', 3) << " (per process, "
        << QString::number(flushes, 'f', 2) << " flushes per append)"
        << " raw_write_flush_ms=" << QString::number(rawMs, 'f', 3) << " (" << record.size()
        << " bytes) ratio " << QString::number(rawMs > 0 ? appendMs / rawMs : 0, 'f', 2)
        << " (goal <= 1.3); record and header count written, one flush: "
        << QString::number(floorMs, 'f', 3) << " ms = "
        << QString::number(rawMs > 0 ? floorMs / rawMs : 0, 'f', 2)
        << "x the anchor; the same by " << kProcesses << " processes on one file: "
        << QString::number(sharedMs, 'f', 3) << " ms per process = "
        << QString::number(rawMs > 0 ? sharedMs / rawMs : 0, 'f', 2)
        << "x the anchor, the journal's append "
        << QString::number(sharedMs > 0 ? appendMs / sharedMs : 0, 'f', 2)
        << "x that; the same appends by the two in turn, none meeting another: "
        << QString::number(aloneMs, 'f', 3) << " ms = "
        << QString::number(rawMs > 0 ? aloneMs / rawMs : 0, 'f', 2) << "x the anchor\n";
    // Each process appended n at once with the other and n in turn.
    const int expected = 2 * kProcesses * n;
    return rows == expected && numbers.size() == expected && sharedMs > 0 ? 0 : 1;
}
