#pragma once
// Reads HTTP/1.x requests from a byte stream, bounded: the request line and
// headers within `maxHeaderBytes` (431 past it), the body within `maxBodyBytes`
// (413 past it, told from Content-Length before the body arrives). Bodies come
// with Content-Length or chunked. Bytes after a complete request stay for the
// next one (pipelining).
#include "HttpRequest.h"

#include <optional>

namespace zx::server {

class HttpRequestReader {
public:
    enum class State { NeedMore, Complete, Failed };

    HttpRequestReader(qsizetype maxHeaderBytes, qint64 maxBodyBytes)
        : m_maxHeader(maxHeaderBytes)
        , m_maxBody(maxBodyBytes)
    {
    }

    // Adds bytes and reads as far as they go.
    State feed(const QByteArray &bytes);
    // Reads on from the bytes kept (after take()).
    State resume() { return feed({}); }
    // The request once Complete; the reader then starts on the next one.
    HttpRequest take();
    bool hasPendingBytes() const { return !m_buffer.isEmpty(); }
    // Failed: the status to answer with (400, 413, 431, 501, 505).
    int failure() const { return m_failure; }
    // True once per request when its headers are read and the client waits for
    // "100 Continue" before sending the body.
    bool takeContinue();

private:
    State fail(int status);
    State parseHead(qsizetype end);
    State readChunks();

    qsizetype m_maxHeader;
    qint64 m_maxBody;
    QByteArray m_buffer;
    enum class Phase { Head, Body, Chunked, Done, Failed } m_phase = Phase::Head;
    HttpRequest m_request;
    qint64 m_length = 0; // Content-Length
    qint64 m_chunkLeft = -1; // bytes of the current chunk still to come; -1: at a size line
    int m_failure = 0;
    bool m_wantsContinue = false;
};

} // namespace zx::server
