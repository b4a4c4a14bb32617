// Small rigs for the library's tests: each load gets a fresh state folder, so
// volumes of an earlier rig never carry over. Devices that several tests use
// are here; tests add the odd device inline.
#ifndef TESTS_TOVRALIB_RIGFIXTURE_H
#define TESTS_TOVRALIB_RIGFIXTURE_H

#include "Rig.h"
#include "hvWorkerThread.h"

#include <QString>
#include <QTemporaryDir>
#include <QThread>

class RigFixture {
public:
    bool load(const QString &devices)
    {
        const QString state = mDir.filePath(QString::number(mLoads++));
        return rig::LoadText(("<rig>" + devices + "</rig>").toStdString(), state.toStdString());
    }

private:
    QTemporaryDir mDir;
    int mLoads = 0;
};

// Stands in for a prescribed wait: instead of the time asked for, waits
// (briefly) until the library's worker threads have ended, so that a poll
// after it sees what a real second would have brought.
inline void WaitForWorkersInstead(uint32_t)
{
    for (int i = 0; i < 200 && hvWorkerThread::RunningCount() > 0; ++i) QThread::msleep(1);
}

// A level-4 dock of product 54 on USB, with a drive, SMART data and two
// volumes.
inline QString evidenceDock(const QString &bsd = "disk2", const QString &extra = {})
{
    return QString(R"(<device bsd="%1" kind="dock" interconnect="USB" blockSize="512">
  <dockRecord code="HV054" version="4" name="Evidence Dock" vendor="Maker Inc"
      fireWireVendorId="0x001122" usbVendorId="0x2B4D" serial="SN-0001" firmware="f.11.0004"
      maxCapacity="1000" visibleCapacity="800" nativeMax="899" writeBlocked="1"
      temperature="41,0,0,0" health="1,0,0,0" productId="0x54" chipIdHi="0x7C"
      chipIdLo="0xDEADBEEF" dockTag="54414731" dockBytes="9,8,7,6" dockFlags="1,0,2,1"
      modelCode="518KT" hpaDcoMode="2" startStops="11" powerCycles="22" badSectors="33"/>
  <identify model="WDC WD10EZEX" serial="SER-0042" firmware="FW01"/>
  <smart><attribute id="4" raw="12"/><attribute id="12" raw="34"/><attribute id="198" raw="0"/></smart>
  <volume name="EVIDENCE" slice="1" totalBytes="1048576" freeBytes="262144" fsBlockSize="4096"/>
  <volume name="DATA" slice="3" totalBytes="8192" freeBytes="8192" fsBlockSize="4096"/>
  %2
</device>)")
        .arg(bsd, extra);
}

// A USB write-blocker (product 0x0100) with its two records, a hash and a
// volume. hash is the inner part of the <hash> element.
inline QString clampwell(const QString &bsd = "disk3", const QString &hash =
                             R"(value="00112233445566778899aabbccddeeff")",
                         const QString &writeState = "0")
{
    return QString(R"(<device bsd="%1" kind="uwb" idVendor="0x2B4D" idProduct="0x0100">
  <deviceRecord>
    <item type="1" value="0x2B4D"/><item type="2" value="0x0100"/>
    <item type="3" text="Tovra"/><item type="4" text="  USB Clampwell  "/>
    <item type="5" text="UCW-000123"/><item type="6" value="0x0207"/>
    <item type="7" value="%3"/>
  </deviceRecord>
  <driveRecord>
    <item type="1" value="5"/><item type="2" value="6"/><item type="3" text="Seagate"/>
    <item type="4" text="ST1000DM"/><item type="5" text="Z1X2"/><item type="6" value="0x0abc"/>
  </driveRecord>
  <hash %2/>
  <volume name="SUSPECT" slice="2" totalBytes="4096" freeBytes="0" fsBlockSize="4096"/>
</device>)")
        .arg(bsd, hash, writeState);
}

#endif
