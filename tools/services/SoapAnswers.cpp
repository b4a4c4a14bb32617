/*
 * Reads what a SOAP request asks for and builds the response envelopes for firmware previews,
 * application updates and faults. All three builders go through envelope(), which declares the
 * prefixes their bodies use, ns for firmware and ns1 for application updates. Every text value
 * passes through text(), which fills in the origin and escapes. read() looks only at start
 * elements: the first one named Body, then the first element inside it as the operation, then the
 * first productId after that.
 */
#include "SoapAnswers.h"

#include <QXmlStreamReader>

namespace SoapAnswers {

namespace {

// bodyAttributes is put straight after the element name, so a non-empty value must begin with a
// space.
QByteArray envelope(const QByteArray &bodyAttributes, const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope"
           " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
           " xmlns:ns=\"urn:Firmware\" xmlns:ns1=\"urn:AppUpdate\">"
           "<SOAP-ENV:Body" +
           bodyAttributes + ">" + content + "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
}

QByteArray text(const QString &value, const QString &origin)
{
    QString filled = value;
    filled.replace(QLatin1String("$(origin)"), origin);
    return filled.toHtmlEscaped().toUtf8();
}

// <name xsi:type="type">value</name>, the type left out for an empty type.
QByteArray child(const char *name, const QByteArray &value, const char *type = nullptr)
{
    const QByteArray typed = type ? QByteArray(" xsi:type=\"") + type + "\"" : QByteArray();
    return QByteArray("<") + name + typed + ">" + value + "</" + name + ">";
}

QByteArray release(const char *name, const StandInAnswers::Release &release, const QString &origin)
{
    QByteArray children;
    // Fields go out in releaseFields() order and all eleven are always written; a field the answer
    // file left out gives an empty string, "false" or 0.
    for (const StandInAnswers::Field &field : StandInAnswers::releaseFields()) {
        const QString value = release.fields.value(QString::fromLatin1(field.name));
        switch (field.kind) {
        case StandInAnswers::Kind::Boolean:
            // Only "true" and "1" give true; anything else, the empty string included, gives
            // false.
            children += child(field.name,
                              value == QLatin1String("true") || value == "1" ? "true" : "false");
            break;
        case StandInAnswers::Kind::Int:
            // toInt gives 0 for empty or non-numeric text.
            children += child(field.name, QByteArray::number(value.toInt()));
            break;
        case StandInAnswers::Kind::String: children += child(field.name, text(value, origin));
        }
    }
    return child(name, children);
}

} // namespace

Request read(const QByteArray &body)
{
    Request request;
    QXmlStreamReader xml(body);
    bool inBody = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (!inBody) {
            // Only the local name is compared, so any prefix on Body matches; elements before it,
            // a Header and its children among them, are passed over.
            inBody = xml.name() == QLatin1String("Body");
        } else if (request.operation.isEmpty()) {
            request.operation = xml.name().toString();
        } else if (xml.name() == QLatin1String("productId")) {
            bool ok = false;
            const int id = xml.readElementText().trimmed().toInt(&ok);
            if (ok) request.productId = id;
            break;
        }
    }
    return request;
}

QByteArray preview(const StandInAnswers::Preview &preview, const QString &origin)
{
    const QByteArray record =
        child("description", text(preview.description, origin), "xsd:string") +
        child("filename", text(preview.filename, origin), "xsd:string") +
        child("date", QByteArray::number(preview.date), "xsd:int") +
        child("size", QByteArray::number(preview.size), "xsd:int") +
        child("changeLog", text(preview.changeLog, origin), "xsd:string");
    // Only the preview answer declares an encoding style and gives its fields xsi types; the
    // app-update record goes out untyped.
    return envelope(" SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                    "<ns:GetCurrentFirmwarePreviewResponse>" +
                        child("response", record, "GetCurrentFirmwarePreviewResponse") +
                        "</ns:GetCurrentFirmwarePreviewResponse>");
}

QByteArray appUpdate(const StandInAnswers::AppUpdate &update, const QString &origin)
{
    const QByteArray record = child("versionIndex", QByteArray::number(update.versionIndex)) +
                              release("currentApp", update.currentApp, origin) +
                              release("currentUserManual", update.currentUserManual, origin);
    return envelope({}, "<ns1:GetAppUpdateInfoResponse>" + child("response", record) +
                            "</ns1:GetAppUpdateInfoResponse>");
}

QByteArray fault(const StandInAnswers::Fault &fault, const QString &origin)
{
    // The fault code and string pass through text() as well, so they are escaped and may hold
    // "$(origin)".
    return envelope({}, "<SOAP-ENV:Fault>" + child("faultcode", text(fault.code, origin)) +
                            child("faultstring", text(fault.text, origin)) + "</SOAP-ENV:Fault>");
}

} // namespace SoapAnswers
