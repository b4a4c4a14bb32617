#include "SoapErrorText.h"

namespace {
constexpr int faultOfTheService = 12; // SOAP_FAULT: a faultcode of the service's own
constexpr int noConnection = 28;      // SOAP_TCP_ERROR
} // namespace

QString soapErrorText(const char *context, int code, const char *faultString, AnswerCut cut)
{
    if (cut == AnswerCut::TimedOut)
        return QStringLiteral("%1: Tovra's servers did not answer in time. Please try again later.")
            .arg(QString::fromUtf8(context));
    if (cut == AnswerCut::Closed)
        return QStringLiteral("%1: The connection to Tovra's servers closed before the whole "
                              "answer arrived. Please try again later.")
            .arg(QString::fromUtf8(context));
    // An empty fault text counts as none: a service fault of its own would otherwise reach the
    // user as a blank message.
    const bool hasText = faultString && *faultString;
    if (hasText && code == faultOfTheService) return QString::fromUtf8(faultString);
    if (hasText && code == noConnection)
        return QStringLiteral(
            "Could not reach Tovra servers. Make sure you are connected to the internet.");
    // One arg() call for all fields, so that a % sign in the fault string stays as it came.
    if (!hasText)
        return QStringLiteral("%1: SOAP error #%2")
            .arg(QString::fromUtf8(context), QString::number(code));
    return QStringLiteral("%1: %2 (%3)")
        .arg(QString::fromUtf8(context), QString::fromUtf8(faultString), QString::number(code));
}
