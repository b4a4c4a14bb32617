#pragma once

#include <QObject>
#include <QString>

// Reads and checks a USB write-blocker's firmware hash on a thread of its own.
class UsbWbWorker : public QObject {
    Q_OBJECT
public:
    explicit UsbWbWorker(QObject *parent = nullptr) : QObject(parent) {}

signals:
    // Declared for the progress dialog; the read reports no progress.
    void progressChanged(int progress, QString status);
    // Once per calculateFirmwareHash, also when the read fails (empty hash).
    void firmwareHashComplete(QString hash, bool verified);

public slots:
    void calculateFirmwareHash(int diskNumber);
};
