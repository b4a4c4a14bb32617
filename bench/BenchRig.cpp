/*
 * Builds the XML text of a rig of many test devices and loads it through rig::LoadText. RigXml
 * makes every fourth device (index i % 4 == 3) a USB write-blocker and the rest docks, and fills
 * each device's names and serials from its index, so that every device differs.
 */
#include "BenchRig.h"

#include "Rig.h"

#include <cstdio>

namespace bench {

namespace {

// Device i is named disk(i + 2), and its serials and volume come from i: for i = 0, disk2,
// FB4-0000000, KS1-000000 and CASE0000.
std::string Dock(int i)
{
    char xml[2048];
    // Product 54 at record level 4: the whole record is decoded.
    std::snprintf(xml, sizeof xml,
                  R"(<device bsd="disk%d" kind="dock" idVendor="0x2B4D" idProduct="0x0054"
    interconnect="USB" blockSize="512">
  <dockRecord code="HV054" version="4" name="Forensic Berth" vendor="Tovra"
      usbVendorId="0x2B4D" serial="FB4-%07d" firmware="4.0.1" writeBlocked="1"
      maxCapacity="976773168" visibleCapacity="976773168" nativeMax="976773167"
      temperature="38,0,0,0" health="1,0,0,0" productId="0x0054" modelCode="518KT"
      hpaDcoMode="0"/>
  <identify model="Keswick KS1000" serial="KS1-%06d" firmware="KS01"/>
  <smart><attribute id="194" raw="38"/></smart>
  <volume name="CASE%04d" totalBytes="1000204886016" freeBytes="500102443008"/>
</device>
)",
                  i + 2, i, i, i);
    return xml;
}

// The same pattern for a write-blocker: for i = 3, disk5, UCW-0000003, drive serial 4C5300000003
// and volume THUMB0003.
std::string WriteBlocker(int i)
{
    char xml[2048];
    std::snprintf(xml, sizeof xml,
                  R"(<device bsd="disk%d" kind="uwb" idVendor="0x2B4D" idProduct="0x0100"
    interconnect="USB" blockSize="512" writes="blocked">
  <deviceRecord>
    <item type="1" value="0x2B4D"/><item type="2" value="0x0100"/>
    <item type="3" text="Tovra"/><item type="4" text="USB Clampwell"/>
    <item type="5" text="UCW-%07d"/><item type="6" value="0x0213"/><item type="7" value="0"/>
  </deviceRecord>
  <driveRecord>
    <item type="1" value="0x0781"/><item type="2" value="0x5581"/>
    <item type="3" text="Ondrel"/><item type="4" text="Pocket 64"/>
    <item type="5" text="4C53%08d"/><item type="6" value="0x0100"/>
  </driveRecord>
  <volume name="THUMB%04d" totalBytes="61530439680" freeBytes="58124902400"/>
</device>
)",
                  i + 2, i, i, i);
    return xml;
}

} // namespace

std::string RigXml(int devices)
{
    std::string xml = "<rig>\n";
    for (int i = 0; i < devices; ++i)
        xml += i % 4 == 3 ? WriteBlocker(i) : Dock(i);
    return xml + "</rig>\n";
}

bool LoadRig(int devices, const std::string &folder)
{
    // Each size gets a folder of its own: 8 devices in /tmp/x load into /tmp/x/rig-8.
    return rig::LoadText(RigXml(devices), folder + "/rig-" + std::to_string(devices));
}

} // namespace bench
