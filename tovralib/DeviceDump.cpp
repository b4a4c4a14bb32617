/*
 * Writes a text dump of a device list: per device a numbered banner naming its connection, then a
 * dock section and a drive section of aligned label lines. Hex fields are zero-padded unsigned
 * values, so an unset -1 prints as FFFFFFFF, while decimal fields print -1 as it is. The stream is
 * flushed once, after the last device.
 */
#include "DeviceDump.h"

#include "TextCopy.h"

#include <cinttypes>
#include <string>

namespace {
const char kBanner[] = "//////////////////////////////////////////////////////////////\n";
const char kRule[] = "++++++++++++++++++++++++++++++++++++++++++++++++++++++\n";

const char *ConnectionName(int32_t interconnect)
{
    // Codes as DeviceInfo::interconnect uses them; any other value names nothing, so the banner
    // shows "[]".
    switch (interconnect) {
    case 7: return "USB";
    case 4: return "FireWire";
    case 11: return "SATA";
    default: return "";
    }
}

void Line(FILE *out, const char *label, const std::string &value)
{
    // Labels are right-aligned in 21 columns so the colons line up.
    std::fprintf(out, "%21s: %s\n", label, value.c_str());
}

std::string Format(const char *format, unsigned long long value)
{
    // 32 bytes hold the widest result, 16 hex digits of a 64-bit value.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Decimal(int64_t value)
{
    return std::to_string(value);
}

int32_t SmartValue(const SMART_DATA &smart, int attributeId)
{
    // Attribute ids 4, 12 and 198 sit in slots 3, 9 and 16; a slot never filled holds -1.
    return smart.values[SmartSlot(attributeId)];
}

void DumpDock(FILE *out, const DockInfo &dock)
{
    std::fprintf(out, "%s   DOCK\n%s", kRule, kRule);
    Line(out, "ex5a version", Decimal(dock.version));
    Line(out, "hvcode", FieldText(dock.hvCode));
    // Cast to uint32_t first so a negative id prints 8 hex digits, not 16: -1 gives FFFFFFFF, 0x54
    // gives 0054.
    Line(out, "product id", Format("%04llX", uint32_t(dock.productId)));
    Line(out, "name", FieldText(dock.name));
    Line(out, "vendor", FieldText(dock.vendor));
    Line(out, "firewire vendor id", Format("%06llX", uint32_t(dock.fireWireVendorId)));
    Line(out, "usb vendor id", Format("%04llX", uint32_t(dock.usbVendorId)));
    Line(out, "serial number", FieldText(dock.serialNumber));
    Line(out, "firmware number", FieldText(dock.firmwareNumber));
    Line(out, "chip id hi", Format("%02llX", uint32_t(dock.chipIdHi)));
    Line(out, "chip id lo", Format("%08llX", uint32_t(dock.chipIdLo)));
    Line(out, "mode", Decimal(dock.mode));
    Line(out, "hpa dco mode", Decimal(dock.hpaDcoMode));
}

void DumpDrive(FILE *out, const DriveInfo &drive)
{
    std::fprintf(out, "%s   DRIVE\n%s", kRule, kRule);
    // Without a drive the section is its header and this one line.
    if (!drive.present) {
        std::fputs("No drive available.\n", out);
        return;
    }
    // Unpadded hex; an unset capacity is UINT64_MAX, printed as FFFFFFFFFFFFFFFF.
    Line(out, "max capacity", Format("%llX", drive.maxCapacity));
    Line(out, "visible capacity", Format("%llX", drive.visibleCapacity));
    Line(out, "hpa size", Format("%llX", drive.hpaSize));
    Line(out, "dco size", Format("%llX", drive.dcoSize));
    // Only the first bay's reading is shown.
    Line(out, "temperature", Decimal(drive.temperature[0]));
    Line(out, "health", Decimal(drive.health[0]));
    Line(out, "starts/stops", Decimal(SmartValue(drive.smart, 4)));
    Line(out, "power cycles", Decimal(SmartValue(drive.smart, 12)));
    Line(out, "bad sectors", Decimal(SmartValue(drive.smart, 198)));
}
} // namespace

void DumpDeviceList(const std::vector<DeviceInfo> &devices, FILE *out)
{
    if (devices.empty()) {
        std::fputs("No devices found. :(\n", out);
        return;
    }
    // Devices are numbered from 1 in list order.
    int number = 1;
    for (const DeviceInfo &device : devices) {
        std::fprintf(out, "%s//\n//  DEVICE %d [%s]\n//\n%s\n", kBanner, number++,
                     ConnectionName(device.interconnect), kBanner);
        DumpDock(out, device.dock);
        DumpDrive(out, device.drive);
    }
    std::fflush(out);
}
