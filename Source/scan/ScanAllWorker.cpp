#include "scan/ScanAllWorker.h"

#include "Host.h"
#include "device/FirmwareHash.h"
#include "device/IdentificationRules.h"
#include "device/RecordTexts.h"
#include "records/AppSettings.h"
#include "scan/WriteBlockTest.h"
#include "tovralib.h"

ScanAllWorker::ScanAllWorker(std::vector<Device> *devices,
                             std::vector<IncompatibleDevice> *incompatible, QObject *parent)
    : QObject(parent), m_devices(devices), m_incompatible(incompatible)
{
}

void ScanAllWorker::Scan()
{
    m_devices->clear();
    m_incompatible->clear();

    if (LibInitDefault() != 0) enumerate();
    LibShutdown();

    runDetectionChecks();

    if (m_devices->empty()) host::SleepMs(1000);
    emit ScanDone();
}

void ScanAllWorker::enumerate()
{
    const int count = LibRescan(0, 1, 0); // write-blockers included, no SMART read
    for (int i = 0; i < count; ++i) {
        // Fetched into a record of its own, then copied into the Device, so
        // that nothing the library writes can reach the application's fields.
        DeviceInfo info;
        if (LibGetDeviceInfo(i, &info) != 1) continue;
        Device device;
        static_cast<DeviceInfo &>(device) = info;
        device.writeBlockResult = WriteBlockResult::kNotTested;

        device.dock.productId = IdentificationRules::convertProductId(device.dock.productId);
        if (!device.dock.present) continue;

        IdentificationRules::sanitizeDevice(&device);
        const QString name = RecordTexts::fieldText(device.dock.name);
        const QString vendor = RecordTexts::fieldText(device.dock.vendor);

        CatalogRecord record{};
        // A device without a name or vendor text gets no reason from the
        // rules; it is still listed, with a reason that says so.
        int reason = IncompatibleDevice::kNoReason;
        if (IdentificationRules::identifyDevice(&record, &reason, name, vendor,
                                                device.dock.productId, device.dock.usbVendorId)) {
            m_devices->push_back(device);
        } else {
            IncompatibleDevice rejected;
            rejected.name = name;
            rejected.serial = RecordTexts::fieldText(device.dock.serialNumber);
            rejected.productId = device.dock.productId;
            rejected.reason = reason;
            m_incompatible->push_back(rejected);
        }
    }
}

void ScanAllWorker::runDetectionChecks()
{
    const bool wb = AppSettings::detectWbTest();
    const bool hash = AppSettings::detectHash();
    if (!wb && !hash) return;

    // One test object for every device in turn; its signals go nowhere, and
    // no remount prompt is shown: the test remounts the disk itself.
    WriteBlockTest test;
    for (Device &device : *m_devices) {
        if (!device.drive.present || device.drive.disk.volumeCount == 0) continue;
        if (wb) {
            const VolumeElt &volume = device.drive.disk.volumes[0];
            device.writeBlockResult = test.testVolume(RecordTexts::fieldText(volume.name), false,
                                                      device.drive.disk.diskNumber);
        }
        if (hash && device.isUwbDevice) {
            QString text;
            FirmwareHash::readFirmwareHash(device.drive.disk.diskNumber, &text);
            FirmwareHash::storeFirmwareHash(&device, text);
        }
    }
}
