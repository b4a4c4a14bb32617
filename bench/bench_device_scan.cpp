// The device library: one full scan through the flat interface, as the scan
// thread runs it (start, enumerate with write-blockers, copy every record,
// stop), versus reading the same records through the platform seam alone:
// the same registry walk, user-client calls, mount table and block sizes,
// without decoding or keeping anything. Then the same at four times the
// devices, which a scan linear in the device count takes four times as long.
#include "BenchRig.h"
#include "Host.h"
#include "Measure.h"
#include "Rig.h"
#include "tovralib.h"

#include <cstdio>
#include <memory>
#include <unordered_map>

namespace {

// Every LibGetDeviceInfo call overwrites this one record, so the timing covers copying each record
// but keeping none of them.
DeviceInfo scratch;

// Each timed call covers a whole start-to-stop cycle, so every round also pays for initialising
// and shutting down the library. The count is checked only after LibShutdown, so the library is
// stopped even when the program exits on a wrong count.
void ScanThroughLibrary(int expected)
{
    LibInitDefault();
    const int count = LibRescan(0, 1, 0);
    for (int i = 0; i < count; ++i)
        LibGetDeviceInfo(i, &scratch);
    LibShutdown();
    if (count != expected) {
        std::fprintf(stderr, "the library found %d devices of %d\n", count, expected);
        std::exit(1);
    }
}

void ReadThroughSeam(int expected)
{
    std::vector<host::Entry> entries;
    host::Result result = 0;
    if (!host::MatchBlockStorageServices(&entries, &result) || result != host::kSuccess)
        std::exit(1);
    // The volumes of each disk, found in one pass over the mount table.
    std::unordered_map<std::string, size_t> volumesOf;
    // The disk name is cut from the last path part of the mount source, at the first 's' from
    // index 4 on, which skips the 's' in "disk". For example, "/dev/disk3s1" becomes "disk3s1",
    // find returns 5, and the key is "disk3". A name with no 's' from index 4 on is kept whole.
    for (const host::MountEntry &mount : host::MountTable()) {
        const std::string device = mount.source.substr(mount.source.find_last_of('/') + 1);
        ++volumesOf[device.substr(0, device.find('s', 4))];
    }
    uint8_t buffer[512];
    int read = 0;
    size_t volumes = 0;
    for (host::Entry entry : entries) {
        host::Entry driver = 0;
        if (host::GetParentEntry(entry, &driver) == host::kSuccess) {
            if (host::ConformsTo(driver, host::kDriverClass)) {
                std::string interconnect, bsd;
                int64_t vendor = 0, product = 0;
                host::SearchDictionaryText(driver, "Protocol Characteristics",
                                           "Physical Interconnect", host::Search::SelfAndParents,
                                           &interconnect);
                host::SearchNumber(driver, "idVendor", host::Search::SelfAndParents, &vendor);
                host::SearchNumber(driver, "idProduct", host::Search::SelfAndParents, &product);
                // This flag picks the read path below and the entry that the BSD name is searched
                // from.
                const bool writeBlocker =
                    vendor == 0x2B4D && (product == 0x0100 || product == 0x0056);
                host::Connection connection = 0;
                host::OpenUserClient(driver, 0, &connection);
                uint32_t none = 0;
                // Selector 0 comes before the reads and selector 1 after them, in that order, on
                // the same connection.
                host::CallScalarMethod(connection, 0, nullptr, 0, nullptr, &none);
                if (writeBlocker) {
                    // On a write-blocker, each scalar call passes the buffer's address and size as
                    // its two inputs.
                    for (uint32_t selector : {5u, 6u}) {
                        const uint64_t input[2] = {uint64_t(uintptr_t(buffer)), sizeof buffer};
                        uint64_t output[1];
                        uint32_t outputs = 1;
                        host::CallScalarMethod(connection, selector, input, 2, output, &outputs);
                    }
                } else {
                    // On any other device, selectors 3 and then 2 fill the buffer as structures of
                    // at most 512 bytes.
                    for (uint32_t selector : {3u, 2u}) {
                        size_t size = sizeof buffer;
                        host::CallStructMethod(connection, selector, buffer, &size);
                    }
                }
                none = 0;
                host::CallScalarMethod(connection, 1, nullptr, 0, nullptr, &none);
                host::CloseUserClient(connection);
                host::SearchText(writeBlocker ? driver : entry, "BSD Name",
                                 host::Search::SelfAndChildren, &bsd);
                const auto found = volumesOf.find(bsd);
                // A disk with no mounted volume adds nothing. The final check only needs the total
                // to reach the device count, not one volume on each disk.
                volumes += found == volumesOf.end() ? 0 : found->second;
                int32_t blockSize = 0;
                host::MediaBlockSize(bsd.c_str(), &blockSize);
                ++read;
            }
            // The driver entry is released only when GetParentEntry gave one. The storage entry is
            // released on every pass.
            host::ReleaseEntry(driver);
        }
        host::ReleaseEntry(entry);
    }
    if (read != expected || volumes < size_t(expected)) {
        std::fprintf(stderr, "the seam read %d devices of %d\n", read, expected);
        std::exit(1);
    }
}

bench::Medians Measure(int devices, const std::string &folder, int rounds)
{
    // Each call loads its own rig into the same folder. rig::Unload runs once, after both
    // measurements.
    if (!bench::LoadRig(devices, folder)) {
        std::fprintf(stderr, "cannot load a rig of %d devices\n", devices);
        std::exit(1);
    }
    // In the result, subject is the library's median and baseline is the seam's.
    const bench::Medians m = bench::Interleaved(
        rounds, [&] { ScanThroughLibrary(devices); }, [&] { ReadThroughSeam(devices); });
    std::fprintf(stderr, "%d devices: flat interface %s, seam alone %s\n", devices,
                 bench::Ms(m.subject).c_str(), bench::Ms(m.baseline).c_str());
    return m;
}

} // namespace

int main()
{
    const std::string folder = bench::TempFolder("lmx-bench-scan");
    const int rounds = bench::Rounds(15);
    // 64 and 256 devices; a few in a smoke run.
    const int few = bench::Smoke() ? 8 : 64;
    // For a normal run, small uses 64 devices and large uses 256.
    const bench::Medians small = Measure(few, folder, rounds);
    const bench::Medians large = Measure(4 * few, folder, rounds);
    rig::Unload();
    bench::RemoveTree(folder);

    const std::string devices = std::to_string(few) + " devices";
    bench::Row("device library: full scan of " + devices + ", flat interface vs seam alone",
               bench::Ms(small.subject), bench::Ms(small.baseline),
               bench::Ratio(small.subject, small.baseline), "<= 2x");
    // Here the small run's library time is the baseline, not the seam. A scan that grows linearly
    // with the device count gives a ratio near 4.
    bench::Row("device library: full scan of " + std::to_string(4 * few) + " vs " + devices +
                   ", flat interface",
               bench::Ms(large.subject), bench::Ms(small.subject),
               bench::Ratio(large.subject, small.subject), "linear: about 4x");
    return 0;
}
