/*
 * Writes record-list requests and reads record-list replies. A request is built either as a list
 * of lines (getXMLListV, then joinLines) or directly as one pre-sized string (recordListText), and
 * both give the same text. A reply can arrive as text, bytes, a device or a file. Bytes are
 * decoded by decodeReplyBytes, then parseInto tries the fast scanner first. It falls back to the
 * general QXmlStreamReader walk in parseRows only when the scanner declines. Each reader fills a
 * local table and appends it to the caller's only on success, so a failed parse leaves the
 * caller's table or grid as it was.
 */
#include "service/protocol/RecordList.h"

#include "common/core/Cp1252.h"
#include "service/protocol/RecordListScanner.h"
#include "service/protocol/TextRules.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace zx::protocol {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Stores the reason when the caller asked for one and gives an empty result, so each failure path
// is a single return.
template <typename T> std::optional<T> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// Position suffix for error texts, taken from where the reader stopped.
QString where(const QXmlStreamReader &xml)
{
    return QStringLiteral(" (linha %1, coluna %2)").arg(xml.lineNumber()).arg(xml.columnNumber());
}

// Reads the reply into `rows`, a table of the caller's own.
std::optional<int> parseRows(const QString &text, TblTemp &rows, QString *error)
{
    // A leading byte-order mark character is dropped before reading, so text decoded with its mark
    // kept still parses.
    QXmlStreamReader xml(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    bool declared = false;
    bool rootSeen = false;
    int depth = 0; // 1 inside the root, 2 inside a row
    // Once namesTaken is set, fieldCount and names are fixed by the first row, and every later row
    // is laid out by position against them.
    int fieldCount = 0;
    bool namesTaken = false;
    QStringList names;
    QStringList values;
    qsizetype field = 0;

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            // Only a declaration that gives a version counts as declared; an element or non-blank
            // text before it is refused below.
            declared = !xml.documentVersion().isEmpty();
            break;
        case QXmlStreamReader::DTD:
            return fail<int>(error, QStringLiteral("resposta com DTD não é aceita"));
        // A reference the reader could not resolve. With DTDs refused, anything other than the
        // predefined entities and character references ends here.
        case QXmlStreamReader::EntityReference:
            return fail<int>(error, QStringLiteral("entidade não declarada") + where(xml));
        case QXmlStreamReader::StartElement:
            if (!declared)
                return fail<int>(error, QStringLiteral("resposta sem declaração XML"));
            if (depth == 0) {
                if (rootSeen) // a well-formed document has one root; keep the guard anyway
                    return fail<int>(error, QStringLiteral("mais de um elemento raiz"));
                rootSeen = true;
                depth = 1;
            } else if (depth == 1) {
                // A row starts. Later rows are pre-sized to the first row's field count, so a
                // missing field stays an empty string at its position.
                depth = 2;
                field = 0;
                values = QStringList();
                if (namesTaken)
                    values.resize(fieldCount);
            } else {
                // A field: its whole text content, whatever it nests.
                const QString name = xml.name().toString();
                // readElementText also consumes the field's end tag, so no EndElement for a field
                // reaches the switch and depth only counts the root and rows.
                QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // On a reader error this leaves the switch; the loop then stops at atEnd and the
                // error is reported after it.
                if (xml.hasError())
                    break;
                // The reader has already turned &amp; into '&'. Replacing it with 'E' keeps the
                // value equal to what the fast scanner gives.
                if (value.contains(QLatin1Char('&')))
                    value.replace(QLatin1Char('&'), QLatin1Char('E'));
                if (!namesTaken) {
                    names.append(name);
                    values.append(value);
                } else if (field < fieldCount) {
                    values[field] = value;
                }
                // Counted even when the field is dropped, so fields keep their positions; e.g.
                // with 3 names, a row of 5 fields stores fields 0..2 only.
                ++field;
            }
            break;
        case QXmlStreamReader::EndElement:
            // Only a row's end arrives at depth 2; the first one fixes the field names and count.
            if (depth == 2) {
                if (!namesTaken) {
                    namesTaken = true;
                    fieldCount = int(names.size());
                }
                rows.append(TRegist { names, values });
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (!declared && !xml.isWhitespace())
                return fail<int>(error, QStringLiteral("resposta sem declaração XML"));
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return fail<int>(error, QStringLiteral("XML inválido: ") + xml.errorString() + where(xml));
    // A text with no element at all is refused even when the reader raised no error.
    if (!rootSeen)
        return fail<int>(error, QStringLiteral("resposta sem elemento raiz"));
    // 0 when the root holds no rows.
    return fieldCount;
}

// Tries the scanner on the text without a leading mark. When it declines, rows is still empty,
// because the scanner appends only on success, and the general reader decides, with its error
// message.
std::optional<int> parseInto(const QString &text, TblTemp &table, QString *error)
{
    TblTemp rows;
    QStringView body(text);
    if (body.startsWith(QChar(0xFEFF)))
        body = body.sliced(1);
    if (const auto n = scanRecordList(body, rows)) {
        table.append(std::move(rows));
        return n;
    }
    const auto n = parseRows(text, rows, error);
    if (!n)
        return std::nullopt;
    table.append(std::move(rows));
    return n;
}

} // namespace

// Same append-on-success contract as parseInto, but always goes through parseRows.
std::optional<int> readRecordListXml(const QString &text, TblTemp &table, QString *error)
{
    TblTemp rows;
    const auto n = parseRows(text, rows, error);
    if (n)
        table.append(std::move(rows));
    return n;
}

// --- requests -------------------------------------------------------------------------

QStringList getXMLListV(const QStringList &captions, const QList<QStringList> &rows)
{
    QStringList lines;
    lines.reserve(2 + rows.size() * (captions.size() + 2));
    lines << QStringLiteral("<?xml version='1.0' standalone='yes'?>")
          << QStringLiteral("<DATASET>");
    for (const QStringList &cells : rows) {
        lines << QStringLiteral("<REGISTRO>");
        for (qsizetype j = 0; j < captions.size(); ++j) {
            const QString &name = captions.at(j);
            // cells.value(j) gives an empty string for a row shorter than the captions, so every
            // row gets one line per caption; cells past the last caption are not written.
            lines << (QLatin1Char('<') + name + QLatin1Char('>') + cells.value(j)
                + QLatin1String("</") + name + QLatin1Char('>'));
        }
        lines << QStringLiteral("</REGISTRO>");
    }
    lines << QStringLiteral("</DATASET>");
    return lines;
}

// Each grid row is matched to the captions by position.
QStringList getXMLListV(const GridModel &grid)
{
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.append(grid.row(r));
    return getXMLListV(grid.captions(), rows);
}

QString joinLines(const QStringList &lines)
{
    // Two extra characters per line for the CR LF, so the string is allocated once.
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &l : lines) {
        out += l;
        out += kCrLf;
    }
    return out;
}

QString recordListText(const GridModel &grid)
{
    return joinLines(getXMLListV(grid));
}

QString recordListText(const QStringList &captions, const QStringList &cells)
{
    return recordListText(captions, QList<QStringList> { cells });
}

QString recordListText(const QStringList &captions, const QList<QStringList> &rows)
{
    // Sized exactly and written through a pointer: a reply of megabytes was spending more
    // time in appending its pieces than in reading its rows.
    static const QString head = QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n");
    static const QString rowOpen = QStringLiteral("<REGISTRO>\r\n");
    static const QString rowClose = QStringLiteral("</REGISTRO>\r\n");
    static const QString tail = QStringLiteral("</DATASET>\r\n");
    // Each caption costs its name twice plus 7 fixed characters per row; e.g. caption "ID" gives
    // "<ID></ID>\r\n", 2*2+7 = 11.
    qsizetype tags = 0;
    for (const QString &c : captions)
        tags += 2 * c.size() + 7; // <c></c>\r\n
    qsizetype size = head.size() + tail.size() + rows.size() * (rowOpen.size() + rowClose.size() + tags);
    // Counts only the cells that are written: cells past the captions are skipped, and a missing
    // cell adds nothing, as in the writing loop below.
    for (const QStringList &cells : rows)
        for (qsizetype j = 0; j < captions.size() && j < cells.size(); ++j)
            size += cells.at(j).size();
    // Left uninitialized because every character is overwritten. The size above must equal exactly
    // what the writes produce, which the assertion at the end checks in debug builds.
    QString out(size, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const auto put = [&p](QStringView v) {
        std::copy(v.utf16(), v.utf16() + v.size(), p);
        p += v.size();
    };
    put(head);
    for (const QStringList &cells : rows) {
        put(rowOpen);
        for (qsizetype j = 0; j < captions.size(); ++j) {
            const QString &name = captions.at(j);
            *p++ = u'<';
            put(name);
            *p++ = u'>';
            if (j < cells.size())
                put(cells.at(j));
            *p++ = u'<';
            *p++ = u'/';
            put(name);
            *p++ = u'>';
            *p++ = u'\r';
            *p++ = u'\n';
        }
        put(rowClose);
    }
    put(tail);
    Q_ASSERT(p == reinterpret_cast<const char16_t *>(out.constData()) + size);
    return out;
}

// --- replies --------------------------------------------------------------------------

std::optional<QString> decodeReplyBytes(const QByteArray &bytes, QString *error)
{
    // Decodes the bytes after a mark of `skip` bytes and refuses the reply on any invalid
    // sequence.
    auto strict = [&](QStringConverter::Encoding enc, qsizetype skip) -> std::optional<QString> {
        QStringDecoder dec(enc, QStringDecoder::Flag::Stateless);
        QString text = dec.decode(QByteArrayView(bytes).sliced(skip));
        if (dec.hasError())
            return fail<QString>(error,
                QStringLiteral("resposta com bytes inválidos na "
                               "codificação declarada"));
        return text;
    };
    // A byte-order mark decides the encoding before any declaration is looked at.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return strict(QStringConverter::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return strict(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return strict(QStringConverter::Utf16BE, 2);

    QString encoding;
    // The declaration is read only when the bytes start with it exactly, and its end must lie
    // within the first 1024 bytes.
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        if (end < 0 || end > 1024)
            return fail<QString>(error, QStringLiteral("declaração XML incompleta"));
        static const QRegularExpression re(
            QStringLiteral("\\sencoding\\s*=\\s*(['\"])([A-Za-z0-9._-]*)\\1"));
        // Reading the declaration as Latin-1 is enough for the pattern; the encoding name is
        // compared in lower case.
        const auto m = re.match(QString::fromLatin1(bytes.left(end)));
        if (m.hasMatch())
            encoding = m.captured(2).toLower();
    }
    // No declared encoding, or any of these names, reads as Windows-1252.
    if (encoding.isEmpty() || encoding == u"windows-1252" || encoding == u"cp1252"
        || encoding == u"iso-8859-1" || encoding == u"iso8859-1" || encoding == u"latin1"
        || encoding == u"us-ascii" || encoding == u"ascii")
        return zx::cp1252::decode(bytes);
    if (encoding == u"utf-8" || encoding == u"utf8")
        return strict(QStringConverter::Utf8, 0);
    return fail<QString>(error, QStringLiteral("codificação não suportada: ") + encoding);
}

std::optional<int> setTblTempXMLSt(const QString &text, TblTemp &table, QString *error)
{
    return parseInto(text, table, error);
}

std::optional<int> setTblTempXMLSt(const QByteArray &bytes, TblTemp &table, QString *error)
{
    const auto text = decodeReplyBytes(bytes, error);
    if (!text)
        return std::nullopt;
    return parseInto(*text, table, error);
}

std::optional<int> setTblTempXMLSt(
    QIODevice &stream, TblTemp &table, QString *error, qint64 maxBytes)
{
    if (!stream.isReadable())
        return fail<int>(error, QStringLiteral("fluxo não legível"));
    // Reads one byte more than allowed, so an over-long stream can be told apart from one of
    // exactly maxBytes; e.g. with maxBytes 10, reading 11 bytes means refusal.
    const QByteArray bytes = stream.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return fail<int>(
            error, QStringLiteral("resposta excede o limite de %1 bytes").arg(maxBytes));
    return setTblTempXMLSt(bytes, table, error);
}

std::optional<int> setTblTempXML(const QString &path, TblTemp &table, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail<int>(error,
            QStringLiteral("não foi possível abrir ") + path + QLatin1String(": ")
                + file.errorString());
    return setTblTempXMLSt(file, table, error);
}

// The reply is parsed into a local table first, so an invalid reply never touches the grid.
FillResult montXMLListV(const QString &reply, GridModel &grid, bool clear, QString *error)
{
    TblTemp table;
    if (!parseInto(reply, table, error))
        return FillResult::Invalid;
    // Empty is decided before clear, so a reply with no rows keeps the grid's old rows.
    if (table.isEmpty())
        return FillResult::Empty;
    if (clear)
        grid.clearRows();
    for (const TRegist &row : table) {
        // Captions come from the first row's field names only while the grid has no columns; a
        // grid that has columns keeps them.
        if (grid.columnCount() == 0)
            grid.setCaptions(row.campos);
        grid.addRow(row.valores);
    }
    return FillResult::Filled;
}

// A blank reply gives nothing without setting error.
std::optional<TRegist> montRegUnicoXML(const QString &reply, QString *error)
{
    if (reply.trimmed().isEmpty())
        return std::nullopt;
    TblTemp table;
    // The reply goes through RemoveAcento and escapeAmpersands before parsing, and each value of
    // the first row goes through restoreAmpersands after; later rows are ignored.
    if (!parseInto(escapeAmpersands(RemoveAcento(reply)), table, error) || table.isEmpty())
        return std::nullopt;
    TRegist row = table.first();
    for (QString &v : row.valores)
        v = restoreAmpersands(v);
    return row;
}

} // namespace zx::protocol
