#include "localstore/DbfTable.h"

#include "common/core/Cp1252.h"
#include "common/core/FileTimes.h"
#include "localstore/FileLock.h"
#include "platform/Platform.h"
#include "platform/SystemClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <utility>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zx {

namespace {

// Lock bytes far beyond any data, as dBase does: readers that do not lock are
// never blocked, and the file's contents are never covered.
constexpr qint64 kOpenLock = 0x7FFFFFFE; // shared while open; exclusive to empty the file
constexpr qint64 kTableLock = 0x7FFFFFFD; // exclusive around an append (count change)
constexpr qint64 kRecordLockBase = 0x40000000;

qint64 recordLock(int index)
{
    return kRecordLockBase + index;
}

QDate today()
{
    // Tools may use the engine before any seam is installed.
    const PlatformServices &s = Platform::services();
    return s.clock ? s.clock->today() : SystemClock().today();
}

quint32 headerCount(const QByteArray &first32)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(first32.at(DbfHeader::kCountOffset + i));
    return v;
}

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1).isNull()))
        --n;
    return s.left(n);
}

// One positioned write (one system call where the system has it).
bool writeAll(QFile &file, qint64 at, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return file.seek(at) && file.write(bytes) == bytes.size();
#else
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(file.handle(), bytes.constData() + done,
            size_t(bytes.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
#endif
}

// Why the last read, write or flush of the file failed (positioned ones bypass QFile).
QString ioError(const QFile &file)
{
#ifndef Q_OS_WIN
    if (errno != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#endif
    return file.errorString();
}

// Up to length bytes at `at`, fewer at the end of the file.
QByteArray readAt(QFile &file, qint64 at, qint64 length)
{
#ifdef Q_OS_WIN
    return file.seek(at) ? file.read(length) : QByteArray();
#else
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(
            file.handle(), bytes.data() + done, size_t(length - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
#endif
}

bool replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// What tells that another program changed a file: the first bytes of the header
// (version, date of last update, record count), its size and times, and which file
// the name leads to (a table deleted and created again is another file).
struct FileState {
    QByteArray head;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0, device = 0;
    bool sameFileAtPath = true;
    qint64 takenAtNs = 0; // wall time the state was taken, for the times' coarseness
    bool operator==(const FileState &o) const
    {
        return head == o.head && size == o.size && mtimeNs == o.mtimeNs
            && ctimeNs == o.ctimeNs && inode == o.inode && device == o.device
            && sameFileAtPath && o.sameFileAtPath;
    }
};

// What this program notes after reading or writing needs no look at the name: the
// state it is compared with later does, and two states are equal only when both
// found the file at its name. knownHead: the first bytes as this program just wrote
// them under the table lock. last: the state noted before; when the name still leads
// to that file, the look at the name tells its size and times too, and when they are
// as they were, long enough after the file's last change, the header is not read.
enum class NameCheck { Look, Skip };
FileState fileState(QFile &file, NameCheck name = NameCheck::Look,
    const QByteArray &knownHead = QByteArray(), const FileState *last = nullptr)
{
    FileState st;
    st.takenAtNs = filetimes::wallNowNs();
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    Q_UNUSED(last);
    const QFileInfo info(file.fileName());
    st.size = file.size();
    st.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    if (!knownHead.isEmpty()) {
        st.head = knownHead;
        return st;
    }
    const qint64 at = file.pos();
    if (file.seek(0))
        st.head = file.read(8);
    file.seek(at);
#else
    const auto take = [&st](const struct stat &fs) {
        st.size = fs.st_size;
        st.mtimeNs = qint64(fs.st_mtim.tv_sec) * 1000000000 + fs.st_mtim.tv_nsec;
        st.ctimeNs = qint64(fs.st_ctim.tv_sec) * 1000000000 + fs.st_ctim.tv_nsec;
        st.inode = fs.st_ino;
        st.device = fs.st_dev;
    };
    struct stat ps {};
    const bool atPath = name == NameCheck::Look
        && ::stat(QFile::encodeName(file.fileName()).constData(), &ps) == 0;
    if (atPath && last && last->inode != 0 && ps.st_ino == last->inode
        && ps.st_dev == last->device) {
        take(ps); // the file this program has open
    } else {
        struct stat fs {};
        if (::fstat(file.handle(), &fs) != 0)
            return st;
        take(fs);
        if (name == NameCheck::Look)
            st.sameFileAtPath = atPath && ps.st_ino == fs.st_ino && ps.st_dev == fs.st_dev;
    }
    if (!knownHead.isEmpty()) {
        st.head = knownHead;
        return st;
    }
    if (last && st.sameFileAtPath && st.size == last->size && st.mtimeNs == last->mtimeNs
        && st.ctimeNs == last->ctimeNs && st.inode == last->inode
        && filetimes::settled(st.mtimeNs, st.ctimeNs, last->takenAtNs)) {
        st.head = last->head;
        return st;
    }
    char head[8];
    if (::pread(file.handle(), head, sizeof head, 0) == sizeof head)
        st.head = QByteArray(head, sizeof head);
#endif
    return st;
}

// A record that no writer finished: the deletion flag of a written record is a blank
// or '*', and no field of this engine ends in a NUL byte.
bool neverWritten(const QByteArray &record)
{
    return record.isEmpty() || (record.at(0) != ' ' && record.at(0) != '*') || record.endsWith('\0');
}

// How many of the first `counted` records of the file's bytes `all` are rows. Appenders
// flush after letting the table lock go, so a power cut may keep a later record and
// lose an earlier one: no writer from the first record without a deletion flag on had
// seen its flush end (each flush covers the records written before it), so none of
// those is a row. At the tail, a record ending in NUL bytes is not one either.
qint64 writtenRecords(
    const QByteArray &all, qint64 headerLength, qint64 recordLength, qint64 counted)
{
    qint64 n = 0;
    while (n < counted) {
        const char flag = all.at(headerLength + n * recordLength);
        if (flag != ' ' && flag != '*')
            break;
        ++n;
    }
    while (n > 0 && neverWritten(all.mid(headerLength + (n - 1) * recordLength, recordLength)))
        --n;
    return n;
}

} // namespace

struct DbfTable::Private {
    QString folder;
    QString fileName;
    QFile file;
    bool readOnly = false;
    DbfHeader header;
    QList<QByteArray> records; // whole records, in file order
    QList<int> visible; // indexes into records
    int pos = -1;
    bool eof = true;
    bool bof = true;
    State state = State::Inactive;
    QByteArray buffer; // the row being edited or inserted
    int editIndex = -1; // record whose lock is held while editing
    QList<QPair<QString, QString>> filter;
    bool showDeleted = false;
    int tableLockDepth = 0;
    bool keyLockHeld = false; // an Insert of locateOrAppend holds the table lock
    int lockTimeoutMs = 10000;
    bool durable = true;
    quint64 generation = 1;
    FileState seen; // the file as last read or written by this object
    // Derived from `records` and brought up to date row by row as rows are appended,
    // not over the whole table at each append: the visible rows were worked out from
    // the first visibleFor records (-1: work them out again), and maxValue is the
    // largest number of column maxField over the first maxUpTo records.
    int visibleFor = -1;
    mutable int maxField = -1;
    mutable int maxUpTo = 0;
    mutable qint64 maxValue = 0;
    qint64 dropped = 0;
    QString warning;
    mutable QString error;

    qint64 recordPos(int index) const
    {
        return qint64(header.headerLength) + qint64(index) * header.recordLength;
    }
    // Records already held were replaced or cut: what was derived from them is redone.
    void recordsReplaced()
    {
        visibleFor = -1;
        maxField = -1;
    }
    // One record was edited in place (before: its bytes until then): the largest number
    // known stays right without a look at every row, unless the edit lowered the
    // record that held it.
    void recordEdited(int index, const QByteArray &before)
    {
        if (maxField < 0 || index >= maxUpTo)
            return; // the next count reaches it anyway
        const DbfField &f = header.fields.at(maxField);
        const auto number = [&f](const QByteArray &r, bool *ok) {
            return QByteArray::fromRawData(r.constData() + f.offset, f.length)
                .trimmed()
                .toLongLong(ok);
        };
        bool wasNumber = false, isNumber = false;
        const qint64 was = number(before, &wasNumber);
        const qint64 is = number(records.at(index), &isNumber);
        if (isNumber && is >= maxValue)
            maxValue = is;
        else if (wasNumber && was == maxValue)
            maxField = -1;
    }
};

DbfTable::DbfTable()
    : d(std::make_unique<Private>())
{
}

DbfTable::DbfTable(const QString &folder, const QString &fileName)
    : DbfTable()
{
    d->folder = folder;
    d->fileName = fileName;
}

DbfTable::~DbfTable()
{
    close();
}

// --- Location ----------------------------------------------------------------------

void DbfTable::setFolder(const QString &folder)
{
    close();
    d->folder = folder;
}

void DbfTable::setFileName(const QString &fileName)
{
    close();
    d->fileName = fileName;
}

QString DbfTable::folder() const
{
    return d->folder;
}
QString DbfTable::fileName() const
{
    return d->fileName;
}

QString DbfTable::findFile(const QString &folder, const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = dir.entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

QString DbfTable::path() const
{
    const QString found = findFile(d->folder, d->fileName);
    return found.isEmpty() ? QDir(d->folder).filePath(d->fileName) : found;
}

bool DbfTable::exists() const
{
    return !findFile(d->folder, d->fileName).isEmpty();
}

// --- Creating -----------------------------------------------------------------------

bool DbfTable::create(
    const QString &path, const QList<DbfField> &fields, CreateMode mode, QString *error)
{
    DbfHeader h;
    if (!DbfHeader::build(fields, today(), h, error))
        return false;
    QByteArray bytes = h.serialize();
    bytes.append(DbfHeader::kEndOfFile);

    // Written aside and renamed into place: the table appears whole or not at all.
    const QString tmpPath
        = QStringLiteral("%1.%2.tmp")
              .arg(path)
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QFile tmp(tmpPath);
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = QStringLiteral("não foi possível criar %1: %2").arg(path, tmp.errorString());
        return false;
    }
    const bool written = tmp.write(bytes) == bytes.size() && tmp.flush() && filelock::syncData(tmp);
    tmp.close();
    bool placed = false;
    if (written) {
        if (mode == CreateMode::OnlyIfMissing)
            placed = QFile::rename(tmpPath, path) || QFileInfo(path).isFile();
        else
            placed = replaceFile(tmpPath, path);
    }
    QFile::remove(tmpPath);
    if (!placed && error)
        *error = QStringLiteral("não foi possível criar %1").arg(path);
    return placed;
}

bool DbfTable::create(const QList<DbfField> &fields)
{
    close();
    const QString target = QDir(d->folder).filePath(d->fileName);
    const QString existing = findFile(d->folder, d->fileName);
    if (!existing.isEmpty() && existing != target && !QFile::remove(existing))
        return setError(QStringLiteral("não foi possível apagar %1").arg(existing));
    QString err;
    if (!create(target, fields, CreateMode::Replace, &err))
        return setError(err);
    return true;
}

bool DbfTable::remove()
{
    close();
    const QString existing = findFile(d->folder, d->fileName);
    if (existing.isEmpty())
        return true;
    if (!QFile::remove(existing))
        return setError(QStringLiteral("não foi possível apagar %1").arg(existing));
    return true;
}

// --- Opening ------------------------------------------------------------------------

bool DbfTable::open(OpenMode mode)
{
    close();
    d->error.clear();
    d->warning.clear();
    d->dropped = 0;
    const QString found = findFile(d->folder, d->fileName);
    if (found.isEmpty())
        return setError(
            QStringLiteral("Tabela não encontrada: %1").arg(QDir(d->folder).filePath(d->fileName)));
    d->readOnly = mode == OpenMode::ReadOnly;
    d->file.setFileName(found);
    const QIODevice::OpenMode how = (d->readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite)
        | QIODevice::Unbuffered | QIODevice::ExistingOnly;
    if (!d->file.open(how))
        return setError(
            QStringLiteral("Não foi possível abrir %1: %2").arg(found, d->file.errorString()));
    // Announces that this program has the file open (see emptyIfUnused), and waits
    // while another program is emptying it.
    QString err;
    if (!filelock::lock(d->file, kOpenLock, 1, filelock::Kind::Shared, &err)) {
        d->file.close();
        return setError(found + QStringLiteral(": ") + err);
    }
    // The repair runs before the read and reports what it mended as damage found.
    qint64 repaired = 0;
    QString repairNote;
    if (!d->readOnly && repairTail()) {
        repaired = d->dropped;
        repairNote = d->warning;
    }
    if (!readRecordsFrom(-1, 0)) {
        d->file.close();
        return false;
    }
    if (repaired > 0 || !repairNote.isEmpty()) {
        d->dropped += repaired;
        d->warning = repairNote;
    }
    d->state = State::Browse;
    rebuildVisible(-1, false);
    return true;
}

bool DbfTable::openFresh()
{
    if (!isOpen())
        return open();
    if (d->state == State::Edit || d->state == State::Insert)
        cancel();
    const FileState now = fileState(d->file, NameCheck::Look, QByteArray(), &d->seen);
    if (now == d->seen) {
        d->seen.takenAtNs = now.takenAtNs; // unchanged until now
        return true;
    }
    if (!now.sameFileAtPath) {
        const QList<QPair<QString, QString>> filter = d->filter;
        close();
        d->filter = filter;
        return open(d->readOnly ? OpenMode::ReadOnly : OpenMode::Shared);
    }
    return refresh();
}

void DbfTable::noteFileState(const QByteArray &knownHead)
{
    ++d->generation;
    d->seen = fileState(d->file, NameCheck::Skip, knownHead);
}

// Under the table lock, so that no writer is half-way through an append.
bool DbfTable::repairTail()
{
    d->dropped = 0;
    d->warning.clear();
    if (!acquireTableLock())
        return false;
    const auto unlock = qScopeGuard([this] { releaseTableLock(); });
    QByteArray head;
    if (d->file.seek(0))
        head = d->file.read(32);
    if (head.size() < 32)
        return false;
    // Only a file whose header reads whole is touched.
    const quint16 headerLength = quint8(head.at(8)) | (quint16(quint8(head.at(9))) << 8);
    const qint64 size = d->file.size();
    DbfHeader parsed;
    if (headerLength < 33 || size < headerLength || !d->file.seek(0)
        || !DbfHeader::parse(d->file.read(headerLength), parsed, nullptr))
        return false;
    const quint16 recordLength = parsed.recordLength;
    const quint32 counted = headerCount(head);
    const qint64 present
        = qMin<qint64>(counted, qMax<qint64>(0, (size - headerLength) / recordLength));
    QByteArray all;
    if (d->file.seek(0))
        all = d->file.read(headerLength + present * recordLength + 1);
    if (all.size() < headerLength + present * recordLength)
        return false;
    const qint64 whole = writtenRecords(all, headerLength, recordLength, present);
    const qint64 unwritten = present - whole;
    const qint64 end = headerLength + whole * recordLength;
    const bool markerAtEnd
        = size == end + 1 && all.size() > end && all.at(end) == DbfHeader::kEndOfFile;
    if (whole == counted && markerAtEnd)
        return true;
    // Count first: at every instant the file opens with only whole, written rows.
    if ((whole != counted
            && (!writeAll(d->file, DbfHeader::kDateOffset, DbfHeader::dateAndCount(today(), quint32(whole)))
                || !filelock::syncData(d->file)))
        || !d->file.resize(end) || !writeAll(d->file, end, QByteArray(1, DbfHeader::kEndOfFile))
        || !filelock::syncData(d->file))
        return setError(
            QStringLiteral("Erro ao reparar %1: %2").arg(d->file.fileName(), ioError(d->file)));
    // Bytes after the counted rows are the normal trace of a killed append, not damage.
    d->dropped = qint64(counted) - whole - unwritten;
    if (d->dropped > 0 || unwritten > 0)
        d->warning = QStringLiteral("%1: o cabeçalho indicava %2 registros, mas o arquivo só tinha %3 "
                                    "inteiros e gravados; %4 ignorados")
                         .arg(QFileInfo(d->file.fileName()).fileName())
                         .arg(counted)
                         .arg(whole)
                         .arg(qint64(counted) - whole);
    d->dropped += unwritten;
    return true;
}

void DbfTable::close()
{
    if (!d->file.isOpen()) {
        d->state = State::Inactive;
        return;
    }
    cancel();
    while (d->tableLockDepth > 0)
        releaseTableLock();
    filelock::unlock(d->file, kOpenLock, 1);
    d->file.close();
    d->records.clear();
    d->recordsReplaced();
    d->visible.clear();
    d->pos = -1;
    d->eof = d->bof = true;
    d->state = State::Inactive;
    ++d->generation;
}

bool DbfTable::isOpen() const
{
    return d->state != State::Inactive;
}

bool DbfTable::refresh()
{
    if (!isOpen())
        return setError(QStringLiteral("Tabela fechada"));
    if (!checkBrowse())
        return false;
    const int keep = currentIndex();
    if (!readRecordsFrom(-1, 0))
        return false;
    rebuildVisible(keep, false);
    return true;
}

DbfTable::State DbfTable::state() const
{
    return d->state;
}
QString DbfTable::lastError() const
{
    return d->error;
}
qint64 DbfTable::droppedRecords() const
{
    return d->dropped;
}
QString DbfTable::warning() const
{
    return d->warning;
}
void DbfTable::setLockTimeout(int milliseconds)
{
    d->lockTimeoutMs = qMax(0, milliseconds);
}

void DbfTable::setDurable(bool durable)
{
    d->durable = durable;
}

bool DbfTable::isDurable() const
{
    return d->durable;
}

bool DbfTable::flush()
{
    return !d->durable || filelock::syncData(d->file);
}

quint64 DbfTable::generation() const
{
    return d->generation;
}

qint64 DbfTable::maxInteger(const QString &field) const
{
    const int i = d->header.fieldIndex(field);
    if (i < 0)
        return 0;
    const DbfField &f = d->header.fields.at(i);
    if (d->maxField != i || d->maxUpTo > d->records.size()) {
        d->maxField = i;
        d->maxUpTo = 0;
        d->maxValue = 0;
    }
    for (; d->maxUpTo < d->records.size(); ++d->maxUpTo) {
        const QByteArray &r = d->records.at(d->maxUpTo);
        bool ok = false;
        const qint64 v
            = QByteArray::fromRawData(r.constData() + f.offset, f.length).trimmed().toLongLong(&ok);
        if (ok)
            d->maxValue = qMax(d->maxValue, v);
    }
    return d->maxValue;
}

// Reads count records from firstIndex into the snapshot; firstIndex -1 reads the
// whole file again (header included) and checks it for damage.
bool DbfTable::readRecordsFrom(int firstIndex, int count)
{
    ++d->generation;
    if (firstIndex < 0) {
        // Taken before the read: a change made while reading shows at the next look.
        noteFileState();
        QByteArray all;
        if (d->seen.size >= 0) {
            all = readAt(d->file, 0, d->seen.size);
        } else {
            if (!d->file.seek(0))
                return setError(d->file.errorString());
            all = d->file.readAll();
        }
        DbfHeader h;
        QString err;
        if (!DbfHeader::parse(all, h, &err))
            return setError(d->file.fileName() + QStringLiteral(": ") + err);
        const qint64 whole = qMax<qint64>(0, (all.size() - h.headerLength) / h.recordLength);
        // Counted records that no writer finished are not rows (see repairTail).
        const qint64 usable = writtenRecords(
            all, h.headerLength, h.recordLength, qMin<qint64>(h.recordCount, whole));
        d->dropped = qint64(h.recordCount) - usable;
        d->warning.clear();
        if (d->dropped > 0)
            d->warning = QStringLiteral("%1: o cabeçalho indica %2 registros, mas o arquivo só tem "
                                        "%3 inteiros; %4 ignorados")
                             .arg(QFileInfo(d->file.fileName()).fileName())
                             .arg(h.recordCount)
                             .arg(usable)
                             .arg(d->dropped);
        d->header = h;
        d->header.recordCount = quint32(usable);
        d->records.clear();
        d->recordsReplaced();
        d->records.reserve(usable);
        for (qint64 i = 0; i < usable; ++i)
            d->records.append(all.mid(h.headerLength + i * h.recordLength, h.recordLength));
        return true;
    }
    if (count <= 0)
        return true;
    const QByteArray bytes
        = readAt(d->file, d->recordPos(firstIndex), qint64(count) * d->header.recordLength);
    if (bytes.size() != qint64(count) * d->header.recordLength)
        return setError(QStringLiteral("leitura incompleta de %1").arg(d->file.fileName()));
    if (firstIndex < d->records.size()) {
        d->records.resize(firstIndex);
        d->recordsReplaced();
    }
    for (int i = 0; i < count; ++i)
        d->records.append(bytes.mid(qint64(i) * d->header.recordLength, d->header.recordLength));
    return true;
}

// --- Structure ----------------------------------------------------------------------

const DbfHeader &DbfTable::header() const
{
    return d->header;
}
QList<DbfField> DbfTable::fields() const
{
    return d->header.fields;
}

QStringList DbfTable::fieldNames() const
{
    QStringList names;
    for (const DbfField &f : d->header.fields)
        names << f.name;
    return names;
}

bool DbfTable::hasField(const QString &name) const
{
    return d->header.fieldIndex(name) >= 0;
}

// --- Filter and visibility ----------------------------------------------------------

void DbfTable::setFilter(const QString &field, const QString &value)
{
    setFilter(QList<QPair<QString, QString>> { { field, value } });
}

void DbfTable::setFilter(const QList<QPair<QString, QString>> &conditions)
{
    if (isOpen() && !checkBrowse())
        return;
    // The same filter again (a clear of a table not filtered) keeps the rows worked
    // out: only those added since are looked at.
    const bool same = conditions == d->filter;
    d->filter = conditions;
    if (isOpen()) {
        if (same)
            showAppended(-1, false);
        else
            rebuildVisible(-1, false);
    }
}

void DbfTable::clearFilter()
{
    setFilter(QList<QPair<QString, QString>> {});
}
bool DbfTable::isFiltered() const
{
    return !d->filter.isEmpty();
}

void DbfTable::setShowDeleted(bool show)
{
    d->showDeleted = show;
    if (isOpen())
        rebuildVisible(currentIndex(), true);
}

QString DbfTable::rawValue(const QByteArray &record, int field) const
{
    const DbfField &f = d->header.fields.at(field);
    const QString text = cp1252::decode(record.constData() + f.offset, f.length);
    return f.type == 'C' ? trimRight(text) : text.trimmed();
}

namespace {

// A wanted value of one field, trimmed once the way the field's stored text is read
// (rawValue), so that looking through the rows builds no string per row.
struct FieldKey {
    const DbfField *field = nullptr; // null: no such field, nothing matches
    QString wanted;
    // The wanted text as stored bytes, when it has such a form (decoding gives it back):
    // then the rows' bytes are compared as they are, with no character decoded.
    QByteArray stored;
    bool byBytes = false;
};

FieldKey fieldKey(const DbfHeader &header, const QString &name, const QString &value)
{
    const int i = header.fieldIndex(name);
    if (i < 0)
        return {};
    const DbfField &f = header.fields.at(i);
    FieldKey k { &f, f.type == 'C' ? trimRight(value) : value.trimmed(), {}, false };
    k.stored = cp1252::encode(k.wanted);
    k.byBytes = cp1252::decode(k.stored) == k.wanted;
    return k;
}

bool blankOrNul(char b)
{
    return b == ' ' || b == '\0';
}

bool isSpaceByte(char b)
{
    static const auto table = [] {
        std::array<bool, 256> t {};
        for (int c = 0; c < 256; ++c)
            t[c] = cp1252::decodeChar(uchar(c)).isSpace();
        return t;
    }();
    return table[uchar(b)];
}

// The stored bytes, trimmed and decoded byte by byte, equal the key's text.
bool keyMatches(const FieldKey &k, const QByteArray &record)
{
    if (!k.field)
        return false;
    const char *p = record.constData() + k.field->offset;
    const qsizetype n = k.stored.size();
    if (k.byBytes && k.field->type == 'C' && (n == 0 || !blankOrNul(k.stored.back()))) {
        // The text, then blanks to the field's end: most rows differ at the first bytes
        // looked at, the one after the text's length or the text itself.
        const qsizetype length = k.field->length;
        if (n > length || (n < length && !blankOrNul(p[n]))
            || std::memcmp(p, k.stored.constData(), size_t(n)) != 0)
            return false;
        for (qsizetype i = n + 1; i < length; ++i)
            if (!blankOrNul(p[i]))
                return false;
        return true;
    }
    qsizetype b = 0, e = k.field->length;
    if (k.field->type == 'C') {
        while (e > 0 && (p[e - 1] == ' ' || p[e - 1] == '\0'))
            --e;
    } else {
        while (e > 0 && isSpaceByte(p[e - 1]))
            --e;
        while (b < e && isSpaceByte(p[b]))
            ++b;
    }
    if (e - b != k.wanted.size())
        return false;
    if (k.byBytes)
        return std::memcmp(p + b, k.stored.constData(), size_t(e - b)) == 0;
    for (qsizetype i = 0; i < k.wanted.size(); ++i)
        if (cp1252::decodeChar(uchar(p[b + i])) != k.wanted.at(i))
            return false;
    return true;
}

bool allMatch(const QList<FieldKey> &keys, const QByteArray &record)
{
    for (const FieldKey &k : keys)
        if (!keyMatches(k, record))
            return false;
    return true;
}

QList<FieldKey> fieldKeys(const DbfHeader &header, const QStringList &fields, const QStringList &values)
{
    QList<FieldKey> keys;
    for (qsizetype i = 0; i < fields.size(); ++i)
        keys << fieldKey(header, fields.at(i), values.value(i));
    return keys;
}

} // namespace

// Visible rows again; the cursor goes to keepIndex, or (orFollowing) to the row that
// followed it when it is no longer visible, else to the first row.
void DbfTable::rebuildVisible(int keepIndex, bool orFollowing)
{
    d->visible.clear();
    d->visibleFor = 0;
    showAppended(keepIndex, orFollowing);
}

// The records added since the visible rows were worked out join them; then the cursor
// is placed as rebuildVisible places it.
void DbfTable::showAppended(int keepIndex, bool orFollowing)
{
    if (d->visibleFor < 0 || d->visibleFor > d->records.size()) {
        rebuildVisible(keepIndex, orFollowing);
        return;
    }
    QList<FieldKey> keys;
    for (const auto &c : d->filter)
        keys << fieldKey(d->header, c.first, c.second);
    for (int i = d->visibleFor; i < d->records.size(); ++i) {
        const QByteArray &rec = d->records.at(i);
        if ((d->showDeleted || rec.at(0) != '*') && allMatch(keys, rec))
            d->visible.append(i);
    }
    d->visibleFor = int(d->records.size());
    d->eof = d->bof = false;
    if (d->visible.isEmpty()) {
        d->pos = -1;
        d->eof = d->bof = true;
        return;
    }
    if (keepIndex >= 0) {
        for (int p = 0; p < d->visible.size(); ++p) {
            if (d->visible.at(p) == keepIndex) {
                d->pos = p;
                return;
            }
            if (orFollowing && d->visible.at(p) > keepIndex) {
                d->pos = p;
                return;
            }
        }
        if (orFollowing) {
            d->pos = int(d->visible.size()) - 1;
            d->eof = true;
            return;
        }
    }
    d->pos = 0;
    d->bof = true;
}

// One record changed in place (edited or deleted): it joins or leaves the visible rows
// by itself, and the cursor is placed as rebuildVisible(index, true) places it.
void DbfTable::recheckVisible(int index)
{
    if (d->visibleFor != d->records.size()) {
        rebuildVisible(index, true);
        return;
    }
    QList<FieldKey> keys;
    for (const auto &c : d->filter)
        keys << fieldKey(d->header, c.first, c.second);
    const QByteArray &rec = d->records.at(index);
    const bool shown = (d->showDeleted || rec.at(0) != '*') && allMatch(keys, rec);
    const auto at = std::lower_bound(d->visible.begin(), d->visible.end(), index);
    const bool wasShown = at != d->visible.end() && *at == index;
    const qsizetype p = at - d->visible.begin();
    if (shown && !wasShown)
        d->visible.insert(p, index);
    else if (!shown && wasShown)
        d->visible.remove(p);
    d->eof = d->bof = false;
    if (d->visible.isEmpty()) {
        d->pos = -1;
        d->eof = d->bof = true;
    } else if (p < d->visible.size()) {
        d->pos = int(p);
    } else {
        d->pos = int(d->visible.size()) - 1;
        d->eof = true;
    }
}

const QByteArray *DbfTable::currentRecord() const
{
    if (d->state == State::Edit || d->state == State::Insert)
        return &d->buffer;
    if (d->pos >= 0 && d->pos < d->visible.size())
        return &d->records.at(d->visible.at(d->pos));
    return nullptr;
}

int DbfTable::currentIndex() const
{
    if (d->state == State::Insert)
        return -1;
    if (d->state == State::Edit)
        return d->editIndex;
    return (d->pos >= 0 && d->pos < d->visible.size()) ? d->visible.at(d->pos) : -1;
}

// --- Navigation ---------------------------------------------------------------------

bool DbfTable::checkBrowse()
{
    if (d->state == State::Edit || d->state == State::Insert)
        return post();
    return true;
}

bool DbfTable::first()
{
    if (!isOpen() || !checkBrowse())
        return false;
    d->pos = d->visible.isEmpty() ? -1 : 0;
    d->bof = true;
    d->eof = d->visible.isEmpty();
    return !d->visible.isEmpty();
}

bool DbfTable::last()
{
    if (!isOpen() || !checkBrowse())
        return false;
    d->pos = int(d->visible.size()) - 1;
    d->eof = true;
    d->bof = d->visible.isEmpty();
    return !d->visible.isEmpty();
}

bool DbfTable::next()
{
    if (!isOpen() || !checkBrowse())
        return false;
    d->bof = false;
    if (d->pos + 1 < d->visible.size()) {
        ++d->pos;
        d->eof = false;
        return true;
    }
    d->eof = true;
    return false;
}

bool DbfTable::prior()
{
    if (!isOpen() || !checkBrowse())
        return false;
    d->eof = false;
    if (d->pos > 0) {
        --d->pos;
        d->bof = false;
        return true;
    }
    d->bof = true;
    return false;
}

bool DbfTable::eof() const
{
    return d->eof;
}
bool DbfTable::bof() const
{
    return d->bof;
}
bool DbfTable::isEmpty() const
{
    return d->visible.isEmpty();
}
int DbfTable::recordCount() const
{
    return int(d->visible.size());
}
int DbfTable::physicalCount() const
{
    return int(d->records.size());
}
int DbfTable::recNo() const
{
    return currentIndex() + 1;
}

bool DbfTable::isDeleted() const
{
    const QByteArray *r = currentRecord();
    return r && r->at(0) == '*';
}

bool DbfTable::locate(const QString &field, const QString &value)
{
    return locate(QStringList { field }, QStringList { value });
}

bool DbfTable::keyColumns(const QStringList &fields, const QStringList &values, QList<int> &indexes)
{
    if (fields.size() != values.size() || fields.isEmpty())
        return setError(QStringLiteral("locate: campos e valores não correspondem"));
    indexes.clear();
    for (const QString &f : fields) {
        const int i = d->header.fieldIndex(f);
        if (i < 0)
            return setError(QStringLiteral("Campo '%1' não encontrado").arg(f));
        indexes << i;
    }
    return true;
}

bool DbfTable::locate(const QStringList &fields, const QStringList &values)
{
    return locateFrom(fields, values, false);
}

bool DbfTable::locateLast(const QString &field, const QString &value)
{
    return locateFrom({ field }, { value }, true);
}

bool DbfTable::locateFrom(const QStringList &fields, const QStringList &values, bool fromEnd)
{
    if (!isOpen() || !checkBrowse())
        return false;
    QList<int> idx;
    if (!keyColumns(fields, values, idx))
        return false;
    const QList<FieldKey> keys = fieldKeys(d->header, fields, values);
    const int n = int(d->visible.size());
    for (int i = 0; i < n; ++i) {
        const int p = fromEnd ? n - 1 - i : i;
        if (allMatch(keys, d->records.at(d->visible.at(p)))) {
            d->pos = p;
            d->eof = d->bof = false;
            return true;
        }
    }
    return false;
}

// --- Editing ------------------------------------------------------------------------

bool DbfTable::locateOrAppend(const QString &field, const QString &value)
{
    return locateOrAppend(QStringList { field }, QStringList { value });
}

bool DbfTable::locateOrAppend(const QStringList &fields, const QStringList &values)
{
    if (!isOpen())
        return setError(QStringLiteral("Tabela fechada"));
    if (d->readOnly)
        return setError(QStringLiteral("Tabela aberta somente para leitura"));
    QList<int> idx;
    if (!checkBrowse() || !keyColumns(fields, values, idx))
        return false;
    // A row that another program deletes between the look and edit() is looked for
    // again; a few rounds, so that a busy file cannot keep us here.
    for (int round = 0; round < 3; ++round) {
        if (!acquireTableLock())
            return false;
        // Rows other programs added are read under the lock: none can be added now.
        if (!refresh()) {
            releaseTableLock();
            return false;
        }
        const QList<FieldKey> keys = fieldKeys(d->header, fields, values);
        int found = -1;
        for (int i = 0; i < d->records.size() && found < 0; ++i) {
            const QByteArray &rec = d->records.at(i);
            if (rec.at(0) != '*' && allMatch(keys, rec))
                found = i;
        }
        if (found < 0) {
            if (!append()) {
                releaseTableLock();
                return false;
            }
            d->keyLockHeld = true; // post() or cancel() lets it go
            for (int k = 0; k < fields.size(); ++k) {
                if (!setAsString(fields.at(k), values.at(k))) {
                    const QString why = d->error;
                    cancel();
                    return setError(why);
                }
            }
            return true;
        }
        // The row exists: appends may go on while we wait for its row lock.
        releaseTableLock();
        const int p = int(d->visible.indexOf(found));
        if (p < 0)
            return setError(QStringLiteral("Registro com a chave '%1' fora do filtro")
                                .arg(values.join(QStringLiteral("', '"))));
        d->pos = p;
        d->eof = d->bof = false;
        if (edit())
            return true;
        if (d->records.at(found).at(0) != '*')
            return false;
    }
    return false;
}

bool DbfTable::append()
{
    if (!isOpen())
        return setError(QStringLiteral("Tabela fechada"));
    if (d->readOnly)
        return setError(QStringLiteral("Tabela aberta somente para leitura"));
    if (!checkBrowse())
        return false;
    d->buffer = QByteArray(d->header.recordLength, ' ');
    d->state = State::Insert;
    if (afterInsert)
        afterInsert(*this);
    return true;
}

bool DbfTable::edit()
{
    if (!isOpen())
        return setError(QStringLiteral("Tabela fechada"));
    if (d->readOnly)
        return setError(QStringLiteral("Tabela aberta somente para leitura"));
    if (d->state == State::Edit || d->state == State::Insert)
        return true;
    const int index = currentIndex();
    if (index < 0)
        return setError(QStringLiteral("Nenhum registro para alterar"));
    if (!filelock::lockWithin(
            d->file, recordLock(index), 1, filelock::Kind::Exclusive, d->lockTimeoutMs))
        return setError(QStringLiteral("Registro em uso por outro usuário"));
    // Another program may have changed the row since it was read.
    QByteArray fresh;
    if (d->file.seek(d->recordPos(index)))
        fresh = d->file.read(d->header.recordLength);
    if (fresh.size() != d->header.recordLength) {
        filelock::unlock(d->file, recordLock(index), 1);
        return setError(QStringLiteral("Não foi possível ler o registro %1").arg(index + 1));
    }
    if (fresh != d->records.at(index)) {
        const QByteArray before = std::exchange(d->records[index], fresh);
        d->recordEdited(index, before);
        d->visibleFor = -1; // it may have left the filter: worked out again
    }
    if (fresh.at(0) == '*' && !d->showDeleted) {
        filelock::unlock(d->file, recordLock(index), 1);
        rebuildVisible(index, true);
        return setError(QStringLiteral("Registro excluído por outro usuário"));
    }
    d->buffer = fresh;
    d->editIndex = index;
    d->state = State::Edit;
    return true;
}

bool DbfTable::post()
{
    if (d->state == State::Browse)
        return true;
    if (d->state == State::Inactive)
        return setError(QStringLiteral("Tabela fechada"));
    d->error.clear();
    if (d->state == State::Edit) {
        if (beforePost && !beforePost(*this)) {
            if (d->error.isEmpty())
                setError(QStringLiteral("Gravação cancelada"));
            return false;
        }
        return postEdit();
    }
    return postInsert();
}

bool DbfTable::postInsert()
{
    if (!acquireTableLock())
        return false;
    bool locked = true;
    const auto unlock = qScopeGuard([this, &locked] {
        if (locked)
            releaseTableLock();
    });

    // The count as it is now: other programs may have appended since we read.
    const QByteArray first32 = readAt(d->file, 0, 32);
    if (first32.size() < 32)
        return setError(QStringLiteral("Cabeçalho ilegível em %1").arg(d->file.fileName()));
    const qint64 size = d->file.size();
    const qint64 whole = qMax<qint64>(0, (size - d->header.headerLength) / d->header.recordLength);
    const qint64 count = qMin<qint64>(headerCount(first32), whole);
    if (count >= 0xFFFFFFFFLL)
        return setError(QStringLiteral("Tabela cheia"));

    // Rows other programs appended meanwhile come into view before beforePost, which
    // may number the new row from them.
    if (count > d->records.size()) {
        if (!readRecordsFrom(int(d->records.size()), int(count - d->records.size())))
            return false;
    } else if (count < d->records.size()) {
        d->records.resize(count);
        d->recordsReplaced();
    }
    if (beforePost && !beforePost(*this)) {
        if (d->error.isEmpty())
            setError(QStringLiteral("Gravação cancelada"));
        return false;
    }

    // Record first, then the count that makes it a row, and one flush for both. A
    // kill in between leaves a record nobody counts; a power cut before the flush
    // ended may leave the count without the record. Either way post() had not
    // returned, so nobody acted on the row, and the next open for writing cuts it.
    QByteArray bytes = d->buffer;
    bytes.append(DbfHeader::kEndOfFile);
    const qint64 end = d->recordPos(int(count)) + bytes.size();
    const auto failed = [this] {
        return setError(QStringLiteral("Erro ao gravar em %1: %2")
                            .arg(d->file.fileName(), ioError(d->file)));
    };
    const QByteArray dateAndCount = DbfHeader::dateAndCount(today(), quint32(count + 1));
    if (!writeAll(d->file, d->recordPos(int(count)), bytes) || (size > end && !d->file.resize(end))
        || !writeAll(d->file, DbfHeader::kDateOffset, dateAndCount))
        return failed();
    // The file as this append left it, before others append again.
    noteFileState(first32.left(DbfHeader::kDateOffset) + dateAndCount);

    // The flush runs after the lock is let go (when this post took it): another
    // program appends meanwhile instead of waiting for our disk, and one flush
    // covers both programs' rows. post() still returns only once the row is on the
    // disk, and a row counted before ours is there too once our flush ends.
    releaseTableLock();
    locked = false;
    releaseKeyLock();
    if (!flush()) {
        d->seen = FileState(); // read again at the next look
        return failed();
    }

    d->records.append(d->buffer);
    d->header.recordCount = quint32(count + 1);
    d->header.lastUpdate = today();
    d->buffer.clear();
    d->state = State::Browse;
    showAppended(int(count), true);
    return true;
}

bool DbfTable::postEdit()
{
    const int index = d->editIndex;
    // Only the date changes in the header, which leaves the count to appenders.
    if (!writeAll(d->file, d->recordPos(index), d->buffer)
        || !writeAll(d->file, DbfHeader::kDateOffset, DbfHeader::dateBytes(today()))
        || !flush())
        return setError(QStringLiteral("Erro ao gravar em %1: %2")
                            .arg(d->file.fileName(), ioError(d->file)));
    noteFileState();
    filelock::unlock(d->file, recordLock(index), 1);
    const QByteArray before = std::exchange(d->records[index], d->buffer);
    d->recordEdited(index, before);
    d->header.lastUpdate = today();
    d->buffer.clear();
    d->editIndex = -1;
    d->state = State::Browse;
    recheckVisible(index);
    return true;
}

void DbfTable::cancel()
{
    if (d->state == State::Edit && d->editIndex >= 0)
        filelock::unlock(d->file, recordLock(d->editIndex), 1);
    if (d->state == State::Insert)
        releaseKeyLock();
    if (d->state == State::Edit || d->state == State::Insert) {
        d->editIndex = -1;
        d->buffer.clear();
        d->state = State::Browse;
    }
}

bool DbfTable::deleteRecord()
{
    if (!isOpen())
        return setError(QStringLiteral("Tabela fechada"));
    if (d->readOnly)
        return setError(QStringLiteral("Tabela aberta somente para leitura"));
    if (d->state == State::Insert) {
        cancel();
        return true;
    }
    int index = d->editIndex;
    if (d->state != State::Edit) {
        index = currentIndex();
        if (index < 0)
            return setError(QStringLiteral("Nenhum registro para excluir"));
        if (!filelock::lockWithin(
                d->file, recordLock(index), 1, filelock::Kind::Exclusive, d->lockTimeoutMs))
            return setError(QStringLiteral("Registro em uso por outro usuário"));
    }
    const auto unlock
        = qScopeGuard([this, index] { filelock::unlock(d->file, recordLock(index), 1); });
    if (!writeAll(d->file, d->recordPos(index), QByteArray(1, '*'))
        || !writeAll(d->file, DbfHeader::kDateOffset, DbfHeader::dateBytes(today()))
        || !flush())
        return setError(QStringLiteral("Erro ao excluir em %1: %2")
                            .arg(d->file.fileName(), ioError(d->file)));
    noteFileState();
    d->records[index][0] = '*'; // the numbers of deleted rows count as well
    d->buffer.clear();
    d->editIndex = -1;
    d->state = State::Browse;
    recheckVisible(index);
    return true;
}

// --- Columns ------------------------------------------------------------------------

QString DbfTable::asString(const QString &field) const
{
    const int i = d->header.fieldIndex(field);
    if (i < 0) {
        setError(QStringLiteral("Campo '%1' não encontrado").arg(field));
        return {};
    }
    const QByteArray *r = currentRecord();
    return r ? rawValue(*r, i) : QString();
}

qint64 DbfTable::asInteger(const QString &field, bool *ok) const
{
    if (ok)
        *ok = false;
    if (!hasField(field)) {
        setError(QStringLiteral("Campo '%1' não encontrado").arg(field));
        return 0;
    }
    QString text = asString(field);
    if (text.isEmpty()) {
        if (ok)
            *ok = true;
        return 0;
    }
    static const QRegularExpression zeroDecimals(QStringLiteral("\\.0*$"));
    text.remove(zeroDecimals);
    return text.toLongLong(ok);
}

QByteArray DbfTable::fieldBytes(int field, const QString &value, bool *ok) const
{
    const DbfField &f = d->header.fields.at(field);
    *ok = true;
    if (f.type == 'N' || f.type == 'F') {
        const QString t = value.trimmed();
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        if (!t.isEmpty() && (!number.match(t).hasMatch() || t.size() > f.length)) {
            *ok = false;
            return {};
        }
        return t.toLatin1().rightJustified(f.length, ' ');
    }
    return cp1252::encode(value).left(f.length).leftJustified(f.length, ' ');
}

bool DbfTable::setAsString(const QString &field, const QString &value)
{
    if (d->state != State::Edit && d->state != State::Insert)
        return setError(QStringLiteral("Tabela não está em edição"));
    const int i = d->header.fieldIndex(field);
    if (i < 0)
        return setError(QStringLiteral("Campo '%1' não encontrado").arg(field));
    bool ok = false;
    const QByteArray bytes = fieldBytes(i, value, &ok);
    if (!ok)
        return setError(QStringLiteral("Valor inválido para o campo %1: '%2'")
                            .arg(d->header.fields.at(i).name, value));
    d->buffer.replace(d->header.fields.at(i).offset, bytes.size(), bytes);
    return true;
}

bool DbfTable::setAsInteger(const QString &field, qint64 value)
{
    return setAsString(field, QString::number(value));
}

// --- Locks --------------------------------------------------------------------------

bool DbfTable::acquireTableLock()
{
    if (!d->file.isOpen())
        return setError(QStringLiteral("Tabela fechada"));
    if (d->readOnly)
        return setError(QStringLiteral("Tabela aberta somente para leitura"));
    if (d->tableLockDepth > 0) {
        ++d->tableLockDepth;
        return true;
    }
    QString err;
    if (!filelock::lock(d->file, kTableLock, 1, filelock::Kind::Exclusive, &err))
        return setError(err);
    d->tableLockDepth = 1;
    return true;
}

void DbfTable::releaseTableLock()
{
    if (d->tableLockDepth <= 0)
        return;
    if (--d->tableLockDepth == 0 && d->file.isOpen())
        filelock::unlock(d->file, kTableLock, 1);
}

void DbfTable::releaseKeyLock()
{
    if (!d->keyLockHeld)
        return;
    d->keyLockHeld = false;
    releaseTableLock();
}

DbfTable::TableLock DbfTable::lockTable()
{
    return acquireTableLock() ? TableLock(this) : TableLock();
}

DbfTable::TableLock::TableLock(TableLock &&other) noexcept
    : m_table(other.m_table)
{
    other.m_table = nullptr;
}

DbfTable::TableLock &DbfTable::TableLock::operator=(TableLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_table = other.m_table;
        other.m_table = nullptr;
    }
    return *this;
}

DbfTable::TableLock::~TableLock()
{
    release();
}

void DbfTable::TableLock::release()
{
    if (m_table)
        m_table->releaseTableLock();
    m_table = nullptr;
}

DbfTable::EmptyResult DbfTable::emptyIfUnused(const std::function<bool(DbfTable &)> &mayEmpty)
{
    close();
    d->error.clear();
    const QString found = findFile(d->folder, d->fileName);
    if (found.isEmpty()) {
        setError(QStringLiteral("Tabela não encontrada: %1").arg(path()));
        return EmptyResult::Failed;
    }
    d->file.setFileName(found);
    if (!d->file.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::ExistingOnly)) {
        setError(QStringLiteral("Não foi possível abrir %1: %2").arg(found, d->file.errorString()));
        return EmptyResult::Failed;
    }
    d->readOnly = false;
    // Every program that has the file open holds the shared lock on this byte.
    if (!filelock::tryLock(d->file, kOpenLock, 1, filelock::Kind::Exclusive)) {
        d->file.close();
        return EmptyResult::InUse;
    }
    const auto done = qScopeGuard([this] { close(); });
    if (!readRecordsFrom(-1, 0))
        return EmptyResult::Failed;
    d->state = State::Browse;
    rebuildVisible(-1, false);
    if (mayEmpty && !mayEmpty(*this))
        return EmptyResult::Kept;
    cancel();
    // Count first, then the bytes: at every instant the file opens as a sound table.
    const qint64 headerLength = d->header.headerLength;
    if (!writeAll(d->file, DbfHeader::kDateOffset, DbfHeader::dateAndCount(today(), 0))
        || !filelock::syncData(d->file) || !d->file.resize(headerLength)
        || !writeAll(d->file, headerLength, QByteArray(1, DbfHeader::kEndOfFile))
        || !filelock::syncData(d->file)) {
        setError(QStringLiteral("Erro ao esvaziar %1: %2").arg(found, ioError(d->file)));
        return EmptyResult::Failed;
    }
    return EmptyResult::Emptied;
}

bool DbfTable::setError(const QString &text) const
{
    d->error = text;
    return false;
}

} // namespace zx
