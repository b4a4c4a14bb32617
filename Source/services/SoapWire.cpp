#include "SoapWire.h"

#include "ServiceTransferLimit.h"
#include "envH.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<LmxSoapContextHook> contextHook{nullptr};
} // namespace

int lmxSoapOutString(struct soap *soap, const char *tag, int id, const std::string &text,
                     const char *type)
{
    if (soap_element_begin_out(soap, tag, id, type)) return soap->error;
    const char *run = text.data();
    const char *const end = run + text.size();
    for (const char *p = run; p != end; ++p) {
        const char *ref = nullptr;
        switch (*p) {
        case '&': ref = "&amp;"; break;
        case '<': ref = "&lt;"; break;
        case '>': ref = "&gt;"; break;
        case '\r': ref = "&#xD;"; break;
        case '\n': ref = "&#xA;"; break;
        default: continue;
        }
        if (soap_send_raw(soap, run, static_cast<size_t>(p - run)) || soap_send(soap, ref))
            return soap->error;
        run = p + 1;
    }
    if (soap_send_raw(soap, run, static_cast<size_t>(end - run))) return soap->error;
    return soap_element_end_out(soap, tag);
}

int lmxSoapRecvFault(struct soap *soap)
{
    const int code = soap->error;
    const bool nothing = code == SOAP_NO_TAG;
    const bool other = code == SOAP_TAG_MISMATCH && soap->level == 2 &&
                       soap_match_tag(soap, soap->tag, "SOAP-ENV:Fault") != SOAP_OK;
    if (!nothing && !other) {
        soap_recv_fault(soap, 0);
        return lmxSoapFaultCode(soap);
    }
    soap_set_fault(soap);
    soap_closesock(soap);
    return soap->error = code;
}

int lmxSoapCheckFault(struct soap *soap)
{
    if (soap_recv_fault(soap, 1) == SOAP_OK) return SOAP_OK;
    return lmxSoapFaultCode(soap);
}

int lmxSoapFaultCode(struct soap *soap)
{
    if (soap->error != SOAP_FAULT || !soap->fault) return soap->error;
    const char *const *faultcode = soap_faultcode(soap);
    if (!faultcode || !*faultcode) return soap->error;
    static const struct {
        const char *name;
        int code;
    } envelopeCodes[] = {
        {"SOAP-ENV:Server", SOAP_SVR_FAULT},
        {"SOAP-ENV:Receiver", SOAP_SVR_FAULT},
        {"SOAP-ENV:Client", SOAP_CLI_FAULT},
        {"SOAP-ENV:Sender", SOAP_CLI_FAULT},
        {"SOAP-ENV:MustUnderstand", SOAP_MUSTUNDERSTAND},
        {"SOAP-ENV:VersionMismatch", SOAP_VERSIONMISMATCH},
    };
    for (const auto &known : envelopeCodes)
        if (std::strcmp(*faultcode, known.name) == 0) return soap->error = known.code;
    return soap->error;
}

int lmxSoapRecvFailed(struct soap *soap)
{
    const int code = soap->error;
    const size_t filled = strnlen(soap->msgbuf, sizeof soap->msgbuf);
    if (code >= 100 && code < 600 && filled > 5 && std::memcmp(soap->msgbuf, "HTTP/", 5) == 0) {
        size_t length = 0;
        while (length < filled && soap->msgbuf[length] != '\r' && soap->msgbuf[length] != '\n')
            ++length;
        char *line = static_cast<char *>(soap_malloc(soap, length + 1));
        if (line) {
            std::memcpy(line, soap->msgbuf, length);
            line[length] = '\0';
            *soap_faultstring(soap) = line;
        }
    }
    return soap_closesock(soap);
}

void lmxSoapPrepareCall(struct soap *soap)
{
    constexpr int timeoutSeconds = 10;
    soap_set_mode(soap, SOAP_C_UTFSTRING);
    soap->connect_timeout = timeoutSeconds;
    soap->send_timeout = timeoutSeconds;
    soap->recv_timeout = timeoutSeconds;
    soap->transfer_timeout = ServiceTransferLimit::seconds();
    soap->recv_maxlength = lmxSoapMaxAnswerBytes;
    if (const LmxSoapContextHook hook = contextHook.load()) hook(soap);
}

void lmxSoapSetContextHook(LmxSoapContextHook hook)
{
    contextHook.store(hook);
}
