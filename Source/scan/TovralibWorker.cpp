/*
 * Drives the device library for one device's SMART refresh. Each call starts and shuts down the
 * library itself. Each path ends by emitting ScanDone.
 */
#include "scan/TovralibWorker.h"

#include "tovralib.h"

namespace {
// Slot of SMART attribute 194 (temperature): a read that lacks it is no read.
constexpr int kTemperatureSlot = 12;
} // namespace

TovralibWorker::TovralibWorker(std::vector<Device> *devices, QObject *parent)
    : QObject(parent), m_devices(devices)
{
}

void TovralibWorker::Scan()
{
    if (LibInitDefault() != 0) LibRescan(0, 1, 0);
    LibShutdown();
    emit ScanDone();
}

void TovralibWorker::GetSmartData(int index)
{
    // An index outside the list still emits ScanDone, so a waiting caller is answered.
    if (index < 0 || static_cast<size_t>(index) >= m_devices->size()) {
        emit ScanDone();
        return;
    }
    // A zero result means the library did not start; nothing is read and no shutdown follows.
    if (LibInitDefault() == 0) {
        emit ScanDone();
        return;
    }
    Device &device = (*m_devices)[static_cast<size_t>(index)];
    SMART_DATA smart; // every value -1
    // A failed read, or one without temperature, leaves the old values and smartValid as they
    // were.
    if (LibRefreshSmart(device.drive.disk.diskNumber, &smart) == 1 &&
        smart.values[kTemperatureSlot] != -1) {
        device.drive.smartValid = true;
        device.drive.smart = smart;
    }
    LibShutdown();
    emit ScanDone();
}
