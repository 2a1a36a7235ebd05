/*
 * Reads and writes INI files in code page 1252 while keeping every line's text, so a write
 * rewrites only the line it touches. A save that changes nothing leaves the file alone. parse
 * turns bytes into Line records: sections, keys and anything else. read caches parsed contents per
 * path in a process-wide table, checked against a file stamp. load hands out that disk copy, or
 * the instance's held copy while holdReading is on. Writers edit the line list, and save encodes
 * it with CRLF line ends through QSaveFile. Names compare case-insensitively, and lookups use a
 * section's first header only.
 */
#include "config/IniFile.h"

#include "common/core/Cp1252.h"
#include "common/core/FileTimes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace zx {

struct IniFile::Line {
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    // Kept so that save writes untouched lines back unchanged.
    QString text; // the whole line as stored (decoded)
    QString name; // section name or key name, trimmed
    QString value; // key value as read
};

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only spaces and tabs are cut, unlike QString::trimmed.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// "'x'" and "\"x\"" qualify, "\"x'" does not, and a lone quote is too short.
bool quotedPair(const QString &v)
{
    if (v.size() < 2)
        return false;
    const QChar f = v.front();
    return (f == QLatin1Char('"') || f == QLatin1Char('\'')) && v.back() == f;
}

// What is written after "key=": the value itself unless reading would change it
// (blanks at either end, or a pair of enclosing quotes), then in double quotes, which
// the profile functions take off again.
QString storedForm(const QString &value)
{
    if (value.isEmpty())
        return value;
    // Example: " a" is stored as "\" a\"". "'x'" is stored as "\"'x'\"", which parse trims and
    // unquotes back to "'x'".
    if (isBlank(value.front()) || isBlank(value.back()) || quotedPair(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Such a value would split into several lines when the file is read again.
bool hasBreakOrNul(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'))
        || s.contains(QChar(u'\0'));
}

// What tells a file's contents changed without reading them.
struct Stamp {
    // -1 so an unfilled stamp never matches a real empty file.
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const Stamp &o) const
    {
        return size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs
            && inode == o.inode && device == o.device;
    }
};

// False when there is no such file.
bool stampOf(const QString &path, Stamp &st)
{
#ifdef Q_OS_WIN
    // On Windows only size and millisecond modification time are compared; ctime, inode and device
    // stay 0.
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    st.size = info.size();
    st.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    return true;
#else
    struct stat fs {};
    // A stat failure or a path that is not a regular file reads as no file.
    if (::stat(QFile::encodeName(path).constData(), &fs) != 0 || !S_ISREG(fs.st_mode))
        return false;
    st.size = fs.st_size;
    st.mtimeNs = qint64(fs.st_mtim.tv_sec) * 1000000000 + fs.st_mtim.tv_nsec;
    st.ctimeNs = qint64(fs.st_ctim.tv_sec) * 1000000000 + fs.st_ctim.tv_nsec;
    st.inode = fs.st_ino;
    st.device = fs.st_dev;
    return true;
#endif
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

QList<IniFile::Line> IniFile::parse(const QByteArray &raw)
{
    QList<Line> lines;
    QByteArray data = raw;
    // A file saved by an editor as UTF-8 with a signature still finds its first section.
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    const QList<QByteArray> parts = data.split('\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QByteArray bytes = parts.at(i);
        // "a\nb\n" splits into "a", "b", "" and gives two lines. Without a final newline the last
        // part is kept.
        if (i == parts.size() - 1 && bytes.isEmpty())
            break; // after the final line end
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        Line line;
        line.text = cp1252::decode(bytes);
        QString t = trimBlanks(line.text);
        if (i == 0 && bom)
            t = trimBlanks(cp1252::decode(bytes.mid(3)));
        if (t.startsWith(QLatin1Char('['))) {
            line.kind = Line::Section;
            // A header without ']' takes the rest of the line: "[abc" names "abc".
            qsizetype end = t.indexOf(QLatin1Char(']'));
            line.name = trimBlanks(end < 0 ? t.mid(1) : t.mid(1, end - 1));
        } else if (!t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            line.kind = Line::Key;
            line.name = trimBlanks(t.left(eq));
            QString v = trimBlanks(t.mid(eq + 1));
            if (quotedPair(v))
                v = v.mid(1, v.size() - 2);
            line.value = v;
            // A line like "=x" has no name and is kept as plain text.
            if (line.name.isEmpty())
                line.kind = Line::Other;
        }
        lines.append(line);
    }
    return lines;
}

struct IniFile::Held {
    QList<Line> lines;
    QByteArray raw;
};

void IniFile::holdReading(bool hold)
{
    m_hold = hold;
    // Dropping the held copy makes the next load read the disk again.
    m_held.reset();
}

// The file's lines as they are on the disk; null (with error set) when it cannot be
// read. A missing file reads as empty.
std::shared_ptr<const IniFile::Held> IniFile::read(const QString &path, QString *error)
{
    struct Reading {
        Stamp stamp;
        qint64 readAtNs = 0;
        std::shared_ptr<const Held> held;
    };
    static QMutex mutex;
    static QHash<QString, Reading> readings;
    constexpr qsizetype kKeptReadings = 64;

    Stamp now;
    // A missing file is not an error. It reads as no lines, and its cache entry is dropped.
    if (!stampOf(path, now)) {
        const QMutexLocker lock(&mutex);
        readings.remove(path);
        return std::make_shared<const Held>();
    }
    {
        const QMutexLocker lock(&mutex);
        const auto it = readings.constFind(path);
        // A cached copy is reused only when the stamp is unchanged and filetimes::settled accepts
        // its times against the moment of reading.
        if (it != readings.cend() && it->stamp == now
            && filetimes::settled(it->stamp.mtimeNs, it->stamp.ctimeNs, it->readAtNs))
            return it->held;
    }
    // The stamp is taken before the bytes are read: a write in between leaves a stamp
    // older than the bytes, and the next look reads again.
    Reading r;
    r.stamp = now;
    r.readAtNs = filetimes::wallNowNs();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return nullptr;
    }
    const QByteArray raw = f.readAll();
    r.held = std::make_shared<const Held>(Held { parse(raw), raw });
    const QMutexLocker lock(&mutex);
    // Past 64 paths the whole table is emptied rather than trimmed one by one.
    if (readings.size() >= kKeptReadings && !readings.contains(path))
        readings.clear(); // a program reads a few files; one that reads many starts over
    readings.insert(path, r);
    return r.held;
}

bool IniFile::load(QList<Line> &lines, QByteArray &raw) const
{
    if (!m_held) {
        std::shared_ptr<const Held> fromDisk = read(m_path, &m_error);
        if (!fromDisk) {
            lines.clear();
            raw.clear();
            return false;
        }
        // Without holding, every call takes the current disk copy. With holding, the first
        // successful read serves this instance until holdReading or a failed save resets it.
        if (!m_hold) {
            lines = fromDisk->lines;
            raw = fromDisk->raw;
            return true;
        }
        m_held = std::move(fromDisk);
    }
    lines = m_held->lines;
    raw = m_held->raw;
    return true;
}

bool IniFile::save(const QList<Line> &lines, const QByteArray &raw)
{
    QByteArray out;
    for (const Line &l : lines) {
        out += cp1252::encode(l.text);
        out += "\r\n";
    }
    // Output always uses CRLF, so a file read with bare "\n" ends never equals out and is
    // rewritten with CRLF on its first write.
    if (out == raw)
        return true;
    QSaveFile f(m_path);
    // When no temporary file can be made next to the target, QSaveFile writes the file in place
    // instead.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(m_path, f.errorString());
        // After a failed write the disk state is unknown, so the next load reads it again.
        m_held.reset();
        return false;
    }
    if (m_hold)
        m_held = std::make_shared<const Held>(Held { parse(out), out });
    return true;
}

bool IniFile::sectionExists(const QString &section) const
{
    QList<Line> lines;
    QByteArray raw;
    load(lines, raw);
    for (const Line &l : lines)
        if (l.kind == Line::Section && sameName(l.name, section))
            return true;
    return false;
}

// Index range [begin, end) of the lines after the first header of the section;
// begin == -1 when the section is missing.
std::pair<qsizetype, qsizetype> IniFile::sectionRange(const QList<Line> &lines, const QString &s)
{
    qsizetype begin = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).kind != Line::Section)
            continue;
        if (begin >= 0)
            return { begin, i };
        if (sameName(lines.at(i).name, s))
            begin = i + 1;
    }
    return { begin, lines.size() };
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    QList<Line> lines;
    QByteArray raw;
    load(lines, raw);
    const auto [b, e] = sectionRange(lines, section);
    if (b < 0)
        return false;
    for (qsizetype i = b; i < e; ++i)
        if (lines.at(i).kind == Line::Key && sameName(lines.at(i).name, key))
            return true;
    return false;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    QList<Line> lines;
    QByteArray raw;
    load(lines, raw);
    const auto [b, e] = sectionRange(lines, section);
    if (b < 0)
        return def;
    for (qsizetype i = b; i < e; ++i)
        if (lines.at(i).kind == Line::Key && sameName(lines.at(i).name, key))
            return lines.at(i).value;
    return def;
}

QStringList IniFile::readStrings(const QString &section, const QStringList &keys) const
{
    QList<Line> lines;
    QByteArray raw;
    load(lines, raw);
    const auto [b, e] = sectionRange(lines, section);
    QStringList out;
    for (const QString &key : keys) {
        QString value;
        // A missing section skips the loop; each key not found yields an empty string at its
        // position.
        for (qsizetype i = qMax<qsizetype>(b, 0); b >= 0 && i < e; ++i) {
            if (lines.at(i).kind == Line::Key && sameName(lines.at(i).name, key)) {
                value = lines.at(i).value;
                break;
            }
        }
        out << value;
    }
    return out;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // "  42 " gives 42; "" or "4x" gives def.
    const int v = readString(section, key).trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

QStringList IniFile::keys(const QString &section) const
{
    QList<Line> lines;
    QByteArray raw;
    load(lines, raw);
    QStringList out;
    const auto [b, e] = sectionRange(lines, section);
    for (qsizetype i = qMax<qsizetype>(b, 0); b >= 0 && i < e; ++i)
        if (lines.at(i).kind == Line::Key && !out.contains(lines.at(i).name, Qt::CaseInsensitive))
            out << lines.at(i).name;
    return out;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    m_error.clear();
    if (hasBreakOrNul(value)) {
        m_error = QStringLiteral("value of %1 holds a line break or NUL").arg(key);
        return false;
    }
    const QString sec = trimBlanks(section);
    const QString k = trimBlanks(key);
    // Names that would read back differently are refused: an empty name, a ']' in a section, or a
    // key with '=' or starting with '[' or ';'.
    if (sec.isEmpty() || hasBreakOrNul(sec) || sec.contains(QLatin1Char(']')) || k.isEmpty()
        || hasBreakOrNul(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('['))
        || k.startsWith(QLatin1Char(';'))) {
        m_error = QStringLiteral("section or key name not storable: [%1] %2").arg(section, key);
        return false;
    }
    QList<Line> lines;
    QByteArray raw;
    if (!load(lines, raw))
        return false; // never replace a file we could not read

    Line kl;
    kl.kind = Line::Key;
    kl.name = k;
    kl.value = value;
    const auto [b, e] = sectionRange(lines, sec);
    // A missing section is appended at the end of the file with its key.
    if (b < 0) {
        Line sl;
        sl.kind = Line::Section;
        sl.name = sec;
        sl.text = QLatin1Char('[') + sec + QLatin1Char(']');
        kl.text = k + QLatin1Char('=') + storedForm(value);
        lines << sl << kl;
        return save(lines, raw);
    }
    for (qsizetype i = b; i < e; ++i) {
        Line &l = lines[i];
        if (l.kind == Line::Key && sameName(l.name, k)) {
            // Compared with the value as read, so a stored "\"a\"" written again as "a" keeps its
            // quotes.
            if (l.value == value)
                return true; // same text: the line stays exactly as it was written
            l.value = value;
            // The rewritten line keeps the stored name spelling but loses spacing around '=': "Key
            // = x" becomes "Key=y".
            l.text = l.name + QLatin1Char('=') + storedForm(value);
            return save(lines, raw);
        }
    }
    // A new key goes after the last non-blank line of its section.
    qsizetype at = b;
    // Blank lines at the end of the section stay after the new key; in an empty section the key
    // goes right under the header.
    for (qsizetype i = b; i < e; ++i)
        if (!trimBlanks(lines.at(i).text).isEmpty())
            at = i + 1;
    kl.text = k + QLatin1Char('=') + storedForm(value);
    lines.insert(at, kl);
    return save(lines, raw);
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    m_error.clear();
    QList<Line> lines;
    QByteArray raw;
    if (!load(lines, raw))
        return false;
    const auto [b, e] = sectionRange(lines, section);
    // A missing section or key counts as success. Only the first matching key line is removed.
    if (b < 0)
        return true;
    for (qsizetype i = b; i < e; ++i)
        if (lines.at(i).kind == Line::Key && sameName(lines.at(i).name, key)) {
            lines.removeAt(i);
            return save(lines, raw);
        }
    return true;
}

// Returns the path unchanged when it exists. Otherwise it returns a same-folder file whose name
// matches ignoring case, or the original path if there is none.
QString IniFile::findIgnoringCase(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.exists())
        return path;
    const QDir dir = fi.dir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : names)
        if (sameName(n, fi.fileName()))
            return dir.filePath(n);
    return path;
}

bool gravaSeMudou(IniFile &ini, const QString &section, const QString &key, const QString &value)
{
    // Skipping equal values avoids a load and save round for each unchanged setting.
    if (ini.readString(section, key) == value)
        return true;
    return ini.writeString(section, key, value);
}

} // namespace zx
