// The update services' answers: the input after its first byte is the HTTP answer to one call of
// the clients, read by the clients themselves, whose sockets are replaced by the input. The first
// byte picks the call (bits 0-1) and how many bytes each receive gets at most (bits 2-3), so
// that tokens also fall across the runtime's buffer refills.
#include "AppUpdateSoap.h"
#include "FirmwareSoap.h"
#include "SoapWire.h"

#include <stdsoap2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Answer {
    const uint8_t *data = nullptr;
    size_t left = 0;
    size_t chunk = 0;
};
Answer answer;

// Never a real descriptor: nothing but the callbacks below ever sees it.
constexpr SOAP_SOCKET noSocket = 0x3fffffff;

SOAP_SOCKET openNothing(struct soap *, const char *, const char *, int)
{
    return noSocket;
}

int swallowRequest(struct soap *, const char *, size_t)
{
    return SOAP_OK;
}

size_t readAnswer(struct soap *, char *buffer, size_t length)
{
    const size_t n = std::min({length, answer.left, answer.chunk});
    std::memcpy(buffer, answer.data, n);
    answer.data += n;
    answer.left -= n;
    return n;
}

int closeNothing(struct soap *)
{
    return SOAP_OK;
}

int closeSocketNothing(struct soap *, SOAP_SOCKET)
{
    return SOAP_OK;
}

int shutdownNothing(struct soap *, SOAP_SOCKET, int)
{
    return SOAP_OK;
}

void answerFromInput(struct soap *soap)
{
    soap->fopen = openNothing;
    soap->fsend = swallowRequest;
    soap->frecv = readAnswer;
    soap->fclose = closeNothing;
    soap->fclosesocket = closeSocketNothing;
    soap->fshutdownsocket = shutdownNothing;
}

class Firmware : public FirmwareSoap {
public:
    void preview()
    {
        getCurrentFirmwarePreview(QStringLiteral("T8"), 31, 5, QStringLiteral("1.0"));
    }
    void full() { getCurrentFirmware(QStringLiteral("T8"), 31, 5, QStringLiteral("1.0")); }
};

} // namespace

// When it enters an element's id, libgsoap++ may copy soap->id onto itself with strncpy, which
// AddressSanitizer reports as overlapping ranges; copying a text onto itself leaves it as it
// was, and the runtime is not ours to build. Only that function's string calls are let pass.
extern "C" const char *__asan_default_suppressions()
{
    return "interceptor_via_fun:soap_id_enter\n";
}

// The runtime sizes the body of an HTTP error answer by its Content-Length before reading it,
// however large or negative the number; in the program an allocation that cannot be made gives
// NULL, which the runtime reports as a failed call, and reading stays within the answer bound.
// AddressSanitizer would stop at such a size instead: let it give NULL too. (fuzz/run-target
// also lifts libFuzzer's limit on single allocations for this target; its limit on memory in
// use stays.)
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    static const bool hooked = (lmxSoapSetContextHook(answerFromInput), true);
    (void)hooked;
    static const size_t chunks[] = {SIZE_MAX, 1, 7, 300};
    answer = Answer{data + 1, size - 1, chunks[(data[0] >> 2) & 3]};
    switch (data[0] & 3) {
    case 1: AppUpdateSoap().checkForUpdates(); break;
    case 2:
        Firmware().full(); // wired, though the program never starts it
        break;
    default: Firmware().preview(); break;
    }
    return 0;
}
