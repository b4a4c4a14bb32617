/*
 * Fills DeviceInfo records for tests. dockWithDrive builds a full dock with a drive and two
 * volumes. olderDock and dockWithoutDrive copy it and override parts. usbWriteBlocker is built on
 * its own. addVolume appends to the disk's fixed volume table, and setSmart writes a raw value
 * into the slot that SmartSlot gives. Both stop the test with qFatal on input they cannot store,
 * rather than writing out of range.
 */
#include "SampleDeviceInfo.h"

namespace sample {

DeviceInfo dockWithDrive()
{
    // Fields not set below keep DeviceInfo's default values.
    DeviceInfo d;
    d.interconnect = 7;
    d.dock.present = true;
    d.dock.version = 4;
    d.dock.kind = 2;
    setText(d.dock.hvCode, "HV055");
    setText(d.dock.name, "Forensic DuoBerth");
    setText(d.dock.vendor, "Tovra");
    setText(d.dock.serialNumber, "A1B2C3D4");
    setText(d.dock.firmwareNumber, "2.10");
    d.dock.productId = 55;
    d.dock.usbVendorId = 0x2B4D;
    d.dock.fireWireVendorId = 0x3C7A15;
    d.dock.chipIdLo = 0x0012ABCD;
    d.dock.mode = 1;
    d.dock.hpaDcoMode = 1;

    d.drive.present = true;
    d.drive.disk.present = true;
    d.drive.disk.diskNumber = 2;
    setText(d.drive.disk.vendor, "ACME");
    setText(d.drive.disk.model, "ACME HD500");
    setText(d.drive.disk.serialNumber, "Z1X2C3");
    setText(d.drive.disk.firmware, "FW01");
    // No size is given, so these volumes take addVolume's default totalBytes.
    addVolume(d, "Evidence");
    addVolume(d, "Data");
    d.drive.maxCapacity = 1000;
    d.drive.visibleCapacity = 500;
    d.drive.hpaSize = 100;
    d.drive.dcoSize = 50;
    d.drive.blockSize = 512;
    d.drive.temperature[0] = 38;
    d.drive.health[0] = 0;
    d.drive.driveValues[0] = 12;
    d.drive.driveValues[1] = 34;
    d.drive.driveValues[2] = 0;
    return d;
}

DeviceInfo olderDock()
{
    // Only the fields below differ from dockWithDrive; everything else is copied.
    DeviceInfo d = dockWithDrive();
    d.dock.version = 1;
    d.dock.kind = 3;
    d.dock.chipIdHi = -1;
    d.dock.chipIdLo = -1;
    d.dock.hpaDcoMode = -1;
    // The loop covers every entry of driveValues, whatever the array's length.
    for (uint32_t &v : d.drive.driveValues)
        v = UINT32_MAX;
    return d;
}

DeviceInfo usbWriteBlocker()
{
    // Starts from a default DeviceInfo, so fields such as dock.version and chipIdLo keep their
    // defaults.
    DeviceInfo d;
    d.interconnect = 7;
    d.isUwbDevice = true;
    d.dock.present = true;
    setText(d.dock.name, "Clampwell");
    setText(d.dock.vendor, "Tovra");
    setText(d.dock.serialNumber, "00000000001B");
    setText(d.dock.firmwareNumber, "1.05");
    setText(d.dock.hashText, "32f6ed224e9ef8cb156740e609a619c7");
    d.dock.productId = 1234;
    d.dock.usbVendorId = 0x2B4D;
    d.dock.mode = 1;

    d.drive.present = true;
    d.drive.disk.present = true;
    d.drive.disk.diskNumber = 3;
    setText(d.drive.disk.vendor, "ACME");
    setText(d.drive.disk.model, "ACME SSD");
    setText(d.drive.disk.serialNumber, "S9");
    setText(d.drive.disk.firmware, "1.0");
    // The size is given here, so this volume's totalBytes is 1024000.
    addVolume(d, "USB Disk", 1024000);
    d.drive.maxCapacity = 4000;
    d.drive.blockSize = 512;
    return d;
}

DeviceInfo dockWithoutDrive()
{
    DeviceInfo d = dockWithDrive();
    // Resets the whole drive, including its disk, volumes and capacities, to default values; the
    // dock is left as it was.
    d.drive = DriveInfo();
    return d;
}

void addVolume(DeviceInfo &d, const char *name, uint64_t totalBytes)
{
    DiskInfo &disk = d.drive.disk;
    // Capacity comes from the array's declared size: with room for N volumes, the call made when
    // volumeCount is already N fails.
    if (disk.volumeCount < 0 ||
        disk.volumeCount >= int32_t(sizeof disk.volumes / sizeof disk.volumes[0]))
        qFatal("sample::addVolume: the volume table is full");
    // Writes the slot at the old count, then increments the count.
    VolumeElt &volume = disk.volumes[disk.volumeCount++];
    setText(volume.name, name);
    volume.totalBytes = totalBytes;
}

void setSmart(DeviceInfo &d, int attributeId, int32_t raw)
{
    const int slot = SmartSlot(attributeId);
    // A negative slot means there is no place for that attribute; smartValid is only set once a
    // slot exists.
    if (slot < 0) qFatal("sample::setSmart: the library keeps no attribute %d", attributeId);
    d.drive.smartValid = true;
    d.drive.smart.values[slot] = raw;
}

} // namespace sample
