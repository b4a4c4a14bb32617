#pragma once

#include <QDateTime>
#include <QObject>

#include <atomic>
#include <vector>

#include "device/Device.h"
#include "device/IncompatibleDevice.h"
#include "hvSingleton.h"

// Owns the results of the last scan: the accepted devices and the rejected
// ones. Lives on the scan thread, where Scan() runs; the GUI thread reads the
// results between the end of one scan and the start of the next. The program
// creates its one manager directly, never through the singleton's functions.
class DeviceIoManager : public QObject, public hvSingleton<DeviceIoManager> {
    Q_OBJECT
public:
    explicit DeviceIoManager(QObject *parent = nullptr);

    // Refreshes the SMART values of device index on the caller's thread.
    void getSmartData(int index);

    int deviceCount() const;
    // A default Device for an index outside the list.
    Device device(int i) const;
    // Null for an index outside the list; valid until the next scan starts.
    Device *devicePointer(int i);
    int incompatibleCount() const;
    // A default record for an index outside the list.
    IncompatibleDevice incompatibleDevice(int i) const;
    // Null until the first scan ends.
    QDateTime lastScanTime() const;

signals:
    void Finished();
    void SmartDataRetrieved();

public slots:
    void OnFinished();
    // A scan that arrives while one runs is ignored: both would work on the
    // same lists and the same device library.
    void Scan();

private:
    QDateTime m_lastScanTime;
    std::vector<Device> m_devices;
    std::vector<IncompatibleDevice> m_incompatible;
    std::atomic<bool> m_busy{false};
};
