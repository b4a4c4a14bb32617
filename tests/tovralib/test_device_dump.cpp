// The console dump's exact layout.
#include <QtTest>

#include "DeviceDump.h"

#include <cstdio>
#include <cstdlib>

namespace {
QByteArray dump(const std::vector<DeviceInfo> &devices)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    DumpDeviceList(devices, out);
    std::fclose(out);
    const QByteArray result(text, int(size));
    std::free(text);
    return result;
}
} // namespace

class TestDeviceDump : public QObject {
    Q_OBJECT
private slots:
    void noDevices();
    void layout();
};

void TestDeviceDump::noDevices()
{
    QCOMPARE(dump({}), QByteArray("No devices found. :(\n"));
}

void TestDeviceDump::layout()
{
    DeviceInfo dock;
    dock.interconnect = 4;
    dock.dock.version = 4;
    std::strcpy(dock.dock.hvCode, "HV054");
    dock.dock.productId = 0x54;
    std::strcpy(dock.dock.name, "Tovra Forensic Berth 4");
    std::strcpy(dock.dock.vendor, "Tovra");
    dock.dock.fireWireVendorId = 0x3C7A15;
    dock.dock.usbVendorId = 0x2B4D;
    std::strcpy(dock.dock.serialNumber, "SN1");
    std::strcpy(dock.dock.firmwareNumber, "f.1");
    dock.dock.chipIdHi = 0xA;
    dock.dock.chipIdLo = 0xBEEF;
    dock.dock.mode = 1;
    dock.dock.hpaDcoMode = 3;
    dock.drive.present = true;
    dock.drive.maxCapacity = 0x1D1C0BEB0;
    dock.drive.visibleCapacity = 0x1D1C0BE00;
    dock.drive.hpaSize = 0xB0;
    dock.drive.dcoSize = 0;
    dock.drive.temperature[0] = 41;
    dock.drive.health[0] = 1;
    dock.drive.smart.values[SmartSlot(4)] = 12;
    dock.drive.smart.values[SmartSlot(12)] = 34;
    dock.drive.smart.values[SmartSlot(198)] = 0;

    DeviceInfo bare;  // nothing reported, no drive, unknown connection

    const QByteArray banner(62, '/');
    const QByteArray rule(54, '+');
    const QByteArray expected =
        banner + "\n//\n//  DEVICE 1 [FireWire]\n//\n" + banner + "\n\n" +
        rule + "\n   DOCK\n" + rule + "\n"
        "         ex5a version: 4\n"
        "               hvcode: HV054\n"
        "           product id: 0054\n"
        "                 name: Tovra Forensic Berth 4\n"
        "               vendor: Tovra\n"
        "   firewire vendor id: 3C7A15\n"
        "        usb vendor id: 2B4D\n"
        "        serial number: SN1\n"
        "      firmware number: f.1\n"
        "           chip id hi: 0A\n"
        "           chip id lo: 0000BEEF\n"
        "                 mode: 1\n"
        "         hpa dco mode: 3\n" +
        rule + "\n   DRIVE\n" + rule + "\n"
        "         max capacity: 1D1C0BEB0\n"
        "     visible capacity: 1D1C0BE00\n"
        "             hpa size: B0\n"
        "             dco size: 0\n"
        "          temperature: 41\n"
        "               health: 1\n"
        "         starts/stops: 12\n"
        "         power cycles: 34\n"
        "          bad sectors: 0\n" +
        banner + "\n//\n//  DEVICE 2 []\n//\n" + banner + "\n\n" +
        rule + "\n   DOCK\n" + rule + "\n"
        "         ex5a version: -1\n"
        "               hvcode: \n"
        "           product id: FFFFFFFF\n"
        "                 name: \n"
        "               vendor: \n"
        "   firewire vendor id: FFFFFFFF\n"
        "        usb vendor id: FFFFFFFF\n"
        "        serial number: \n"
        "      firmware number: \n"
        "           chip id hi: FFFFFFFF\n"
        "           chip id lo: FFFFFFFF\n"
        "                 mode: -1\n"
        "         hpa dco mode: -1\n" +
        rule + "\n   DRIVE\n" + rule + "\n"
        "No drive available.\n";
    QCOMPARE(dump({dock, bare}), expected);
}

QTEST_GUILESS_MAIN(TestDeviceDump)
#include "test_device_dump.moc"
