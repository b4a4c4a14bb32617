/*
 * Answers registry queries from the rig's device list, with no objects behind the handles. An
 * entry packs the low 24 bits of the generation into bits 32 to 55, the device index plus one into
 * bits 8 to 31, and the role into the low byte. Decode rejects entries from another generation,
 * with an index out of range, or with a role outside 1 to 4, so every query on such an entry
 * fails. Match hands out one services entry per device, Parent and Walk move along the chain with
 * Step, and outstanding_ counts entries handed out and not yet released.
 */
#include "RigRegistry.h"

#include <cstring>

namespace rig {

namespace {

const char *kServicesClass = "IOBlockStorageServices";
const char *kOtherDriverClass = "GenericStorageDriver";
const char *kInterfaceClass = "DeviceInterface";
const char *kMediaClass = "Media";

} // namespace

host::Entry RigRegistry::Make(int device, Role role) const
{
    // For example, generation 7, device 0 and role Services give (7 << 32) | (1 << 8) | 1, which
    // is 0x700000101.
    return (uint64_t(generation_ & 0xFFFFFF) << 32) | (uint64_t(device + 1) << 8) |
           static_cast<uint64_t>(role);
}

bool RigRegistry::Decode(host::Entry entry, int *device, Role *role) const
{
    const uint32_t generation = static_cast<uint32_t>(entry >> 32);
    // Storing the index plus one means a middle field of zero decodes to -1 and is rejected.
    const int index = static_cast<int>((entry >> 8) & 0xFFFFFF) - 1;
    const unsigned kind = static_cast<unsigned>(entry & 0xFF);
    // The whole upper 32 bits must equal the masked generation, so any set bit above bit 55 also
    // rejects the entry.
    if (generation != (generation_ & 0xFFFFFF) || index < 0 ||
        index >= static_cast<int>(model_.devices.size()) || kind < 1 || kind > 4)
        return false;
    *device = index;
    *role = static_cast<Role>(kind);
    return true;
}

int RigRegistry::DeviceOf(host::Entry entry, Role role) const
{
    int device;
    Role actual;
    return Decode(entry, &device, &actual) && actual == role ? device : -1;
}

bool RigRegistry::Match(std::vector<host::Entry> *entries, host::Result *result)
{
    // A matching failure makes the call itself fail. A search failure instead succeeds with a
    // general error result and leaves entries as they were.
    if (model_.registryFail == RegistryFail::Matching) return false;
    if (model_.registryFail == RegistryFail::Search) {
        *result = host::kErrorGeneral;
        return true;
    }
    entries->clear();
    for (size_t i = 0; i < model_.devices.size(); ++i)
        entries->push_back(Make(static_cast<int>(i), Role::Services));
    // Every services entry returned counts as outstanding until Release is called on it.
    outstanding_ += static_cast<int>(entries->size());
    *result = host::kSuccess;
    return true;
}

RigRegistry::Role RigRegistry::Step(Role role, host::Search direction)
{
    // Toward parents the chain runs Media, Services, Driver, Interface; the other direction walks
    // it back.
    if (direction == host::Search::SelfAndParents) {
        switch (role) {
        case Role::Media: return Role::Services;
        case Role::Services: return Role::Driver;
        case Role::Driver: return Role::Interface;
        default: return Role::None;
        }
    }
    switch (role) {
    case Role::Interface: return Role::Driver;
    case Role::Driver: return Role::Services;
    case Role::Services: return Role::Media;
    default: return Role::None;
    }
}

host::Result RigRegistry::Parent(host::Entry entry, host::Entry *parent)
{
    int device;
    Role role;
    if (!Decode(entry, &device, &role)) return host::kErrorNotFound;
    // Only the step up from services fails, so media still reaches services, but nothing climbs
    // past services to the driver.
    if (role == Role::Services && model_.devices[device].parentFails) return host::kErrorNotFound;
    Role up = Step(role, host::Search::SelfAndParents);
    if (up == Role::None) return host::kErrorNotFound;
    *parent = Make(device, up);
    ++outstanding_;
    return host::kSuccess;
}

bool RigRegistry::ConformsTo(host::Entry object, const char *className) const
{
    int device;
    Role role;
    if (!className || !Decode(object, &device, &role)) return false;
    const char *actual = kMediaClass;
    switch (role) {
    case Role::Services: actual = kServicesClass; break;
    case Role::Interface: actual = kInterfaceClass; break;
    case Role::Driver:
        // Only dock and uwb drivers report the host's driver class, so only those devices match
        // it. The comparison is exact, with no class hierarchy.
        actual =
            model_.devices[device].kind == Kind::Other ? kOtherDriverClass : host::kDriverClass;
        break;
    default: break;
    }
    return std::strcmp(actual, className) == 0;
}

void RigRegistry::Release(host::Entry entry)
{
    int device;
    Role role;
    // Entries that do not decode, such as those from an earlier rig, leave the count alone.
    if (Decode(entry, &device, &role)) --outstanding_;
}

template <typename Visit>
bool RigRegistry::Walk(host::Entry object, host::Search direction, Visit visit) const
{
    int device;
    Role role;
    if (!Decode(object, &device, &role)) return false;
    // The starting object is visited first, then each next one in the direction, and the walk
    // stops at the first visit that answers.
    for (; role != Role::None; role = Step(role, direction))
        if (visit(model_.devices[device], role)) return true;
    return false;
}

bool RigRegistry::SearchNumber(host::Entry object, const char *key, host::Search direction,
                               int64_t *value) const
{
    if (!key) return false;
    return Walk(object, direction, [&](const DeviceModel &device, Role role) {
        // Only the interface holds the IDs. From a services entry, searching parents passes the
        // driver to reach it, while searching children ends after the media with false.
        if (role != Role::Interface) return false;
        const std::optional<int64_t> &number = std::strcmp(key, "idVendor") == 0 ? device.idVendor
                                               : std::strcmp(key, "idProduct") == 0
                                                   ? device.idProduct
                                                   : std::nullopt;
        if (number) *value = *number;
        return number.has_value();
    });
}

bool RigRegistry::SearchText(host::Entry object, const char *key, host::Search direction,
                             std::string *value) const
{
    if (!key) return false;
    return Walk(object, direction, [&](const DeviceModel &device, Role role) {
        // Only the media answers, and only for the "BSD Name" key.
        if (role != Role::Media || std::strcmp(key, "BSD Name") != 0) return false;
        *value = device.bsd;
        return true;
    });
}

bool RigRegistry::SearchDictionaryText(host::Entry object, const char *dictionaryKey,
                                       const char *key, host::Search direction,
                                       std::string *value) const
{
    if (!dictionaryKey || !key || std::strcmp(dictionaryKey, "Protocol Characteristics") != 0)
        return false;
    // The nearest object with the dictionary answers, with or without the key.
    bool found = false;
    Walk(object, direction, [&](const DeviceModel &device, Role role) {
        if (role != Role::Interface || !device.interconnect) return false;
        // The first interface with an interconnect ends the walk even when the key is another one,
        // so found stays false for any key but "Physical Interconnect".
        found = std::strcmp(key, "Physical Interconnect") == 0;
        if (found) *value = *device.interconnect;
        return true;
    });
    return found;
}

} // namespace rig
