// The flat interface: each call fetches the manager (created on demand) and
// works on a copy of the record it needs.
#include "tovralib.h"

#include "Catalog.h"
#include "CatalogRecordCopy.h"
#include "DeviceDump.h"
#include "DeviceInfoMgr.h"
#include "TextCopy.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Each entry point reaches the manager through here, which creates it on first use.
DeviceInfoMgr *Manager()
{
    return DeviceInfoMgr::GetInstance();
}

bool Fetch(int32_t index, DeviceInfo *device)
{
    DeviceInfoMgr *manager = Manager();
    // Indices outside 0 to DeviceCount() - 1 fail before anything is copied.
    if (index < 0 || index >= manager->DeviceCount()) return false;
    *device = manager->GetDevice(index, false);
    return true;
}

// A text of the record: copied whenever the device exists; 1 when not empty.
template <typename Get>
int32_t TextResult(int32_t index, char *buffer, size_t length, Get get)
{
    DeviceInfo device;
    if (!buffer || length == 0 || !Fetch(index, &device)) return 0;
    // The text is copied even when empty, leaving an empty string in buffer, and the result is
    // then 0.
    const std::string text = get(device);
    CopyText(buffer, length, text);
    return text.empty() ? 0 : 1;
}

// A number of the record shown in hexadecimal: written only when reported.
template <typename Get>
int32_t HexResult(int32_t index, char *buffer, size_t length, const char *format, Get get)
{
    DeviceInfo device;
    if (!buffer || length == 0 || !Fetch(index, &device)) return 0;
    const int32_t value = get(device);
    // -1 marks a number the device did not report, and buffer is then left untouched.
    if (value == -1) return 0;
    char text[16];
    // Printed unsigned at the given width: 0x1A2B with "%06X" gives "001A2B".
    std::snprintf(text, sizeof text, format, unsigned(value));
    CopyText(buffer, length, text, sizeof text);
    return 1;
}

// A number of the record: written and 1 only when reported (not all bits set).
template <typename Out, typename Get>
int32_t NumberResult(int32_t index, Out *out, Get get)
{
    DeviceInfo device;
    if (!out || !Fetch(index, &device)) return 0;
    const auto value = get(device);
    // The mark is cast to the field's own type, so for a uint64_t field all 64 bits set counts as
    // unreported.
    if (value == static_cast<decltype(value)>(-1)) return 0;
    *out = static_cast<Out>(value);
    return 1;
}

// A number written even when it is -1.
template <typename Get>
int32_t AlwaysWritten(int32_t index, int32_t *out, Get get)
{
    DeviceInfo device;
    if (!out || !Fetch(index, &device)) return 0;
    *out = get(device);
    return *out != -1 ? 1 : 0;
}
} // namespace

int32_t LibInit(const char *catalogPath)
{
    // The manager is created whether or not the catalog loaded; only the result reflects the load.
    const bool loaded = LoadCatalog(catalogPath);
    Manager();
    return loaded ? 1 : 0;
}

int32_t LibInitDefault()
{
    return LibInit(nullptr);
}

void LibShutdown()
{
    ClearCatalog();
    // After this, the next call that reaches Manager() creates a new manager.
    DeviceInfoMgr::DestroyInstance();
}

// The first argument is ignored; the device count after the scan is returned, not Scan's own
// result.
int32_t LibRescan(int32_t /*ignored*/, int32_t includeUwb, int32_t mode)
{
    DeviceInfoMgr *manager = Manager();
    manager->Scan(mode, includeUwb != 0);
    return manager->DeviceCount();
}

int32_t LibScanDevices(int32_t mode)
{
    DeviceInfoMgr *manager = Manager();
    // -1 means no catalog is loaded, and no scan is made then.
    if (!IsCatalogLoaded()) return -1;
    return manager->Scan(mode, false);
}

int32_t LibGetDeviceInfo(int32_t index, DeviceInfo *info)
{
    if (!info) return 0;
    DeviceInfo device;
    if (!Fetch(index, &device)) return 0;
    // Copied into the caller's struct as raw bytes.
    std::memcpy(static_cast<void *>(info), &device, sizeof device);
    return 1;
}

int32_t LibGetCounterA()
{
    return int32_t(Manager()->CounterA());
}

int32_t LibGetCounterB()
{
    return int32_t(Manager()->CounterB());
}

int32_t LibRefreshSmart(int32_t diskNumber, SMART_DATA *smart)
{
    if (!smart) return 0;
    return Manager()->RefreshSmart(diskNumber, *smart) ? 1 : 0;
}

int32_t LibGetFirmwareHash(int32_t diskNumber, char *buffer, size_t length)
{
    // Whatever the manager wrote, the result is 1.
    Manager()->GetFirmwareHash(diskNumber, buffer, length);
    return 1;
}

int32_t LibFindCatalogByName(const char *name, CatalogRecord *record, int32_t productId)
{
    // Called so the manager exists before the catalog lookup.
    Manager();
    return CopyCatalogRecord(FindCatalogEntry(name, productId), record);
}

int32_t LibFindCatalogByProductId(int32_t productId, CatalogRecord *record)
{
    Manager();
    return CopyCatalogRecord(FindCatalogEntryByProductId(productId), record);
}

int32_t LibGetProductName(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.dock.name); });
}

int32_t LibGetMode(int32_t index, int32_t *mode)
{
    return AlwaysWritten(index, mode, [](const DeviceInfo &d) { return d.dock.mode; });
}

int32_t LibGetVolumeLetters(int32_t index, char *buffer, size_t length)
{
    DeviceInfo device;
    if (!buffer || !Fetch(index, &device)) return 0;
    // At most 32 bytes, one per volume slot, are copied as they stand, with no terminator
    // appended: a 40-byte buffer gets 32 letters and keeps its last 8 bytes.
    const size_t count = length < 32 ? length : 32;
    for (size_t i = 0; i < count; ++i)
        buffer[i] = char(device.drive.disk.volumes[i].letter);
    // 1 only when the first volume slot has a letter.
    return count > 0 && buffer[0] != 0 ? 1 : 0;
}

void LibGetLastError(char *buffer, size_t length)
{
    // The manager's last error is cut to length - 1 characters; nothing is written when length is
    // 0.
    CopyText(buffer, length, Manager()->LastError());
}

int32_t LibGetDeviceCount()
{
    return Manager()->DeviceCount();
}

int32_t LibGetInterconnect(int32_t index, int32_t *kind)
{
    return AlwaysWritten(index, kind, [](const DeviceInfo &d) {
        // Interconnect code 7 gives 0, 4 gives 1 and 11 gives 2; any other code gives -1 and
        // result 0.
        switch (d.interconnect) {
        case 7: return 0;
        case 4: return 1;
        case 11: return 2;
        default: return -1;
        }
    });
}

int32_t LibGetDockVersion(int32_t index, int32_t *version)
{
    return AlwaysWritten(index, version, [](const DeviceInfo &d) { return d.dock.version; });
}

int32_t LibGetHvCode(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.dock.hvCode); });
}

int32_t LibGetProductId(int32_t index, char *buffer, size_t length)
{
    DeviceInfo device;
    if (!buffer || length == 0 || !Fetch(index, &device)) return 0;
    const int32_t id = device.dock.productId;
    // Both 0 and -1 count as unreported here.
    if (id == 0 || id == -1) return 0;
    char text[16];
    // Four hexadecimal digits at least: 0x1A gives "001A", while 0x12345 gives "12345", of which
    // only "1234" reaches buffer.
    std::snprintf(text, sizeof text, "%04X", unsigned(id));
    CopyText(buffer, length, text, 4);
    return 1;
}

int32_t LibGetVendor(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.dock.vendor); });
}

int32_t LibGetFireWireVendorId(int32_t index, char *buffer, size_t length)
{
    return HexResult(index, buffer, length, "%06X",
                     [](const DeviceInfo &d) { return d.dock.fireWireVendorId; });
}

int32_t LibGetUsbVendorId(int32_t index, char *buffer, size_t length)
{
    return HexResult(index, buffer, length, "%04X",
                     [](const DeviceInfo &d) { return d.dock.usbVendorId; });
}

int32_t LibGetSerialNumber(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.dock.serialNumber); });
}

int32_t LibGetFirmwareNumber(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.dock.firmwareNumber); });
}

int32_t LibGetChipIdHi(int32_t index, char *buffer, size_t length)
{
    return HexResult(index, buffer, length, "%02X",
                     [](const DeviceInfo &d) { return d.dock.chipIdHi; });
}

int32_t LibGetChipIdLo(int32_t index, char *buffer, size_t length)
{
    return HexResult(index, buffer, length, "%08X",
                     [](const DeviceInfo &d) { return d.dock.chipIdLo; });
}

int32_t LibIsForensicProduct(int32_t index, int32_t *forensic)
{
    DeviceInfo device;
    if (!forensic || !Fetch(index, &device)) return 0;
    // The name is read within its field; *forensic is 1 when it contains "Forensic".
    const std::string name = FieldText(device.dock.name);
    *forensic = name.find("Forensic") != std::string::npos ? 1 : 0;
    // *forensic is written even for an empty name, for which the result is 0.
    return name.empty() ? 0 : 1;
}

int32_t LibGetDiskNumber(int32_t index, int32_t *diskNumber)
{
    return NumberResult(index, diskNumber,
                        [](const DeviceInfo &d) { return d.drive.disk.diskNumber; });
}

int32_t LibGetVolumeName(int32_t index, int32_t volume, char *buffer, size_t length)
{
    // Volume slots run from 0 to 31; any other slot fails before the record is fetched.
    if (volume < 0 || volume >= 32) return 0;
    return TextResult(index, buffer, length, [volume](const DeviceInfo &d) {
        return FieldText(d.drive.disk.volumes[volume].name);
    });
}

int32_t LibGetDriveModel(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.drive.disk.model); });
}

int32_t LibGetDriveSerial(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.drive.disk.serialNumber); });
}

int32_t LibGetDriveFirmware(int32_t index, char *buffer, size_t length)
{
    return TextResult(index, buffer, length,
                      [](const DeviceInfo &d) { return FieldText(d.drive.disk.firmware); });
}

int32_t LibGetMaxCapacity(int32_t index, uint64_t *sectors)
{
    return NumberResult(index, sectors, [](const DeviceInfo &d) { return d.drive.maxCapacity; });
}

int32_t LibGetDiskValue(int32_t index, uint64_t *value)
{
    return NumberResult(index, value, [](const DeviceInfo &d) { return d.drive.disk.diskValue; });
}

int32_t LibGetHpaSize(int32_t index, uint64_t *sectors)
{
    return NumberResult(index, sectors, [](const DeviceInfo &d) { return d.drive.hpaSize; });
}

int32_t LibGetDcoSize(int32_t index, uint64_t *sectors)
{
    return NumberResult(index, sectors, [](const DeviceInfo &d) { return d.drive.dcoSize; });
}

int32_t LibGetBayTemperature(int32_t index, int32_t bay, int32_t *temperature)
{
    // Bays run from 0 to 3; any other bay fails before the record is fetched.
    if (bay < 0 || bay > 3) return 0;
    return NumberResult(index, temperature,
                        [bay](const DeviceInfo &d) { return d.drive.temperature[bay]; });
}

int32_t LibGetBayHealth(int32_t index, int32_t bay, int32_t *health)
{
    if (bay < 0 || bay > 3) return 0;
    return NumberResult(index, health, [bay](const DeviceInfo &d) { return d.drive.health[bay]; });
}

int32_t LibGetTemperature(int32_t index, int32_t *temperature)
{
    // The single-bay forms read bay 0.
    return LibGetBayTemperature(index, 0, temperature);
}

int32_t LibGetHealth(int32_t index, int32_t *health)
{
    return LibGetBayHealth(index, 0, health);
}

int32_t LibGetSmartData(int32_t index, SMART_DATA *smart)
{
    DeviceInfo device;
    if (!smart || !Fetch(index, &device)) return 0;
    *smart = device.drive.smart;
    // The SMART block is copied in any case; the result tells whether the record marks it valid.
    return device.drive.smartValid ? 1 : 0;
}

int32_t LibGetDriveValue0(int32_t index, int32_t *value)
{
    return NumberResult(index, value, [](const DeviceInfo &d) { return d.drive.driveValues[0]; });
}

int32_t LibGetDriveValue1(int32_t index, int32_t *value)
{
    return NumberResult(index, value, [](const DeviceInfo &d) { return d.drive.driveValues[1]; });
}

int32_t LibGetDriveValue2(int32_t index, int32_t *value)
{
    return NumberResult(index, value, [](const DeviceInfo &d) { return d.drive.driveValues[2]; });
}

int32_t LibGetDockText(int32_t index, char *buffer, size_t length)
{
    DeviceInfo device;
    if (!buffer || length == 0 || !Fetch(index, &device)) return 0;
    const DockInfo &dock = device.dock;
    // The tag is copied whatever its state; the result is 1 only for a present dock of version
    // above 4 whose tag does not start with 0xFF.
    CopyText(buffer, length, dock.dockTag, sizeof dock.dockTag);
    return dock.present && dock.version > 4 && uint8_t(dock.dockTag[0]) != 0xFF ? 1 : 0;
}

namespace {
int32_t DockByte(int32_t index, int32_t *value, int which)
{
    return NumberResult(index, value, [which](const DeviceInfo &d) {
        // Indices 0 to 3 read dockBytes and 4 to 7 read dockFlags from its start: 6 reads
        // dockFlags[2].
        return which < 4 ? d.dock.dockBytes[which] : d.dock.dockFlags[which - 4];
    });
}
} // namespace

int32_t LibGetDockByte0(int32_t index, int32_t *value)
{
    return DockByte(index, value, 0);
}
int32_t LibGetDockByte1(int32_t index, int32_t *value)
{
    return DockByte(index, value, 1);
}
int32_t LibGetDockByte2(int32_t index, int32_t *value)
{
    return DockByte(index, value, 2);
}
int32_t LibGetDockByte3(int32_t index, int32_t *value)
{
    return DockByte(index, value, 3);
}
int32_t LibGetDockByte4(int32_t index, int32_t *value)
{
    return DockByte(index, value, 4);
}
int32_t LibGetDockByte5(int32_t index, int32_t *value)
{
    return DockByte(index, value, 5);
}
int32_t LibGetDockByte6(int32_t index, int32_t *value)
{
    return DockByte(index, value, 6);
}
int32_t LibGetDockByte7(int32_t index, int32_t *value)
{
    return DockByte(index, value, 7);
}

int32_t LibGetModelCode(int32_t index, char *buffer, size_t length)
{
    DeviceInfo device;
    if (!buffer || length == 0 || !Fetch(index, &device)) return 0;
    // The result is 1 only when at least one character was copied.
    return CopyText(buffer, length, device.dock.modelCode, sizeof device.dock.modelCode) ? 1 : 0;
}

int32_t LibGetHpaDcoMode(int32_t index, int32_t *mode)
{
    return NumberResult(index, mode, [](const DeviceInfo &d) { return d.dock.hpaDcoMode; });
}

void LibDumpDevices()
{
    // The manager's device list is written to standard output.
    DumpDeviceList(Manager()->Devices(), stdout);
}
