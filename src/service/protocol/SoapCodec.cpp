/*
 * Writes and reads SOAP 1.1 envelopes for document/literal calls. It writes requests, responses
 * and faults, and reads requests and responses. Every writer goes through envelope, which opens
 * Envelope and Body and lets a callback fill the body; values pass through encodeValue and
 * writeText. The readers share enterBody and leaveBody, which bracket the single body element:
 * enterBody must succeed before the body is read, and leaveBody runs after its children are
 * consumed, to refuse anything that follows. decodeValue turns element text back into a typed
 * QVariant by the xsd lexical rules.
 */
#include "service/protocol/SoapCodec.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace zx::soap {

namespace {

const QString kEnv = QString::fromLatin1(kEnvelopeNamespace);
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

template <typename T> std::optional<T> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// The Char production of XML 1.0; anything else cannot appear in a document, not even as a
// character reference.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Element text. A CR is written as a character reference so that it survives the
// reader's line-end normalisation (record lists end their lines with CR LF); characters
// XML 1.0 cannot carry become "?".
void writeText(QXmlStreamWriter &w, const QString &text)
{
    // Runs of characters written as they are are copied whole, not one by one: a packed
    // reply is kilobytes of base64 with nothing to replace.
    const QStringView all(text);
    QString segment;
    qsizetype runStart = 0;
    const auto flush = [&] {
        if (!segment.isEmpty())
            w.writeCharacters(segment);
        segment.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A valid surrogate pair is taken as one code point of width 2.
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        } else if (text.at(i).isSurrogate()) {
            c = 0xFFFF; // unpaired: not a character
        }
        // A character written as it is just extends the current run; a CR or an unwritable
        // character first moves the pending run into segment.
        if (c == 0xD || !isXmlChar(c)) {
            segment.append(all.mid(runStart, i - runStart));
            // The pending run is written before the reference, so the text keeps its order; e.g.
            // "a\r\nb" writes "a", then &#13;, then "\nb".
            if (c == 0xD) {
                flush();
                w.writeEntityReference(QStringLiteral("#13"));
            } else {
                // The replacement stays in segment and joins the next run, so it never needs a
                // write of its own.
                segment.append(QLatin1Char('?'));
            }
            runStart = i + width;
        }
        // Skips the low surrogate of a pair.
        i += width - 1;
    }
    // runStart still being 0 means nothing was replaced, since any replacement moves it to at
    // least 1; the whole text is then written in one call.
    if (runStart == 0) {
        if (!text.isEmpty())
            w.writeCharacters(text);
        return;
    }
    segment.append(all.mid(runStart));
    flush();
}

void writeValueElement(QXmlStreamWriter &w, const QString &ns, const QString &name, XsdType type,
    const QVariant &value)
{
    w.writeStartElement(ns, name);
    // xsi:nil marks a null value only on a typed element; with XsdType::None the element is
    // written empty.
    if (value.isNull() && type != XsdType::None)
        w.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    else
        writeText(w, encodeValue(type, value));
    w.writeEndElement();
}

QByteArray envelope(const std::function<void(QXmlStreamWriter &)> &body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // The three prefixes are declared on the next element started, the Envelope.
    w.writeNamespace(kEnv, QStringLiteral("soap"));
    w.writeNamespace(kXsi, QStringLiteral("xsi"));
    w.writeNamespace(kXsd, QStringLiteral("xsd"));
    w.writeStartElement(kEnv, QStringLiteral("Envelope"));
    w.writeStartElement(kEnv, QStringLiteral("Body"));
    body(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QString where(const QXmlStreamReader &xml)
{
    return QStringLiteral(" (linha %1, coluna %2)").arg(xml.lineNumber()).arg(xml.columnNumber());
}

bool isNil(const QXmlStreamReader &xml)
{
    // Both lexical forms of xsd boolean true count.
    const QStringView nil = xml.attributes().value(kXsi, QStringLiteral("nil"));
    return nil == u"true" || nil == u"1";
}

// Walks to the first element inside soap:Body. Refuses DTDs, other envelopes and an
// empty body; on success the reader stands on that element's start.
bool enterBody(QXmlStreamReader &xml, QString *error)
{
    // Skips the prolog up to the first element; a DTD before it refuses the envelope.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            if (error)
                *error = QStringLiteral("envelope com DTD não é aceito");
            return false;
        }
        if (token == QXmlStreamReader::StartElement)
            break;
    }
    if (xml.hasError() || !xml.isStartElement()) {
        if (error)
            *error = xml.hasError()
                ? QStringLiteral("XML inválido: ") + xml.errorString() + where(xml)
                : QStringLiteral("envelope vazio");
        return false;
    }
    // The SOAP 1.2 namespace is recognised only to give a clearer message.
    if (xml.name() != u"Envelope" || xml.namespaceUri() != kEnv) {
        if (error)
            *error = xml.namespaceUri() == kSoap12
                ? QStringLiteral("SOAP 1.2 não é suportado")
                : QStringLiteral("elemento inesperado no lugar do envelope SOAP 1.1: ")
                    + xml.name().toString();
        return false;
    }
    bool body = false;
    while (xml.readNextStartElement()) {
        // Headers are skipped unread, and only before the Body; any other element in the envelope
        // is refused.
        if (xml.namespaceUri() == kEnv && xml.name() == u"Header" && !body) {
            xml.skipCurrentElement();
            continue;
        }
        if (xml.namespaceUri() == kEnv && xml.name() == u"Body") {
            body = true;
            break;
        }
        if (error)
            *error = QStringLiteral("elemento inesperado no envelope: ") + xml.name().toString();
        return false;
    }
    if (!body) {
        if (error)
            *error = xml.hasError()
                ? QStringLiteral("XML inválido: ") + xml.errorString() + where(xml)
                : QStringLiteral("envelope sem corpo");
        return false;
    }
    // Steps into the body's first child, where each reader starts its own work.
    if (!xml.readNextStartElement()) {
        if (error)
            *error = xml.hasError()
                ? QStringLiteral("XML inválido: ") + xml.errorString() + where(xml)
                : QStringLiteral("corpo SOAP vazio");
        return false;
    }
    return true;
}

// After the body's single element: nothing else may follow but the closing tags.
bool leaveBody(QXmlStreamReader &xml, QString *error)
{
    // Called with the reader on the end of the body's child, so true here means a second child
    // inside Body.
    if (xml.readNextStartElement()) {
        if (error)
            *error = QStringLiteral("mais de um elemento no corpo SOAP");
        return false;
    }
    // Reads to the end of the document; any further element is refused.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (error)
                *error = QStringLiteral("elemento inesperado depois do corpo SOAP");
            return false;
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("XML inválido: ") + xml.errorString() + where(xml);
        return false;
    }
    return true;
}

} // namespace

QString xsdTypeName(XsdType type)
{
    switch (type) {
    case XsdType::None:
        return {};
    case XsdType::String:
        return QStringLiteral("string");
    case XsdType::Boolean:
        return QStringLiteral("boolean");
    case XsdType::Int:
        return QStringLiteral("int");
    case XsdType::Double:
        return QStringLiteral("double");
    case XsdType::DateTime:
        return QStringLiteral("dateTime");
    case XsdType::Base64Binary:
        return QStringLiteral("base64Binary");
    }
    return {};
}

// Gives the lexical text of a value; None gives an empty string.
QString encodeValue(XsdType type, const QVariant &value)
{
    switch (type) {
    case XsdType::None:
        return {};
    case XsdType::String:
        return value.toString();
    case XsdType::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case XsdType::Int:
        return QString::number(value.toInt());
    case XsdType::Double: {
        const double d = value.toDouble();
        if (std::isnan(d))
            return QStringLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
        // The shortest text that reads back to the same double, with '.' as separator whatever the
        // locale.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case XsdType::DateTime:
        // ISO 8601 with milliseconds, the form decodeValue reads back.
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case XsdType::Base64Binary:
        return QString::fromLatin1(value.toByteArray().toBase64());
    }
    return {};
}

std::optional<QVariant> decodeValue(XsdType type, const QString &text, QString *error)
{
    // xsd whitespace "collapse" for every type but string; a view, not a copy of a
    // payload of megabytes.
    const QStringView t = QStringView(text).trimmed();
    // The error quotes at most 40 characters of the trimmed text.
    const auto bad = [&] {
        return fail<QVariant>(error,
            QStringLiteral("valor %1 inválido: \"%2\"").arg(xsdTypeName(type), t.left(40).toString()));
    };
    switch (type) {
    case XsdType::None:
        return QVariant();
    case XsdType::String:
        // String keeps its whitespace; only the other types use the trimmed view.
        return QVariant(text);
    case XsdType::Boolean:
        if (t == u"true" || t == u"1")
            return QVariant(true);
        if (t == u"false" || t == u"0")
            return QVariant(false);
        return bad();
    case XsdType::Int: {
        bool ok = false;
        // toInt refuses values outside the int range, so an overflow is reported as invalid.
        const int v = t.toInt(&ok, 10);
        return ok ? std::optional<QVariant>(QVariant(v)) : bad();
    }
    case XsdType::Double: {
        if (t == u"INF")
            return QVariant(std::numeric_limits<double>::infinity());
        if (t == u"-INF")
            return QVariant(-std::numeric_limits<double>::infinity());
        if (t == u"NaN")
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        bool ok = false;
        // C locale, so '.' is the decimal separator whatever the system locale.
        const double v = QLocale::c().toDouble(t, &ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : bad();
    }
    case XsdType::DateTime: {
        const QDateTime v = QDateTime::fromString(t.toString(), Qt::ISODateWithMs);
        return v.isValid() ? std::optional<QVariant>(QVariant(v)) : bad();
    }
    case XsdType::Base64Binary: {
        QByteArray data = t.toLatin1();
        // Line breaks inside the payload are allowed; one pass drops them all.
        data.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
        // Any non-base64 character left after whitespace removal fails the decode; e.g.
        // "QUJD\r\nRA==" becomes "QUJDRA==" and decodes to "ABCD".
        auto decoded
            = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
            return bad();
        return QVariant(decoded.decoded);
    }
    }
    return bad();
}

// Plain concatenation: no separator is added between namespace and operation.
QString soapAction(const QString &ns, const QString &operation)
{
    return ns + operation;
}

// Linear search by name; with duplicate names the first part wins, and a missing name gives
// nullptr.
const SoapRequest::Part *SoapRequest::part(const QString &name) const
{
    for (const Part &p : parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

QByteArray writeRequest(const QString &ns, const QString &operation, const QList<SoapArg> &args)
{
    return envelope([&](QXmlStreamWriter &w) {
        // Declared on the operation element itself so that it and its parts are qualified
        // without a prefix, as document/literal servers write them.
        w.writeStartElement(operation);
        w.writeDefaultNamespace(ns);
        for (const SoapArg &a : args)
            writeValueElement(w, ns, a.name, a.type, a.value);
        w.writeEndElement();
    });
}

std::optional<SoapRequest> readRequest(const QByteArray &bytes, QString *error)
{
    QXmlStreamReader xml(bytes);
    if (!enterBody(xml, error))
        return std::nullopt;
    SoapRequest req;
    // The operation's name and namespace are taken from whatever element opens the body; nothing
    // here checks them against an expected operation.
    req.ns = xml.namespaceUri().toString();
    req.operation = xml.name().toString();
    while (xml.readNextStartElement()) {
        SoapRequest::Part p;
        p.name = xml.name().toString();
        // A part may be unqualified or in the operation's namespace; any other namespace is
        // refused.
        if (!xml.namespaceUri().isEmpty() && xml.namespaceUri() != req.ns)
            return fail<SoapRequest>(
                error, QStringLiteral("parâmetro fora do namespace: ") + p.name);
        p.nil = isNil(xml);
        // A part must hold text only. A child element makes the reader fail, and the check after
        // the loop reports it.
        p.text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            break;
        req.parts.append(p);
    }
    if (xml.hasError())
        return fail<SoapRequest>(
            error, QStringLiteral("XML inválido: ") + xml.errorString() + where(xml));
    if (!leaveBody(xml, error))
        return std::nullopt;
    return req;
}

QByteArray writeResponse(
    const QString &ns, const QString &operation, XsdType resultType, const QVariant &result)
{
    return envelope([&](QXmlStreamWriter &w) {
        w.writeStartElement(operation + QLatin1String("Response"));
        w.writeDefaultNamespace(ns);
        // With XsdType::None the response element is written with no result inside.
        if (resultType != XsdType::None)
            writeValueElement(w, ns, operation + QLatin1String("Result"), resultType, result);
        w.writeEndElement();
    });
}

QByteArray writeFault(const SoapFault &fault)
{
    return envelope([&](QXmlStreamWriter &w) {
        w.writeStartElement(kEnv, QStringLiteral("Fault"));
        // The fault's children are unqualified.
        w.writeStartElement(QStringLiteral("faultcode"));
        writeText(w, fault.code);
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("faultstring"));
        writeText(w, fault.string);
        w.writeEndElement();
        // faultactor and detail are left out when empty; detail is written as text, not as child
        // elements.
        if (!fault.actor.isEmpty()) {
            w.writeStartElement(QStringLiteral("faultactor"));
            writeText(w, fault.actor);
            w.writeEndElement();
        }
        if (!fault.detail.isEmpty()) {
            w.writeStartElement(QStringLiteral("detail"));
            writeText(w, fault.detail);
            w.writeEndElement();
        }
        w.writeEndElement();
    });
}

SoapResponse readResponse(
    const QByteArray &bytes, const QString &ns, const QString &operation, XsdType resultType)
{
    SoapResponse r;
    // Every failure returns the same shape: kind Invalid, no value and the reason in error.
    const auto invalid = [&](const QString &why) {
        r.kind = SoapResponse::Invalid;
        r.value.clear();
        r.error = why;
        return r;
    };
    QXmlStreamReader xml(bytes);
    if (!enterBody(xml, &r.error))
        return invalid(r.error);

    // A Fault in the envelope namespace is accepted for any operation.
    if (xml.name() == u"Fault" && xml.namespaceUri() == kEnv) {
        r.kind = SoapResponse::Fault;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // Each child's whole text, nested elements included; children with other names are
            // read and dropped.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Only the code is trimmed; the other texts are kept as sent.
            if (name == u"faultcode")
                r.fault.code = text.trimmed();
            else if (name == u"faultstring")
                r.fault.string = text;
            else if (name == u"faultactor")
                r.fault.actor = text;
            else if (name == u"detail")
                r.fault.detail = text;
        }
    } else {
        const QString expected = operation + QLatin1String("Response");
        // Both name and namespace must match; e.g. operation "Get" expects GetResponse in ns.
        if (xml.name() != expected || xml.namespaceUri() != ns)
            return invalid(
                QStringLiteral("resposta inesperada: {%1}%2 em vez de {%3}%4")
                    .arg(xml.namespaceUri().toString(), xml.name().toString(), ns, expected));
        r.kind = SoapResponse::Result;
        bool found = false;
        const QString resultName = operation + QLatin1String("Result");
        while (xml.readNextStartElement()) {
            // Skips elements other than the result, repeats of it, and, for XsdType::None, every
            // child.
            if (xml.name() != resultName || found || resultType == XsdType::None) {
                xml.skipCurrentElement();
                continue;
            }
            found = true;
            const bool nil = isNil(xml);
            const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml.hasError())
                break;
            // A nil result leaves value null without decoding.
            if (!nil) {
                QString why;
                const auto v = decodeValue(resultType, text, &why);
                if (!v)
                    return invalid(why);
                r.value = *v;
            }
        }
        // A missing result is refused for boolean, int, double and dateTime. For string and
        // base64Binary it is accepted, and value stays null.
        if (!xml.hasError() && !found && resultType != XsdType::None
            && resultType != XsdType::String && resultType != XsdType::Base64Binary)
            return invalid(QStringLiteral("resposta sem resultado: ") + resultName);
    }
    // Catches reader errors from either branch, including a result holding child elements.
    if (xml.hasError())
        return invalid(QStringLiteral("XML inválido: ") + xml.errorString() + where(xml));
    QString why;
    // Checks that nothing follows the body's single element.
    if (!leaveBody(xml, &why))
        return invalid(why);
    return r;
}

} // namespace zx::soap
