// The device registry of a rig. Each device is a chain of four objects:
//   interface  (idVendor, idProduct, "Protocol Characteristics")
//     driver   (the maker's driver class for docks and write-blockers)
//       block-storage services  (what the registry search returns)
//         media  ("BSD Name")
// Handles carry the rig's load number, so handles of an earlier rig are
// no entries at all.
#pragma once

#include "Host.h"
#include "RigModel.h"

#include <atomic>

namespace rig {

class RigRegistry {
public:
    enum class Role { None = 0, Services = 1, Driver = 2, Interface = 3, Media = 4 };

    RigRegistry(const RigModel &model, uint32_t generation) : model_(model), generation_(generation)
    {
    }

    bool Match(std::vector<host::Entry> *entries, host::Result *result);
    host::Result Parent(host::Entry entry, host::Entry *parent);
    bool ConformsTo(host::Entry object, const char *className) const;
    void Release(host::Entry entry);

    bool SearchNumber(host::Entry object, const char *key, host::Search direction,
                      int64_t *value) const;
    bool SearchText(host::Entry object, const char *key, host::Search direction,
                    std::string *value) const;
    bool SearchDictionaryText(host::Entry object, const char *dictionaryKey, const char *key,
                              host::Search direction, std::string *value) const;

    // The device an entry of the given role belongs to; -1 for any other.
    int DeviceOf(host::Entry entry, Role role) const;
    // Handles given out by Match and Parent and not released yet.
    int Outstanding() const { return outstanding_; }

private:
    host::Entry Make(int device, Role role) const;
    bool Decode(host::Entry entry, int *device, Role *role) const;
    // The next object up or down the chain; None at either end.
    static Role Step(Role role, host::Search direction);
    template <typename Visit>
    bool Walk(host::Entry object, host::Search direction, Visit visit) const;

    const RigModel &model_;
    const uint32_t generation_;
    std::atomic<int> outstanding_{0};
};

} // namespace rig
