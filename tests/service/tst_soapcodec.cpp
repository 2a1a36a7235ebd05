/*
 * Tests the SOAP 1.1 codec and the service catalogue. writeRequest and readRequest, and
 * writeResponse and readResponse, are checked against each other and against exact bytes.
 * encodeValue and decodeValue convert between XSD text and QVariant, while faults and malformed
 * envelopes are classified through SoapResponse::kind. The catalogue test walks every service and
 * operation, checking that lookups return pointers into the same list and that each operation's
 * identity parameter, packing and types agree. The envelope helper wraps a body in a SOAP 1.1
 * envelope, as a server reply would arrive.
 */
#include "service/protocol/ServiceCatalog.h"
#include "service/protocol/SoapCodec.h"

#include <QTest>
#include <QTimeZone>
#include <cmath>

using namespace zx::soap;
using zx::protocol::IdentityForm;
using zx::protocol::Packing;
using zx::protocol::ServiceCatalog;

// Registers XsdType with the meta-type system so it can serve as a QTest column type.
Q_DECLARE_METATYPE(zx::soap::XsdType)

namespace {

const QString kNs = QString::fromLatin1(kDefaultNamespace);

QByteArray envelope(const QByteArray &body)
{
    // Hand-written reply framing with a lower-case utf-8 declaration and no xsd namespace, unlike
    // what writeRequest emits.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<soap:Body>"
        + body + "</soap:Body></soap:Envelope>";
}

} // namespace

class TstSoapCodec : public QObject {
    Q_OBJECT
private slots:
    void requestEnvelope()
    {
        // The bytes 0x78 0xDA 0x01 encode to "eNoB": three bytes give exactly four base64
        // characters with no padding.
        const QByteArray env = writeRequest(kNs, "execSQL2",
            { { "id", XsdType::Base64Binary, QByteArray("\x78\xDA\x01") },
                { "sql", XsdType::String, QStringLiteral("a\r\nb") } });
        // The CR is written as &#13; because XML parsers turn a literal CR LF into LF, while the
        // LF itself stays literal; the envelope ends with a newline.
        QCOMPARE(env,
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>"
                       "<execSQL2 xmlns=\"http://tempuri.org/\"><id>eNoB</id>"
                       "<sql>a&#13;\nb</sql></execSQL2></soap:Body></soap:Envelope>\n"));
        // soapAction joins the namespace and the operation with no separator, since the namespace
        // already ends in a slash.
        QCOMPARE(soapAction(kNs, "getAutoriz"), QStringLiteral("http://tempuri.org/getAutoriz"));
        // An empty value is an empty element.
        QVERIFY(writeRequest(kNs, "execSQL2", { { "sql", XsdType::String, QString() } })
                    .contains("<execSQL2 xmlns=\"http://tempuri.org/\"><sql/></execSQL2>"));
    }

    // Base64 may be broken into lines and indented; the blanks are not data.
    void base64WithBlanks()
    {
        // Spaces, tabs and line breaks are dropped before decoding, even mid-group as in "eNo B";
        // a character outside the base64 alphabet such as '*' makes decoding fail.
        QCOMPARE(decodeValue(XsdType::Base64Binary, " eNoB\r\n\tZm9v\n YmFy ").value_or(QVariant()),
            QVariant(QByteArray("\x78\xDA\x01" "foobar")));
        QCOMPARE(decodeValue(XsdType::Base64Binary, "eNo B*"), std::nullopt);
    }

    void requestRoundTrip_data()
    {
        QTest::addColumn<XsdType>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QString recordList
            = QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n<REGISTRO>\r\n"
                             "<NOME>Ação & Cia</NOME>\r\n</REGISTRO>\r\n</DATASET>\r\n");
        QTest::newRow("record list text")
            << XsdType::String << QVariant(recordList) << QVariant(recordList);
        QTest::newRow("empty string")
            << XsdType::String << QVariant(QString()) << QVariant(QString());
        // Characters not allowed in XML 1.0 are written as '?', so the value read back differs
        // from the one sent.
        QTest::newRow("outside XML 1.0") << XsdType::String << QVariant(QStringLiteral("a\x01z"))
                                         << QVariant(QStringLiteral("a?z"));
        // Replacement works at the very start and end, and does not swallow a following CR LF,
        // which must still come back intact.
        QTest::newRow("replaced at both ends, CR after a replacement")
            << XsdType::String << QVariant(QStringLiteral("\x02" "ab\x01\r\ncd\x1F"))
            << QVariant(QStringLiteral("?ab?\r\ncd?"));
        // Unpaired surrogates also become '?', while a valid surrogate pair, as in the astral row,
        // survives.
        QTest::newRow("unpaired surrogates")
            << XsdType::String << QVariant(QString::fromUtf16(u"x\xD800y\xDC00"))
            << QVariant(QStringLiteral("x?y?"));
        QTest::newRow("astral character")
            << XsdType::String << QVariant(QString::fromUtf8("\xF0\x9F\x98\x80"))
            << QVariant(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i));
        QTest::newRow("bytes") << XsdType::Base64Binary << QVariant(bytes) << QVariant(bytes);
        QTest::newRow("true") << XsdType::Boolean << QVariant(true) << QVariant(true);
        QTest::newRow("false") << XsdType::Boolean << QVariant(false) << QVariant(false);
        // -2147483647 sits next to the 32-bit minimum.
        QTest::newRow("int") << XsdType::Int << QVariant(-2147483647) << QVariant(-2147483647);
        QTest::newRow("double") << XsdType::Double << QVariant(1234.5678) << QVariant(1234.5678);
        // 1e-300 checks that doubles are written with enough precision and exponent range to
        // round-trip exactly.
        QTest::newRow("tiny double") << XsdType::Double << QVariant(1e-300) << QVariant(1e-300);
        const QDateTime utc(QDate(2024, 3, 5), QTime(13, 4, 5, 6), Qt::UTC);
        QTest::newRow("dateTime") << XsdType::DateTime << QVariant(utc) << QVariant(utc);
        // A fixed -3 h offset must survive the round trip, not just the instant in UTC.
        const QDateTime offset(QDate(2024, 3, 5), QTime(10, 4, 5), QTimeZone(-3 * 3600));
        QTest::newRow("dateTime with offset")
            << XsdType::DateTime << QVariant(offset) << QVariant(offset);
    }
    void requestRoundTrip()
    {
        QFETCH(XsdType, type);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QByteArray env
            = writeRequest(kNs, "op", { { "p", type, value }, { "q", XsdType::Int, 7 } });
        QString error;
        const auto req = readRequest(env, &error);
        QVERIFY2(req.has_value(), qPrintable(error));
        QCOMPARE(req->ns, kNs);
        QCOMPARE(req->operation, QStringLiteral("op"));
        QCOMPARE(req->parts.size(), 2);
        QVERIFY(req->part("p"));
        // readRequest keeps the raw part text; typing happens only in decodeValue, with the type
        // the caller supplies.
        const auto v = decodeValue(type, req->part("p")->text, &error);
        QVERIFY2(v.has_value(), qPrintable(error));
        QCOMPARE(*v, expected);
        QCOMPARE(decodeValue(XsdType::Int, req->part("q")->text).value_or(QVariant()), QVariant(7));
    }

    void responseRoundTrip_data()
    {
        QTest::addColumn<XsdType>("type");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("string") << XsdType::String << QVariant(QStringLiteral("SUCESSO\r\n<&>"));
        QTest::newRow("bytes") << XsdType::Base64Binary
                               << QVariant(QByteArray("\x78\xDA\0\xFF", 4));
        // A null QVariant for base64 round-trips as null.
        QTest::newRow("nil bytes") << XsdType::Base64Binary << QVariant();
        QTest::newRow("bool") << XsdType::Boolean << QVariant(true);
        QTest::newRow("int") << XsdType::Int << QVariant(41);
        // XsdType::None means there is no result, and an empty QVariant comes back.
        QTest::newRow("no result") << XsdType::None << QVariant();
    }
    void responseRoundTrip()
    {
        QFETCH(XsdType, type);
        QFETCH(QVariant, value);
        const SoapResponse r
            = readResponse(writeResponse(kNs, "getDSXML2", type, value), kNs, "getDSXML2", type);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.value, value);
    }

    void doubleSpecials()
    {
        // Infinity and NaN use the XSD spellings INF, -INF and NaN, and surrounding spaces are
        // trimmed on decode.
        QCOMPARE(encodeValue(XsdType::Double, std::numeric_limits<double>::infinity()),
            QStringLiteral("INF"));
        QVERIFY(std::isnan(decodeValue(XsdType::Double, "NaN")->toDouble()));
        QCOMPARE(decodeValue(XsdType::Double, " -INF ")->toDouble(),
            -std::numeric_limits<double>::infinity());
        // A comma decimal separator is refused, so decoding does not follow the locale.
        QCOMPARE(decodeValue(XsdType::Double, "1,5"), std::nullopt);
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("string");
        QTest::addColumn<QString>("detail");
        // A fault written by writeFault is read back with its code and string, and its fourth
        // field comes back as the detail.
        QTest::newRow("written here")
            << writeFault({ "soap:Client", "Parâmetro inválido", "", "id" }) << "soap:Client"
            << "Parâmetro inválido"
            << "id";
        // Entity-escaped fault text is decoded, and the texts of the detail's child elements are
        // concatenated, giving "xy".
        QTest::newRow("server framework style")
            << envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                        "<faultstring>Server was unable to process request. ---&gt; boom"
                        "</faultstring><detail><e>x</e><f>y</f></detail></soap:Fault>")
            << "soap:Server"
            << "Server was unable to process request. ---> boom"
            << "xy";
    }
    void faults()
    {
        QFETCH(QByteArray, envelope);
        QFETCH(QString, code);
        QFETCH(QString, string);
        QFETCH(QString, detail);
        // A fault is reported as Fault even though it does not answer the expected operation.
        const SoapResponse r = readResponse(envelope, kNs, "getAutoriz", XsdType::Base64Binary);
        QCOMPARE(r.kind, SoapResponse::Fault);
        QCOMPARE(r.fault.code, code);
        QCOMPARE(r.fault.string, string);
        QCOMPARE(r.fault.detail, detail);
    }

    void invalidResponses_data()
    {
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<XsdType>("type");
        const QByteArray ok = "<execSQL2Response xmlns=\"http://tempuri.org/\">"
                              "<execSQL2Result>true</execSQL2Result></execSQL2Response>";
        QTest::newRow("empty") << QByteArray() << XsdType::Boolean;
        QTest::newRow("html error page")
            << QByteArray("<html><body>502 Bad Gateway</body></html>") << XsdType::Boolean;
        QTest::newRow("truncated") << envelope(ok).left(120) << XsdType::Boolean;
        // A SOAP 1.2 envelope namespace is refused even with a valid body.
        QTest::newRow("SOAP 1.2") << QByteArray(
            "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\">"
            "<e:Body>"
            + ok + "</e:Body></e:Envelope>")
                                  << XsdType::Boolean;
        QTest::newRow("no body") << QByteArray(
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "</soap:Envelope>") << XsdType::Boolean;
        QTest::newRow("empty body") << envelope("") << XsdType::Boolean;
        // The body's response element must be named for the requested operation and lie in the
        // expected namespace.
        QTest::newRow("other operation")
            << envelope("<execSQLResponse xmlns=\"http://tempuri.org/\"><execSQLResult>true"
                        "</execSQLResult></execSQLResponse>")
            << XsdType::Boolean;
        QTest::newRow("other namespace")
            << envelope("<execSQL2Response xmlns=\"http://example.org/\"><execSQL2Result>true"
                        "</execSQL2Result></execSQL2Response>")
            << XsdType::Boolean;
        // A Boolean result element is required, so its absence makes the reply invalid.
        QTest::newRow("missing boolean result")
            << envelope("<execSQL2Response xmlns=\"http://tempuri.org/\"/>") << XsdType::Boolean;
        QTest::newRow("not a boolean")
            << envelope("<execSQL2Response xmlns=\"http://tempuri.org/\"><execSQL2Result>yes"
                        "</execSQL2Result></execSQL2Response>")
            << XsdType::Boolean;
        QTest::newRow("bad base64")
            << envelope("<execSQL2Response xmlns=\"http://tempuri.org/\"><execSQL2Result>eN*B"
                        "</execSQL2Result></execSQL2Response>")
            << XsdType::Base64Binary;
        QTest::newRow("two body elements") << envelope(ok + ok) << XsdType::Boolean;
        // mid(38) drops the envelope's own 38-character XML declaration so the DTD-bearing
        // declaration comes first; a DTD makes any reply invalid.
        QTest::newRow("DTD") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a 'b'>]>")
                + envelope(ok).mid(38)
                             << XsdType::Boolean;
    }
    void invalidResponses()
    {
        QFETCH(QByteArray, envelope);
        QFETCH(XsdType, type);
        const SoapResponse r = readResponse(envelope, kNs, "execSQL2", type);
        QCOMPARE(r.kind, SoapResponse::Invalid);
        QVERIFY(!r.error.isEmpty());
        // An Invalid response carries no value as well as an error.
        QVERIFY(r.value.isNull());
        // The well-formed one of the table's family is read, so the refusals are not blanket.
        QVERIFY(readResponse(::envelope("<execSQL2Response xmlns=\"http://tempuri.org/\">"
                                        "<execSQL2Result>true</execSQL2Result></execSQL2Response>"),
            kNs, "execSQL2", XsdType::Boolean)
                    .ok());
    }

    void invalidRequests()
    {
        QString error;
        QVERIFY(!readRequest("not xml", &error));
        // A part in a namespace other than its operation's is refused, as are a part holding child
        // elements and two operation elements in one body.
        QVERIFY(
            !readRequest(envelope("<op xmlns=\"urn:a\"><p xmlns=\"urn:b\">1</p></op>"), &error));
        QVERIFY(!readRequest(envelope("<op xmlns=\"urn:a\"><p><nested/></p></op>"), &error));
        QVERIFY(!readRequest(envelope("<op xmlns=\"urn:a\"/><op xmlns=\"urn:a\"/>"), &error));
        // Headers are skipped, unqualified parts accepted.
        const auto req = readRequest(
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "<soap:Header><h>1</h></soap:Header><soap:Body><op xmlns=\"urn:a\">"
            "<a:p xmlns:a=\"urn:a\">1</a:p><q xmlns=\"\" xmlns:i=\"http://www.w3.org/2001/"
            "XMLSchema-instance\" i:nil=\"true\"/></op></soap:Body></soap:Envelope>",
            &error);
        QVERIFY2(req.has_value(), qPrintable(error));
        QCOMPARE(req->parts.size(), 2);
        QCOMPARE(req->parts.at(0).text, QStringLiteral("1"));
        // xsi:nil is recognised even under the prefix i, and is recorded as the part's nil flag.
        QVERIFY(req->parts.at(1).nil);
    }

    void catalogue()
    {
        QStringList names;
        for (const auto &s : ServiceCatalog::services())
            names << s.name;
        // Services are listed in this fixed order.
        QCOMPARE(names, (QStringList { "servico", "kv1", "kv1_F", "kv2", "kv3", "kv3_F" }));
        // The endpoint is the base URL followed by the service name and ".asmx".
        QCOMPARE(ServiceCatalog::endpoint("http://h/ws/", "kv1_F"),
            QStringLiteral("http://h/ws/kv1_F.asmx"));

        int count = 0;
        for (const auto &s : ServiceCatalog::services()) {
            // Lookups by name return the address of the entry inside services(), so they yield the
            // same objects.
            QCOMPARE(ServiceCatalog::service(s.name), &s);
            for (const auto &o : s.operations) {
                ++count;
                const QString where = s.name + "." + o.name;
                QCOMPARE(o.service, s.name);
                QCOMPARE(ServiceCatalog::operation(s.name, o.name), &o);
                // An operation packs exactly when its result or any of its parameters is base64.
                bool hasBytes = o.result == XsdType::Base64Binary;
                for (const auto &p : o.params)
                    hasBytes = hasBytes || p.type == XsdType::Base64Binary;
                QVERIFY2(o.packs() == hasBytes, qPrintable(where));
                // The identity is the first parameter, carried in the type its form says.
                switch (o.identity) {
                case IdentityForm::None:
                    break;
                case IdentityForm::WebIdPacked:
                case IdentityForm::HashPacked:
                case IdentityForm::HashExternal:
                    QVERIFY2(o.params.value(0).type == XsdType::Base64Binary, qPrintable(where));
                    QVERIFY2(o.params.value(0).name.startsWith("id"), qPrintable(where));
                    break;
                case IdentityForm::HashText:
                case IdentityForm::WebIdText:
                    QVERIFY2(o.params.value(0).type == XsdType::String, qPrintable(where));
                    QVERIFY2(o.params.value(0).name.startsWith("id"), qPrintable(where));
                    break;
                }
                // Any operation whose first parameter is not named "id..." must declare no
                // identity.
                QVERIFY2(o.params.isEmpty() || o.params.at(0).name.startsWith("id")
                        || o.identity == IdentityForm::None,
                    qPrintable(where));
            }
        }
        // A total of 50 operations across the six services.
        QCOMPARE(count, 2 + 4 + 4 + 16 + 22 + 2);

        const auto *sql = ServiceCatalog::operation("kv3", "getDSXML2");
        QVERIFY(sql);
        // getDSXML2 takes three parameters, the third a Boolean named dotNet.
        QCOMPARE(sql->params.size(), 3);
        QCOMPARE(sql->params.at(2).name, QStringLiteral("dotNet"));
        QCOMPARE(sql->params.at(2).type, XsdType::Boolean);
        QCOMPARE(sql->identity, IdentityForm::WebIdPacked);
        QCOMPARE(ServiceCatalog::operation("kv2", "getCodCPTFol")->packing, Packing::External);
        QCOMPARE(ServiceCatalog::operation("kv3", "getUserOk")->identity, IdentityForm::HashText);
        QCOMPARE(ServiceCatalog::operation("servico", "getUltMatr")->result, XsdType::Int);
        QCOMPARE(ServiceCatalog::operation("servico", "dispFechDiar")->result, XsdType::None);
        QCOMPARE(ServiceCatalog::operation("kv3_F", "getIndicDiret")->identity, IdentityForm::None);
        QVERIFY(ServiceCatalog::operation("kv1_F", "getAutoriz")->used);
        // An unknown name returns null, while a listed operation may still be marked as not used.
        QVERIFY(!ServiceCatalog::operation("kv3", "getTtDebFc"));
        QVERIFY(!ServiceCatalog::operation("kv2", "getTtDebFc")->used);
    }
};

QTEST_GUILESS_MAIN(TstSoapCodec)
#include "tst_soapcodec.moc"
