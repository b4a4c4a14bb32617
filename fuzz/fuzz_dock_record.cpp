// Dock record: byte-order conversion, then decoding against the built-in
// catalog, into a record that already holds values.
#include "Catalog.h"
#include "DeviceInfoMgr.h"
#include "DockRecord.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool loaded = LoadCatalog(nullptr);
    (void)loaded;
    auto record = ExactBuffer(data, size, kDockRecordSize);
    if (!ConvertDockRecord(record.get())) {
        // Decode unconverted bytes too: the decoder must hold on any input.
        record[0] = 0xEC;
        record[1] = 0x5A;
    }
    DeviceInfo info;
    if (DeviceInfoMgr::DecodeDockRecord(record.get(), info)) {
        // Every text the decoder wrote must end inside its field.
        if (!memchr(info.dock.name, 0, sizeof info.dock.name) ||
            !memchr(info.dock.vendor, 0, sizeof info.dock.vendor) ||
            !memchr(info.dock.serialNumber, 0, sizeof info.dock.serialNumber) ||
            !memchr(info.dock.firmwareNumber, 0, sizeof info.dock.firmwareNumber) ||
            !memchr(info.dock.hvCode, 0, sizeof info.dock.hvCode))
            __builtin_trap();
    }
    return 0;
}
