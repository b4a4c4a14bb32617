#include "SoapWire.h"

#include "ServiceTransferLimit.h"
#include "envH.h"

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

std::atomic<LmxSoapContextHook> contextHook{nullptr};

// A plugin of the runtime, so that its record lives and dies with the context: the socket
// receiver it wraps, and how the first receive that gave nothing ended.
const char answerWatchId[] = "lmx-answer-watch";

struct AnswerWatch {
    size_t (*receive)(struct soap *, char *, size_t);
    AnswerCut end;
};

AnswerWatch *answerWatch(struct soap *soap)
{
    return static_cast<AnswerWatch *>(soap_lookup_plugin(soap, answerWatchId));
}

// The runtime's receiver returns nothing both when the peer has closed the connection and when
// it gave up waiting (a receive time-out or the transfer bound); a look at the socket tells them
// apart: a closed or broken connection has nothing more to give.
size_t watchedReceive(struct soap *soap, char *buffer, size_t length)
{
    AnswerWatch *watch = answerWatch(soap);
    if (!watch) return 0;
    const size_t received = watch->receive(soap, buffer, length);
    if (received == 0 && watch->end == AnswerCut::None && soap_valid_socket(soap->socket)) {
        char next;
        const ssize_t peeked = ::recv(soap->socket, &next, 1, MSG_PEEK | MSG_DONTWAIT);
        const bool open = peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        watch->end = open ? AnswerCut::TimedOut : AnswerCut::Closed;
    }
    return received;
}

void deleteAnswerWatch(struct soap *, struct soap_plugin *plugin)
{
    delete static_cast<AnswerWatch *>(plugin->data);
}

int copyAnswerWatch(struct soap *, struct soap_plugin *copy, struct soap_plugin *original)
{
    copy->data = new (std::nothrow) AnswerWatch(*static_cast<AnswerWatch *>(original->data));
    return copy->data ? SOAP_OK : SOAP_EOM;
}

int createAnswerWatch(struct soap *soap, struct soap_plugin *plugin, void *)
{
    plugin->id = answerWatchId;
    plugin->data = new (std::nothrow) AnswerWatch{soap->frecv, AnswerCut::None};
    if (!plugin->data) return SOAP_EOM;
    plugin->fcopy = copyAnswerWatch;
    plugin->fdelete = deleteAnswerWatch;
    soap->frecv = watchedReceive;
    return SOAP_OK;
}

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
    // The hook first: a transport of its own then reaches the answer through the watch, as the
    // sockets do. Without the watch (out of memory) failures are told by their codes alone.
    if (const LmxSoapContextHook hook = contextHook.load()) hook(soap);
    if (AnswerWatch *watch = answerWatch(soap)) {
        watch->end = AnswerCut::None;
        if (soap->frecv != watchedReceive) {
            watch->receive = soap->frecv;
            soap->frecv = watchedReceive;
        }
    } else {
        soap_register_plugin(soap, createAnswerWatch);
    }
}

AnswerCut lmxSoapAnswerCut(struct soap *soap)
{
    const AnswerWatch *watch = answerWatch(soap);
    const AnswerCut seen = watch ? watch->end : AnswerCut::None;
    const int code = soap->error;
    if (code == SOAP_EOF) return seen;
    // A success status as the failure: its envelope never came whole, be it empty.
    if (code >= 200 && code < 300) return seen == AnswerCut::TimedOut ? seen : AnswerCut::Closed;
    return AnswerCut::None;
}

void lmxSoapSetContextHook(LmxSoapContextHook hook)
{
    contextHook.store(hook);
}
