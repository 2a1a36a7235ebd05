/*
 * Packs and unpacks text for the service: CP1252 bytes compressed with zlib, inflation bounded by
 * a size limit, upper-case MD5 hex, and digit strings turned into byte values. Compression reuses
 * one thread-local z_stream per level, reset before each payload. Inflation builds a fresh stream
 * on each call and stops at the caller's limit, or at the process-wide limit held in an atomic.
 */
#include "service/protocol/Packing.h"

#include "common/core/Cp1252.h"

#include <QCryptographicHash>
#include <algorithm>
#include <atomic>
#include <zlib.h>

namespace zx::protocol {

namespace {

// Atomic, so a limit set from one thread is read by the others.
std::atomic<qsizetype> g_inflateLimit { kDefaultInflateLimit };

template <typename T> std::optional<T> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

qsizetype inflateLimit()
{
    return g_inflateLimit.load();
}

void setInflateLimit(qsizetype bytes)
{
    // Negative sizes clamp to zero; a zero limit rejects any non-empty output.
    g_inflateLimit.store(std::max<qsizetype>(0, bytes));
}

namespace {

// One compressor per thread, reset between payloads: setting one up clears and frees a
// quarter megabyte, which cost more than compressing a reply. The output is byte for
// byte that of compress2 at the same level (same window and memory settings).
struct Deflater {
    z_stream zs {};
    bool ready = false;
    // If setup fails, ready stays false and zlibDeflate treats it as Z_MEM_ERROR.
    explicit Deflater(int level) { ready = deflateInit(&zs, level) == Z_OK; }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&zs);
    }
};

// Each level's compressor is set up on its first use in a thread.
Deflater &deflater(int level)
{
    // Any level other than the fast one gets the best-level compressor; the assert in zlibDeflate
    // restricts the callers.
    if (level == kFastZipLevel) {
        thread_local Deflater fast(kFastZipLevel);
        return fast;
    }
    thread_local Deflater best(kZipLevel);
    return best;
}

} // namespace

QByteArray zlibDeflate(const QByteArray &bytes, int level)
{
    Q_ASSERT(level == kZipLevel || level == kFastZipLevel);
    Deflater &d = deflater(level);
    // compressBound sizes the output so a single Z_FINISH call can complete.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    // Resetting keeps the allocated state but discards the previous payload's history.
    int rc = d.ready ? deflateReset(&d.zs) : Z_MEM_ERROR;
    if (rc == Z_OK) {
        d.zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        d.zs.avail_in = uInt(bytes.size());
        d.zs.next_out = reinterpret_cast<Bytef *>(out.data());
        d.zs.avail_out = uInt(size);
        rc = deflate(&d.zs, Z_FINISH);
        size = d.zs.total_out;
        // Clears the pointer so the reused stream does not keep an address into the caller's
        // buffer.
        d.zs.next_in = nullptr;
    }
    // compressBound guarantees room; only memory exhaustion can fail here.
    Q_ASSERT(rc == Z_STREAM_END);
    // qFatal ends the process; there is no error return from this function.
    if (rc != Z_STREAM_END)
        qFatal("zlib deflate failed (%d)", rc);
    out.truncate(qsizetype(size));
    return out;
}

std::optional<QByteArray> zlibInflate(const QByteArray &stream, QString *error, qsizetype limit)
{
    // A negative limit means the process-wide one.
    if (limit < 0)
        limit = inflateLimit();
    if (stream.isEmpty())
        return fail<QByteArray>(error, QStringLiteral("pacote zlib vazio"));

    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return fail<QByteArray>(error, QStringLiteral("zlib: falha ao iniciar"));

    QByteArray out;
    constexpr qsizetype kChunk = 64 * 1024;
    const auto *in = reinterpret_cast<const Bytef *>(stream.constData());
    qsizetype inLeft = stream.size();
    int rc = Z_OK;
    QString why;
    while (rc != Z_STREAM_END) {
        // Input is fed in pieces of at most 1 GiB because avail_in is an unsigned int.
        if (zs.avail_in == 0 && inLeft > 0) {
            const auto take = std::min<qsizetype>(inLeft, 1 << 30);
            zs.next_in = const_cast<Bytef *>(in);
            zs.avail_in = uInt(take);
            in += take;
            inLeft -= take;
        }
        const qsizetype before = out.size();
        // One byte over the limit is enough to know it was exceeded.
        const qsizetype room = std::min<qsizetype>(kChunk, limit + 1 - before);
        out.resize(before + room);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Shrinks the buffer back to the bytes inflate actually wrote.
        out.resize(before + (room - qsizetype(zs.avail_out)));
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR) {
            why = QStringLiteral("pacote zlib corrompido: %1")
                      .arg(QString::fromLatin1(zs.msg ? zs.msg : "dados inválidos"));
            break;
        }
        if (rc == Z_MEM_ERROR) {
            why = QStringLiteral("zlib: memória insuficiente");
            break;
        }
        if (out.size() > limit) {
            why = QStringLiteral("pacote zlib excede o limite de %1 bytes").arg(limit);
            break;
        }
        // A buffer error with all input consumed means the stream ended before its end marker.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && inLeft == 0) {
            why = QStringLiteral("pacote zlib truncado");
            break;
        }
    }
    // Data left after the stream's end marker is rejected, checked before the stream is released.
    const bool trailing = rc == Z_STREAM_END && (zs.avail_in > 0 || inLeft > 0);
    inflateEnd(&zs);
    if (!why.isEmpty())
        return fail<QByteArray>(error, why);
    if (trailing)
        return fail<QByteArray>(error, QStringLiteral("bytes além do fim do pacote zlib"));
    return out;
}

QByteArray getZip(const QString &text, int level)
{
    // The text is encoded to CP1252 before compression, and getUnzip decodes it the same way.
    return zlibDeflate(zx::cp1252::encode(text), level);
}

std::optional<QString> getUnzip(const QByteArray &packed, QString *error, qsizetype limit)
{
    const auto bytes = zlibInflate(packed, error, limit);
    if (!bytes)
        return std::nullopt;
    return zx::cp1252::decode(*bytes);
}

QByteArray getZip2(const QString &text)
{
    return getZip(text);
}

std::optional<QString> getUnzip2(const QByteArray &packed, QString *error, qsizetype limit)
{
    return getUnzip(packed, error, limit);
}

QString getMD5(const QString &text)
{
    const QByteArray digest
        = QCryptographicHash::hash(zx::cp1252::encode(text), QCryptographicHash::Md5);
    // Thirty-two upper-case hex characters.
    return QString::fromLatin1(digest.toHex()).toUpper();
}

QByteArray StrToByte(const QString &digits)
{
    QByteArray out = zx::cp1252::encode(digits);
    for (char &b : out)
        b = char(static_cast<unsigned char>(b) - '0');
    return out;
}

} // namespace zx::protocol
