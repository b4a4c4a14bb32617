/*
 * Keeps the accepted and rejected device lists and hands their filling to the worker classes. An
 * atomic flag keeps a scan and a SMART refresh from running at the same time. Index reads are
 * bounds-checked.
 */
#include "scan/DeviceIoManager.h"

#include "scan/ScanAllWorker.h"
#include "scan/TovralibWorker.h"

namespace {

// Marks the manager busy for one use of the device library; a second use
// that arrives meanwhile is turned away.
class BusyGuard {
public:
    // exchange(true) sets the flag and returns its old value; only a guard that found it clear
    // owns it and clears it again, so a refused guard never releases another's hold.
    explicit BusyGuard(std::atomic<bool> &busy) : m_busy(busy), m_owned(!busy.exchange(true)) {}
    ~BusyGuard()
    {
        if (m_owned) m_busy = false;
    }
    bool owned() const { return m_owned; }

private:
    std::atomic<bool> &m_busy;
    bool m_owned;
};

} // namespace

DeviceIoManager::DeviceIoManager(QObject *parent) : QObject(parent) {}

void DeviceIoManager::Scan()
{
    BusyGuard guard(m_busy);
    if (!guard.owned()) return;
    // The worker clears and refills both lists in place, through pointers to them.
    ScanAllWorker worker(&m_devices, &m_incompatible);
    worker.Scan();
    // Finished is emitted on the thread that ran Scan, only for a scan that ran.
    OnFinished();
}

void DeviceIoManager::OnFinished()
{
    m_lastScanTime = QDateTime::currentDateTime();
    emit Finished();
}

void DeviceIoManager::getSmartData(int index)
{
    BusyGuard guard(m_busy);
    if (!guard.owned()) return;
    TovralibWorker worker(&m_devices);
    worker.GetSmartData(index);
    // Emitted even when the index is out of range or the library did not start.
    emit SmartDataRetrieved();
}

int DeviceIoManager::deviceCount() const
{
    return static_cast<int>(m_devices.size());
}

Device DeviceIoManager::device(int i) const
{
    if (i < 0 || i >= deviceCount()) return Device();
    return m_devices[static_cast<size_t>(i)];
}

Device *DeviceIoManager::devicePointer(int i)
{
    if (i < 0 || i >= deviceCount()) return nullptr;
    return &m_devices[static_cast<size_t>(i)];
}

int DeviceIoManager::incompatibleCount() const
{
    return static_cast<int>(m_incompatible.size());
}

IncompatibleDevice DeviceIoManager::incompatibleDevice(int i) const
{
    if (i < 0 || i >= incompatibleCount()) return IncompatibleDevice();
    return m_incompatible[static_cast<size_t>(i)];
}

QDateTime DeviceIoManager::lastScanTime() const
{
    return m_lastScanTime;
}
