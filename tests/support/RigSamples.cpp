/*
 * Builds sample devices as RigXml trees. Each device element holds its attributes, then its child
 * records, identify, smart, hash and volume elements, in the order they are added. Local helpers
 * build the repeated <item> and SMART <attribute> elements. Each sample is returned by value, so a
 * case edits its own copy.
 */
#include "RigSamples.h"

namespace {

// Type is set first, so it comes out first: item(1, "value", "5") writes <item type="1"
// value="5"/>.
RigXml item(int type, const QString &attribute, const QString &value)
{
    return RigXml(QStringLiteral("item")).set(QStringLiteral("type"), type).set(attribute, value);
}

RigXml valueItem(int type, const QString &value)
{
    // valueItem and textItem differ only in the attribute that holds the content.
    return item(type, QStringLiteral("value"), value);
}

RigXml textItem(int type, const QString &text)
{
    return item(type, QStringLiteral("text"), text);
}

// Writes, for example, <attribute id="4" raw="12"/>, an element with no children.
RigXml smartAttribute(int id, int raw)
{
    return RigXml(QStringLiteral("attribute"))
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("raw"), raw);
}

} // namespace

RigXml rigDock(const QString &bsd)
{
    RigXml device(QStringLiteral("device"));
    // An int goes through set(int), so 512 is written as the text "512".
    device.set("bsd", bsd).set("kind", "dock").set("interconnect", "USB").set("blockSize", 512);
    // The dock record carries only version, vendor, USB vendor id and serial. It has no code, name
    // or productId attributes.
    device.add(RigXml("dockRecord")
                   .set("version", 4)
                   .set("vendor", "Tovra")
                   .set("usbVendorId", "0x2B4D")
                   .set("serial", "SN-1"));
    // The identify element has no children, so it is written self-closed.
    device.add(RigXml("identify")
                   .set("model", "WDC WD10EZEX")
                   .set("serial", "D-1")
                   .set("firmware", "FW01"));
    return device;
}

RigXml evidenceDock(const QString &bsd)
{
    RigXml device(QStringLiteral("device"));
    device.set("bsd", bsd).set("kind", "dock").set("interconnect", "USB").set("blockSize", 512);
    // Every value is stored as attribute text, hex-looking ones included. The rig reader decides
    // how to read each one.
    device.add(RigXml("dockRecord")
                   .set("code", "HV054")
                   .set("version", 4)
                   .set("name", "Evidence Dock")
                   .set("vendor", "Maker Inc")
                   .set("fireWireVendorId", "0x001122")
                   .set("usbVendorId", "0x2B4D")
                   .set("serial", "SN-0001")
                   .set("firmware", "f.11.0004")
                   .set("maxCapacity", 1000)
                   .set("visibleCapacity", 800)
                   .set("nativeMax", 899)
                   .set("writeBlocked", 1)
                   .set("temperature", "41,0,0,0")
                   .set("health", "1,0,0,0")
                   .set("productId", "0x54")
                   .set("chipIdHi", "0x7C")
                   .set("chipIdLo", "0xDEADBEEF")
                   .set("dockTag", "54414731")
                   .set("dockBytes", "9,8,7,6")
                   .set("dockFlags", "1,0,2,1")
                   .set("modelCode", "518KT")
                   .set("hpaDcoMode", 2)
                   .set("startStops", 11)
                   .set("powerCycles", 22)
                   .set("badSectors", 33));
    device.add(RigXml("identify")
                   .set("model", "WDC WD10EZEX")
                   .set("serial", "SER-0042")
                   .set("firmware", "FW01"));
    // The smart element holds three attribute children, written in this order.
    device.add(RigXml("smart")
                   .add(smartAttribute(4, 12))
                   .add(smartAttribute(12, 34))
                   .add(smartAttribute(198, 0)));
    // Slices 1 and 3 with different names, so both volumes fit in one rig together with other
    // samples.
    device.add(RigXml("volume")
                   .set("name", "EVIDENCE")
                   .set("slice", 1)
                   .set("totalBytes", 1048576)
                   .set("freeBytes", 262144)
                   .set("fsBlockSize", 4096));
    device.add(RigXml("volume")
                   .set("name", "DATA")
                   .set("slice", 3)
                   .set("totalBytes", 8192)
                   .set("freeBytes", 8192)
                   .set("fsBlockSize", 4096));
    return device;
}

RigXml clampwell(const QString &bsd)
{
    RigXml device(QStringLiteral("device"));
    device.set("bsd", bsd).set("kind", "uwb").set("idVendor", "0x2B4D").set("idProduct", "0x0100");
    // The leading and trailing spaces in the model text are kept: escaping does not trim.
    device.add(RigXml("deviceRecord")
                   .add(valueItem(1, "0x2B4D"))
                   .add(valueItem(2, "0x0100"))
                   .add(textItem(3, "Tovra"))
                   .add(textItem(4, "  USB Clampwell  "))
                   .add(textItem(5, "UCW-000123"))
                   .add(valueItem(6, "0x0207"))
                   .add(valueItem(7, "0")));
    device.add(RigXml("driveRecord")
                   .add(valueItem(1, "5"))
                   .add(valueItem(2, "6"))
                   .add(textItem(3, "Seagate"))
                   .add(textItem(4, "ST1000DM"))
                   .add(textItem(5, "Z1X2"))
                   .add(valueItem(6, "0x0abc")));
    // The hash goes in as a child element's attribute, not as an attribute of the device.
    device.add(RigXml("hash").set("value", "00112233445566778899aabbccddeeff"));
    device.add(RigXml("volume")
                   .set("name", "SUSPECT")
                   .set("slice", 2)
                   .set("totalBytes", 4096)
                   .set("freeBytes", 0)
                   .set("fsBlockSize", 4096));
    return device;
}

RigXml rigVolume(const QString &name, int slice)
{
    // Unlike the sample volumes, no fsBlockSize attribute is set.
    return RigXml(QStringLiteral("volume"))
        .set("name", name)
        .set("slice", slice)
        .set("totalBytes", 1048576)
        .set("freeBytes", 4096);
}

RigXml rigFail(const QString &call, int times)
{
    RigXml fail(QStringLiteral("fail"));
    fail.set("on", call);
    // times is left out for 0 or less: rigFail("read", 2) writes <fail on="read" times="2"/>,
    // while rigFail("read") writes <fail on="read"/>.
    if (times > 0) fail.set("times", times);
    return fail;
}
