// The HTTP request reader of the services' stand-in and the tests' double: the input after its
// first byte arrives in pieces of 1 to 64 bytes (the first byte picks the size), as a connection
// would deliver it; every request taken must be exactly the bytes it was read from.
#include "HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const size_t piece = size_t(data[0] % 64) + 1;
    const char *input = reinterpret_cast<const char *>(data + 1);
    const size_t length = size - 1;

    QByteArray buffer;
    QByteArray taken;
    for (size_t at = 0; at < length; at += piece) {
        buffer.append(input + at, int(length - at < piece ? length - at : piece));
        for (;;) {
            const QByteArray before = buffer;
            HttpRequest request;
            const HttpRequest::Status status = HttpRequest::take(buffer, request, 4096);
            if (status == HttpRequest::Invalid) return 0;
            if (status == HttpRequest::Incomplete) {
                if (buffer != before) std::abort();
                break;
            }
            if (!before.startsWith(request.raw) || buffer != before.mid(request.raw.size()) ||
                !request.raw.endsWith(request.body) || !request.path.startsWith('/') ||
                request.raw.size() > 4096)
                std::abort();
            taken += request.raw;
        }
    }
    if (taken + buffer != QByteArray(input, int(length))) std::abort();
    return 0;
}
