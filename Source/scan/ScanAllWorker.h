#pragma once

#include <QObject>

#include <vector>

#include "device/Device.h"
#include "device/IncompatibleDevice.h"

// One whole scan: enumerates the devices through the device library, sorts
// them into accepted and incompatible ones and, when the settings ask for it,
// runs the write-block test and reads the firmware hash of each accepted
// device with a mounted volume. Works on the manager's lists.
class ScanAllWorker : public QObject {
    Q_OBJECT
public:
    ScanAllWorker(std::vector<Device> *devices, std::vector<IncompatibleDevice> *incompatible,
                  QObject *parent = nullptr);

signals:
    void ScanDone();

public slots:
    void Scan();

private:
    void enumerate();
    void runDetectionChecks();

    std::vector<Device> *m_devices;
    std::vector<IncompatibleDevice> *m_incompatible;
};
