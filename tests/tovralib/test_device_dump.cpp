// The console dump's exact layout.
#include <QtTest>

#include "DeviceDump.h"
#include "SampleDeviceInfo.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Runs DumpDeviceList into a POSIX memory stream and returns exactly the bytes it wrote.
QByteArray dump(const std::vector<DeviceInfo> &devices)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    DumpDeviceList(devices, out);
    // The buffer pointer and size are final only after the stream is closed, so fclose must come
    // before the copy, and free after it.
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
    // An empty list prints this single line and no banners.
    QCOMPARE(dump({}), QByteArray("No devices found. :(\n"));
}

void TestDeviceDump::layout()
{
    // The sample dock on FireWire, with both chip ids, SMART values and
    // capacities past 32 bits.
    DeviceInfo dock = sample::dockWithDrive();
    // Interconnect 4 prints as "[FireWire]" in the device banner.
    dock.interconnect = 4;
    dock.dock.chipIdHi = 0xA;
    // Capacities above 32 bits print as full hex without padding, so 0x1D1C0BEB0 prints as
    // "1D1C0BEB0".
    dock.drive.maxCapacity = 0x1D1C0BEB0;
    dock.drive.visibleCapacity = 0x1D1C0BE00;
    dock.drive.hpaSize = 0xB0;
    dock.drive.dcoSize = 0;
    dock.drive.smart.values[SmartSlot(4)] = 12;
    dock.drive.smart.values[SmartSlot(12)] = 34;
    dock.drive.smart.values[SmartSlot(198)] = 0;

    // A default DeviceInfo shows the fallback forms. Numeric fields print -1, hex fields print
    // FFFFFFFF, strings print blank, the connection name is empty and the drive section says "No
    // drive available.".
    DeviceInfo bare; // nothing reported, no drive, unknown connection

    // Each device header is framed by 62 slashes, and the DOCK and DRIVE sections by 54 plus
    // signs.
    const QByteArray banner(62, '/');
    const QByteArray rule(54, '+');
    // Product id prints as four hex digits (0x37 gives "0037"), chip id hi as two (0xA gives "0A")
    // and chip id lo as eight.
    const QByteArray expected = banner + "\n//\n//  DEVICE 1 [FireWire]\n//\n" + banner + "\n\n" +
                                rule + "\n   DOCK\n" + rule +
                                "\n"
                                "         ex5a version: 4\n"
                                "               hvcode: HV055\n"
                                "           product id: 0037\n"
                                "                 name: Forensic DuoBerth\n"
                                "               vendor: Tovra\n"
                                "   firewire vendor id: 3C7A15\n"
                                "        usb vendor id: 2B4D\n"
                                "        serial number: A1B2C3D4\n"
                                "      firmware number: 2.10\n"
                                "           chip id hi: 0A\n"
                                "           chip id lo: 0012ABCD\n"
                                "                 mode: 1\n"
                                "         hpa dco mode: 1\n" +
                                rule + "\n   DRIVE\n" + rule +
                                "\n"
                                "         max capacity: 1D1C0BEB0\n"
                                "     visible capacity: 1D1C0BE00\n"
                                "             hpa size: B0\n"
                                "             dco size: 0\n"
                                "          temperature: 38\n"
                                "               health: 0\n"
                                "         starts/stops: 12\n"
                                "         power cycles: 34\n"
                                "          bad sectors: 0\n" +
                                banner + "\n//\n//  DEVICE 2 []\n//\n" + banner + "\n\n" + rule +
                                "\n   DOCK\n" + rule +
                                "\n"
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
                                rule + "\n   DRIVE\n" + rule +
                                "\n"
                                "No drive available.\n";
    QCOMPARE(dump({dock, bare}), expected);
}

QTEST_GUILESS_MAIN(TestDeviceDump)
#include "test_device_dump.moc"
