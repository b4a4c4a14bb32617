// Decoding of the dock's three buffers into a DeviceInfo. Every text is read
// up to its NUL but never past its own field.
#include "DeviceInfoMgr.h"

#include "Catalog.h"
#include "DockRecord.h"
#include "TextCopy.h"
#include "hvByteOrder.h"

#include <cstring>

namespace {
std::string FieldText(const uint8_t *bytes, size_t offset, size_t size)
{
    const char *text = reinterpret_cast<const char *>(bytes + offset);
    // Reads at most size bytes and stops at the first NUL, so a field filled to its end without a
    // NUL still stays within bounds.
    return std::string(text, strnlen(text, size));
}

bool IsLetterOrDigit(uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "HV054" gives 0x54: the device code spells the product id in hexadecimal
// digits from its third character on; -1 when there are none.
int32_t ProductIdFromCode(const char *code, size_t size)
{
    const size_t length = strnlen(code, size);
    int32_t value = -1;
    // Reading stops at the first non-hex character. The limit keeps value * 16 + 15 within int32,
    // at most 0x7FFFFFFF. A code of two characters or fewer gives -1.
    for (size_t i = 2; i < length && HexDigit(code[i]) >= 0 && value < 0x7FFFFFF; ++i)
        value = (value < 0 ? 0 : value * 16) + HexDigit(code[i]);
    return value;
}

// Sectors hidden by a DCO and an HPA, computed without wrapping round.
void SetCapacities(const uint8_t *r, DriveInfo &drive)
{
    const uint64_t max = ReadLittleEndian64(r + DockOffset::kMaxCapacity);
    const uint64_t visible = ReadLittleEndian64(r + DockOffset::kVisibleCapacity);
    const uint64_t native = ReadLittleEndian64(r + DockOffset::kNativeMax);
    drive.maxCapacity = max;
    drive.visibleCapacity = visible;
    // Example: max 1000 and native 899 give dcoSize 100; visible 800 then gives hpaSize 1000 -
    // (800 + 100) = 100. Any combination that would go below zero gives 0.
    drive.dcoSize = (native < UINT64_MAX && max >= native + 1) ? max - (native + 1) : 0;
    drive.hpaSize =
        (visible <= max && drive.dcoSize <= max - visible) ? max - (visible + drive.dcoSize) : 0;
}

// True when the code occurs anywhere inside either literal, so "518K" matches through "518KT" just
// as the full names do.
bool NamesWriteBlockerDock(const std::string &modelCode)
{
    // An absent model code names no model at all.
    return !modelCode.empty() &&
           (std::strstr("518MKE", modelCode.c_str()) || std::strstr("518KT", modelCode.c_str()));
}
} // namespace

bool DeviceInfoMgr::DecodeDockRecord(const uint8_t *r, DeviceInfo &info)
{
    using namespace DockOffset;
    const std::string code =
        IsLetterOrDigit(r[kCode]) ? FieldText(r, kCode, DockTextSize::kCode) : "";
    const std::string name =
        IsLetterOrDigit(r[kName]) ? FieldText(r, kName, DockTextSize::kName) : "";

    CatalogEntry byCodeAsName, byCode, byName;
    if (!code.empty()) {
        byCodeAsName = FindCatalogEntry(code.c_str(), -1);
        byCode = FindCatalogEntryByHvCode(code.c_str());
    }
    if (!name.empty()) byName = FindCatalogEntry(name.c_str(), -1);

    CatalogEntry entry;
    bool levelSet = false;
    int32_t level = 0;
    // Order of preference: the code looked up as a name, then the code through
    // FindCatalogEntryByHvCode, then the name. When none is found the record is rejected.
    if (byCodeAsName.found()) {
        entry = byCodeAsName;
        levelSet = true;
    } else if (byCode.found()) {
        entry = byCode;
        levelSet = name.empty();
    } else if (byName.found()) {
        entry = byName;
    } else {
        return false;
    }
    // Level 0 is kept for a code-as-name match, or for a code match with no name. Otherwise the
    // version field decides, and version 1 becomes 2 when the product id is nonzero, else 1.
    if (!levelSet) {
        const int32_t version = int32_t(ReadLittleEndian32(r + kVersion));
        if (version == 1)
            level = ReadLittleEndian16(r + kProductId) != 0 ? 2 : 1;
        else
            level = version;
    }

    DockInfo &dock = info.dock;
    DriveInfo &drive = info.drive;
    drive.present = true;

    // Each level adds to the fields of the levels below it. A negative version skips every block
    // down to the product id taken from hvCode.
    if (level >= 0) {
        dock.version = level;
        if (!entry.display.empty())
            CopyText(dock.name, entry.display);
        else if (!name.empty())
            CopyText(dock.name, name);
        else
            CopyText(dock.name, entry.displayEsata);
        CopyText(dock.hvCode, entry.hvCode);
    }
    if (level >= 1) {
        CopyText(dock.vendor, FieldText(r, kVendor, DockTextSize::kVendor));
        dock.fireWireVendorId = int32_t(ReadLittleEndian32(r + kFireWireVendorId));
        dock.usbVendorId = int32_t(ReadLittleEndian32(r + kUsbVendorId));
        CopyText(dock.serialNumber, FieldText(r, kSerial, DockTextSize::kSerial));
        CopyText(dock.firmwareNumber, FieldText(r, kFirmware, DockTextSize::kFirmware));
        dock.auxByte0 = r[kAux0];
        dock.auxByte1 = r[kAux1];
        // Only a byte of exactly 1 counts; any other value gives 0.
        dock.mode = r[kWriteBlock] == 1 ? 1 : 0;
        SetCapacities(r, drive);
        for (int i = 0; i < 4; ++i) {
            const int32_t temperature = r[kBayTemperature + 2 * i];
            drive.temperature[i] = temperature;
            // A temperature outside 1 to 99 marks the bay's health unknown (-1). Otherwise any
            // nonzero health byte gives 1.
            const bool valid = temperature >= 1 && temperature <= 99;
            drive.health[i] = valid ? (r[kBayHealth + 2 * i] != 0 ? 1 : 0) : -1;
        }
    }
    // Below level 2 the product id comes from the catalog code copied above, so "HV054" gives
    // 0x54.
    if (level < 2) dock.productId = ProductIdFromCode(dock.hvCode, sizeof dock.hvCode);
    if (level >= 2) {
        dock.productId = ReadLittleEndian16(r + kProductId);
        dock.chipIdHi = r[kChipIdHi];
        dock.chipIdLo = int32_t(ReadLittleEndian32(r + kChipIdLo));
    }
    if (level >= 4) {
        std::memcpy(dock.dockTag, r + kDockTag, sizeof dock.dockTag);
        for (int i = 0; i < 4; ++i) {
            dock.dockBytes[i] = r[kDockBytes + i];
            dock.dockFlags[i] = r[kDockFlags + i] == 1 ? 1 : 0;
        }
        dock.hpaDcoMode = r[kHpaDcoMode];
        std::memcpy(dock.modelCode, r + kModelCode, sizeof dock.modelCode);
        for (int i = 0; i < 3; ++i)
            drive.driveValues[i] = ReadLittleEndian32(r + kDriveValues + 4 * i);
    }

    // Defaults fill a vendor left empty and vendor ids still at -1.
    if (dock.vendor[0] == '\0') CopyText(dock.vendor, "Tovra");
    if (dock.fireWireVendorId == -1) dock.fireWireVendorId = 0x3C7A15;
    if (dock.usbVendorId == -1) dock.usbVendorId = 0x2B4D;

    const std::string modelCode = FieldText(r, kModelCode, DockTextSize::kModelCode);
    // Kind 2 goes only to level 4 and above with a write-blocker model code; every other record
    // gets 3.
    dock.kind = (level >= 4 && NamesWriteBlockerDock(modelCode)) ? 2 : 3;
    return true;
}

void DeviceInfoMgr::DecodeIdentify(const uint8_t *identify, DiskInfo &disk)
{
    // Words 27-46 model number, 10-19 serial number, 23-26 firmware revision.
    std::string model = FieldText(identify, 54, 40);
    // Bytes 54, 20 and 46 are where those words start, at two bytes per word.
    std::string serial = FieldText(identify, 20, 20);
    std::string firmware = FieldText(identify, 46, 8);
    Trim(model);
    Trim(serial);
    Trim(firmware);

    std::string vendor;
    const size_t space = model.find(' ');
    if (space != std::string::npos) {
        // Example: "WDC WD10EZEX" gives vendor "WDC" and model "WD10EZEX". A model text starting
        // "HV" gets vendor "Unknown" but still loses its first word.
        vendor = model.compare(0, 2, "HV") == 0 ? "Unknown" : model.substr(0, space);
        model = model.substr(space + 1);
    } else if (!model.empty() && (model[0] == 'S' || model[0] == 'T')) {
        vendor = "Seagate";
    }
    // Any other one-word model text is kept as the model, with no vendor.

    CopyText(disk.vendor, vendor);
    CopyText(disk.model, model);
    CopyText(disk.serialNumber, serial);
    CopyText(disk.firmware, firmware);
    disk.diskValue = 0;
}

void DeviceInfoMgr::DecodeSmart(const uint8_t *smart, SMART_DATA &data)
{
    // A 2-byte revision, then 30 entries of 12 bytes: id at 0, raw value at
    // 5 to 10, least significant byte first; only its low 16 bits are kept.
    for (size_t e = 0; e < 30; ++e) {
        // Entry e starts at 2 + 12e, so the last one ends at byte 362, the buffer size.
        const uint8_t *entry = smart + 2 + 12 * e;
        const int slot = SmartSlot(entry[0]);
        // Ids for which SmartSlot gives a negative slot are skipped, and other slots keep their
        // earlier values.
        if (slot >= 0) data.values[slot] = ReadLittleEndian16(entry + 5);
    }
}

void DeviceInfoMgr::Trim(std::string &text)
{
    static const char kWhiteSpace[] = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    // Text made only of white space becomes empty.
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(kWhiteSpace);
    text = text.substr(first, last - first + 1);
}
