#pragma once

#include <QObject>

#include <vector>

#include "device/Device.h"

// Refreshes the SMART values of one scanned device through the device
// library, on the caller's thread.
class TovralibWorker : public QObject {
    Q_OBJECT
public:
    explicit TovralibWorker(std::vector<Device> *devices, QObject *parent = nullptr);

signals:
    void ScanDone();

public slots:
    // Starts the library, enumerates and shuts it down again, keeping nothing.
    void Scan();
    void GetSmartData(int index);

private:
    std::vector<Device> *m_devices;
};
