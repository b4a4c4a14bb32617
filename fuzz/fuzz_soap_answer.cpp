// The update services' answers: the input after its first byte is the HTTP answer to one call of
// the clients, read by the clients themselves, whose sockets are replaced by the input. The answer
// reaches them through the program's own receive path (the answer watch of SoapWire.cpp wraps the
// input's receiver as it wraps the socket's), and every field they decode from it is read. The
// first byte picks the call (bits 0-1), how many bytes each receive gets at most (bits 2-3), so
// that tokens also fall across the runtime's buffer refills, whether the connection is still open
// once the answer has run out (bit 4: a silent service) or closed (a cut answer), and whether the
// context is copied when the connection ends (bit 5).
#include "AppUpdateSoap.h"
#include "FirmwareSoap.h"
#include "SoapWire.h"

#include <stdsoap2.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct Answer {
    const uint8_t *data = nullptr;
    size_t left = 0;
    size_t chunk = 0;
    bool stillOpen = false;
    bool copied = false; // the context is copied at its end (slow: it holds its buffers)
    bool ranOut = false; // a receive got nothing
};
Answer answer;

// The call's "socket": one end of a socket pair whose other end is open (nothing comes) or closed
// (the connection has ended), so that the watch's look at it tells the two apart as it does on a
// real connection. Only the watch's look reaches it; the callbacks below stand for the rest.
SOAP_SOCKET callSocket(bool stillOpen)
{
    static const auto pairEnd = [](bool keepPeer) {
        int ends[2] = {SOAP_INVALID_SOCKET, SOAP_INVALID_SOCKET};
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) __builtin_trap();
        if (!keepPeer) close(ends[1]);
        return ends[0];
    };
    static const SOAP_SOCKET open = pairEnd(true);
    static const SOAP_SOCKET closed = pairEnd(false);
    return stillOpen ? open : closed;
}

SOAP_SOCKET openNothing(struct soap *, const char *, const char *, int)
{
    return callSocket(answer.stillOpen);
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
    if (n == 0) answer.ranOut = true;
    return n;
}

// Each time the runtime ends the connection, two things the watch promises: a call that failed at
// the end of the data that came (not at the end its header announced) is told as a silent
// service or a closed connection by how the connection stands, and a copy of the context (the
// runtime copies plugins through the watch's own copy), when the input asks for one, tells the
// same.
int closeAnswer(struct soap *soap)
{
    static bool checking = false; // the copy's own end comes back here
    if (checking) return SOAP_OK;
    checking = true;
    const AnswerCut cut = lmxSoapAnswerCut(soap);
    if (soap->error == SOAP_EOF && answer.ranOut &&
        cut != (answer.stillOpen ? AnswerCut::TimedOut : AnswerCut::Closed))
        __builtin_trap();
    struct soap *copy = answer.copied ? soap_copy(soap) : nullptr;
    if (copy) {
        copy->error = soap->error; // the copy starts without the call's outcome
        if (lmxSoapAnswerCut(copy) != cut) __builtin_trap();
        soap_free(copy);
    }
    checking = false;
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
    soap->fclose = closeAnswer;
    soap->fclosesocket = closeSocketNothing;
    soap->fshutdownsocket = shutdownNothing;
}

// Reads every character of what the clients hand on, so that the sanitizers see each byte.
volatile size_t readSum = 0;

void readText(const QString &text)
{
    readSum = readSum + qHash(text);
}

void readText(const std::string &text)
{
    readSum = readSum + std::hash<std::string>()(text);
}

void readNumber(long long number)
{
    readSum = readSum + size_t(number);
}

void readRelease(const app::ReleaseDetails &release)
{
    readNumber(release.available);
    readText(release.fileName);
    readNumber(release.fileSize);
    readText(release.fileType);
    readText(release.fileMd5Hash);
    readText(release.description);
    readText(release.versionString);
    readNumber(release.versionIndex);
    readText(release.url);
    readNumber(release.uploadTimestamp);
    readText(release.changeLog);
}

void askFirmwarePreview()
{
    FirmwareSoap client;
    QObject::connect(&client, &FirmwareSoap::error, [](const QString &text) { readText(text); });
    client.getCurrentFirmwarePreview(QStringLiteral("T8"), 31, 5, QStringLiteral("1.0"));
    const FirmwarePreview preview = client.preview();
    readText(preview.description);
    readText(preview.version);
    readNumber(preview.size);
    readNumber(preview.date);
    readText(preview.changeLog);
}

// Wired, though the program never starts it.
void askFirmware()
{
    FirmwareSoap client;
    QObject::connect(&client, &FirmwareSoap::error, [](const QString &text) { readText(text); });
    client.getCurrentFirmware(QStringLiteral("T8"), 31, 5, QStringLiteral("1.0"));
    const FirmwareDetails firmware = client.firmware();
    readText(firmware.description);
    readText(firmware.filename);
    readText(firmware.version);
    readNumber(firmware.date);
    readText(firmware.hash);
    readText(firmware.data);
    readNumber(firmware.size);
    readText(firmware.manufacturer);
    readText(firmware.usbVendorId);
}

void askAppUpdate()
{
    AppUpdateSoap client;
    QObject::connect(&client, &AppUpdateSoap::error, [](const QString &text) { readText(text); });
    client.checkForUpdates();
    const app::AppUpdateInfo info = client.updateInfo();
    readNumber(info.versionIndex);
    readRelease(info.currentApp);
    readRelease(info.currentUserManual);
}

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
    answer = Answer{data + 1, size - 1, chunks[(data[0] >> 2) & 3], (data[0] & 0x10) != 0,
                    (data[0] & 0x20) != 0};
    switch (data[0] & 3) {
    case 1: askAppUpdate(); break;
    case 2: askFirmware(); break;
    default: askFirmwarePreview(); break;
    }
    return 0;
}
