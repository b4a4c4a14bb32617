/*
 * Builds canned SOAP answers as byte strings by plain concatenation: helpers fill in the children
 * of a firmware preview or a ReleaseDetails record, previewAnswer and appAnswer wrap children in a
 * named wrapper around a response element, and soap12 puts any such body into a SOAP 1.2 envelope
 * inside an HTTP 200 reply made by ServiceDouble::http. Nothing is escaped, so callers must pass
 * well-formed XML fragments.
 */
#include "CannedAnswers.h"

#include "ServiceDouble.h"

namespace {

// Cuts a wrapper at its first space, so "ns:Reply a=\"b\"" gives "ns:Reply" for the closing tag;
// with no space the whole text is the name.
QByteArray nameOf(const QByteArray &element)
{
    const int space = element.indexOf(' ');
    return space < 0 ? element : element.left(space);
}

// Every other child has a fixed value, and the children always come in this one order.
QByteArray releaseChildren(const QByteArray &available, const QByteArray &fileName,
                           const QByteArray &url, int versionIndex)
{
    return "<available>" + available + "</available><fileName>" + fileName +
           "</fileName><fileSize>1048576</fileSize><fileType>dmg</fileType>"
           "<fileMd5Hash>0123456789abcdef0123456789abcdef</fileMd5Hash>"
           "<description>Release</description><versionString>3.1.0.0</versionString>"
           "<versionIndex>" +
           QByteArray::number(versionIndex) + "</versionIndex><url>" + url +
           "</url>"
           "<uploadTimestamp>1700000000</uploadTimestamp><changeLog>More</changeLog>";
}

} // namespace

const QByteArray previewChildren =
    "<description xsi:type=\"xsd:string\">Dock firmware</description>"
    "<filename xsi:type=\"xsd:string\">fw_f_10_0003.bin</filename>"
    "<date xsi:type=\"xsd:int\">20240101</date>"
    "<size xsi:type=\"xsd:int\">524288</size>"
    "<changeLog xsi:type=\"xsd:string\">Fixes</changeLog>";

const QByteArray manual = "<currentUserManual>"
                          "<available>true</available><fileName>manual.pdf</fileName>"
                          "</currentUserManual>";

QByteArray previewAnswer(const QByteArray &children, const QByteArray &wrapper,
                         const QByteArray &responseAttributes)
{
    // The closing tag takes only the bare name, because attributes cannot appear in a closing tag.
    return "<" + wrapper + "><response" + responseAttributes + ">" + children + "</response></" +
           nameOf(wrapper) + ">";
}

QByteArray release(const QByteArray &available, const QByteArray &fileName, const QByteArray &url,
                   const QByteArray &more)
{
    // Index 14 is above the 12 that appAnswer puts in its response.
    return releaseChildren(available, fileName, url, 14) + more;
}

QByteArray releaseAt(int versionIndex, const QByteArray &url)
{
    return releaseChildren("true", "Lumaris-3.1.0.0.dmg", url, versionIndex);
}

QByteArray appAnswer(const QByteArray &currentApp, const QByteArray &more,
                     const QByteArray &wrapper, const QByteArray &appAttributes)
{
    return "<" + wrapper + "><response><versionIndex>12</versionIndex><currentApp" + appAttributes +
           ">" + currentApp + "</currentApp>" + more + "</response></" + nameOf(wrapper) + ">";
}

QByteArray soap12(const QByteArray &bodyContent)
{
    return ServiceDouble::http(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
        " xmlns:ns=\"urn:Firmware\"><SOAP-ENV:Body>" +
            bodyContent + "</SOAP-ENV:Body></SOAP-ENV:Envelope>",
        200, "OK", "application/soap+xml; charset=utf-8");
}
