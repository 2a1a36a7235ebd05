/*
 * Parses requests incrementally as a state machine: feed appends bytes to m_buffer and moves from
 * Head through Body or Chunked to Done, and fail switches to Failed and records the status.
 * parseHead consumes the head and decides how the body is framed; readChunks consumes the body
 * chunk by chunk and keeps its place in m_chunkLeft across calls. take hands the request over and
 * resets to Head, leaving any following bytes buffered for the next feed or resume.
 */
#include "HttpRequestReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zx::server {

namespace {

// Method and header names must be non-empty printable ASCII without spaces or the listed
// separators, so "Content-Length" passes and "Content Length" does not.
bool isToken(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", c))
            return false;
    }
    return true;
}

} // namespace

// Clearing the buffer drops any pipelined bytes too; once Failed, every later feed returns Failed.
HttpRequestReader::State HttpRequestReader::fail(int status)
{
    m_phase = Phase::Failed;
    m_failure = status;
    m_buffer.clear();
    return State::Failed;
}

HttpRequestReader::State HttpRequestReader::feed(const QByteArray &bytes)
{
    if (m_phase == Phase::Failed)
        return State::Failed;
    if (m_phase == Phase::Done)
        return State::Complete;
    m_buffer += bytes;
    if (m_phase == Phase::Head) {
        // Blank lines before a request are allowed (a client's stray CRLF after a
        // body).
        while (m_buffer.startsWith("\r\n"))
            m_buffer.remove(0, 2);
        // The search covers the whole buffer, so a head that arrives in pieces is found once its
        // blank line has arrived.
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // Before the blank line arrives the limit applies to everything buffered, so with the
            // default 64 KiB one more byte fails at once instead of waiting.
            if (m_buffer.size() > m_maxHeader)
                return fail(431);
            return State::NeedMore;
        }
        // end + 4 counts the head with its terminating blank line; bytes after it belong to the
        // body and are not counted.
        if (end + 4 > m_maxHeader)
            return fail(431);
        const State s = parseHead(end);
        // parseHead returns NeedMore on success, so this same call goes on to read whatever body
        // bytes are already buffered.
        if (s != State::NeedMore)
            return s;
    }
    if (m_phase == Phase::Chunked)
        return readChunks();
    // Phase::Body
    if (m_buffer.size() < m_length)
        return State::NeedMore;
    // Bytes past m_length stay buffered as the start of the next request; a request without
    // Content-Length has length 0 and completes here.
    m_request.body = m_buffer.left(m_length);
    m_buffer.remove(0, m_length);
    m_phase = Phase::Done;
    return State::Complete;
}

HttpRequestReader::State HttpRequestReader::parseHead(qsizetype end)
{
    // Splitting on LF leaves a CR at the end of each line: trimmed() removes it from the request
    // line, and the loop below chops it from header lines.
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);
    HttpRequest r;
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    // Exactly three space-separated parts are required; a double space yields an empty extra part
    // and fails.
    if (first.size() != 3 || !isToken(first[0]) || first[1].isEmpty())
        return fail(400);
    r.method = first[0];
    r.target = first[1];
    if (first[2] == "HTTP/1.1")
        r.minorVersion = 1;
    else if (first[2] == "HTTP/1.0")
        r.minorVersion = 0;
    else if (first[2].startsWith("HTTP/"))
        return fail(505);
    else
        return fail(400);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon)))
            return fail(400); // also folded (obsolete) continuation lines
        r.headers.append({ line.left(colon), line.mid(colon + 1).trimmed() });
    }
    m_request = r;
    m_length = 0;
    // Only the first Transfer-Encoding and the first Content-Length header are consulted.
    const QByteArray te = r.header("Transfer-Encoding").trimmed().toLower();
    const QByteArray cl = r.header("Content-Length");
    if (!te.isEmpty()) {
        // Both framings together give 400; any coding other than exactly "chunked", such as "gzip,
        // chunked", gives 501.
        if (te != "chunked" || !cl.isEmpty())
            return fail(te == "chunked" ? 400 : 501);
        m_phase = Phase::Chunked;
        m_chunkLeft = -1;
    } else {
        if (!cl.isEmpty()) {
            bool ok = false;
            m_length = cl.toLongLong(&ok);
            // The digit check rejects forms that toLongLong accepts, such as "+12".
            if (!ok || m_length < 0 || !std::all_of(cl.cbegin(), cl.cend(), ::isdigit))
                return fail(400);
            // An oversized body is refused from its declared length, before any of it is read.
            if (m_length > m_maxBody)
                return fail(413);
        }
        m_phase = Phase::Body;
    }
    // Only HTTP/1.1 requests that will send a body can get a 100 Continue, and takeContinue hands
    // it out once.
    m_wantsContinue = r.minorVersion >= 1
        && r.header("Expect").trimmed().compare("100-continue", Qt::CaseInsensitive) == 0
        && (m_phase == Phase::Chunked || m_length > 0);
    return State::NeedMore;
}

HttpRequestReader::State HttpRequestReader::readChunks()
{
    for (;;) {
        if (m_chunkLeft > 0) {
            // Takes as much of the current chunk as is buffered and checks the running body size
            // against the limit before appending.
            const qint64 n = qMin<qint64>(m_chunkLeft, m_buffer.size());
            if (m_request.body.size() + n > m_maxBody)
                return fail(413);
            m_request.body += m_buffer.left(n);
            m_buffer.remove(0, n);
            m_chunkLeft -= n;
            if (m_chunkLeft > 0)
                return State::NeedMore;
        }
        if (m_chunkLeft == 0) { // the CRLF that ends a chunk's data
            if (m_buffer.size() < 2)
                return State::NeedMore;
            if (!m_buffer.startsWith("\r\n"))
                return fail(400);
            m_buffer.remove(0, 2);
            m_chunkLeft = -1;
        }
        // A size line still without its CRLF after 1024 buffered bytes is refused instead of
        // waiting for more.
        const qsizetype eol = m_buffer.indexOf("\r\n");
        if (eol < 0)
            return m_buffer.size() > 1024 ? fail(400) : State::NeedMore;
        QByteArray size = m_buffer.left(eol);
        // Chunk extensions after ';' are ignored.
        if (const qsizetype semi = size.indexOf(';'); semi >= 0)
            size.truncate(semi);
        bool ok = false;
        const qint64 n = size.trimmed().toLongLong(&ok, 16);
        // More than 15 hex digits is refused, which keeps a size at most 2^60 - 1, well inside
        // qint64.
        if (!ok || n < 0 || size.trimmed().size() > 15)
            return fail(400);
        if (n > 0) {
            m_buffer.remove(0, eol + 2);
            m_chunkLeft = n;
            continue;
        }
        // The last chunk: trailers (ignored) up to an empty line.
        const qsizetype trailerEnd = m_buffer.indexOf("\r\n\r\n", eol);
        // With no trailers the zero-size line is followed directly by a second CRLF, as in
        // "0\r\n\r\n", so the end is at eol; otherwise it is the first blank line after the
        // trailers.
        const qsizetype end = m_buffer.mid(eol, 4) == "\r\n\r\n" ? eol : trailerEnd;
        if (end < 0)
            return m_buffer.size() > m_maxHeader ? fail(431) : State::NeedMore;
        m_buffer.remove(0, end + 4);
        m_phase = Phase::Done;
        return State::Complete;
    }
}

HttpRequest HttpRequestReader::take()
{
    // m_buffer is kept, so resume() can parse a pipelined request that has already arrived.
    HttpRequest r = std::move(m_request);
    m_request = HttpRequest();
    m_phase = Phase::Head;
    m_wantsContinue = false;
    return r;
}

bool HttpRequestReader::takeContinue()
{
    // Returns true at most once per request, and never once the body is complete or reading has
    // failed.
    const bool w = m_wantsContinue && m_phase != Phase::Done && m_phase != Phase::Failed;
    m_wantsContinue = false;
    return w;
}

} // namespace zx::server
