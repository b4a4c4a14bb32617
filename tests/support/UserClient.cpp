/*
 * Opens a user-client connection to the driver behind a block-storage device named by its BSD
 * name, and calls the driver's methods with a 512-byte buffer. Driver gives the parent entry of
 * the match, which Open releases after opening.
 */
#include "UserClient.h"

#include <vector>

namespace userclient {

host::Entry Driver(const std::string &bsd)
{
    std::vector<host::Entry> entries;
    host::Result result = -1;
    host::Entry found = 0;
    // Zero means not found, both when matching fails and when no name matches.
    if (!host::MatchBlockStorageServices(&entries, &result) || result != host::kSuccess) return 0;
    // Every entry is released, including those after the match; only the first match counts.
    for (host::Entry entry : entries) {
        std::string name;
        host::Entry parent = 0;
        if (!found && host::SearchText(entry, "BSD Name", host::Search::SelfAndChildren, &name) &&
            name == bsd && host::GetParentEntry(entry, &parent) == host::kSuccess)
            found = parent;
        host::ReleaseEntry(entry);
    }
    return found;
}

host::Connection Open(const std::string &bsd)
{
    host::Entry driver = Driver(bsd);
    host::Connection connection = 0;
    if (!driver || host::OpenUserClient(driver, 0, &connection) != host::kSuccess) connection = 0;
    if (driver) host::ReleaseEntry(driver);
    return connection;
}

QByteArray Struct(host::Connection connection, uint32_t selector)
{
    QByteArray buffer(512, '\0');
    // size goes in as 512, and the buffer is cut to whatever value it holds after the call.
    size_t size = static_cast<size_t>(buffer.size());
    if (host::CallStructMethod(connection, selector, buffer.data(), &size) != host::kSuccess)
        return QByteArray();
    return buffer.left(static_cast<int>(size));
}

QByteArray UwbRecord(host::Connection connection, uint32_t selector, host::Result *result)
{
    QByteArray buffer(512, '\0');
    // The buffer's address and length go in as two scalar inputs. On success the whole 512-byte
    // buffer is returned.
    const uint64_t input[2] = {reinterpret_cast<uintptr_t>(buffer.data()), 512};
    uint64_t output = 0;
    uint32_t outputCount = 1;
    host::Result r = host::CallScalarMethod(connection, selector, input, 2, &output, &outputCount);
    if (result) *result = r;
    return r == host::kSuccess ? buffer : QByteArray();
}

} // namespace userclient
