#pragma once

#include <QObject>
#include <QString>

#include "device/Device.h"

// The states a write-block test reports through stateChange.
enum WriteBlockTestState {
    WriteBlockTestFailed = 0,
    WriteBlockTestStart = 1,
    WriteBlockTestReadOnly = 2,
    WriteBlockTestWriting = 3,
    WriteBlockTestUnmounting = 4,
    WriteBlockTestRemounting = 5,
    WriteBlockTestChecking = 6,
    WriteBlockTestFileFound = 7,
    WriteBlockTestVerdict = 8,
    WriteBlockTestComplete = 9,
};

struct WriteBlockTestPaths {
    QString diskNode;   // whole disk of the volume, as diskutil lists it: /dev/disk2
    QString volumePath; // <volumes root>/<name>
    QString testFolder; // <volume path>/TOVRATESTFILES
    QString testFile;   // <test folder>/TOVRATESTFILE<ms since the epoch>.txt
};

// Tells whether a device really blocks writes: writes an empty file to a
// mounted volume, remounts the volume and looks for the file. A device other
// than a USB write-blocker is remounted with diskutil; on a USB write-blocker
// the user presses the remount button when asked. Runs synchronously on the
// calling thread; one object may run several tests in turn, never two at once.
class WriteBlockTest : public QObject {
    Q_OBJECT
public:
    static constexpr int kProcessTimeoutMs = 30000;

    explicit WriteBlockTest(QObject *parent = nullptr);

    // Runs the test on the volume of that name under the volumes root and
    // returns the result: WriteBlockResult's kReadWrite, kWriteBlocked or
    // kFailed. With the device's disk number (N of diskN), a volume that
    // diskutil places on another disk fails the test before anything is
    // written: the name in a device record may be cut to its field, or stale,
    // and name a volume of another drive.
    int testVolume(const QString &volumeName, bool isUsbClampwell, int diskNumber = -1);
    int result() const { return m_result; }

    // How long a helper program may run; tests shorten it.
    void setProcessTimeout(int milliseconds) { m_processTimeoutMs = milliseconds; }

signals:
    void stateChange(int writeBlockTestState, QString message);
    void done();
    void error(QString message);

public slots:
    // Runs the test again on the last volume (as a device other than a USB
    // write-blocker); with none yet it fails at once.
    void startTest();
    void startTestVolume(QString volumeName, bool isUsbClampwell);
    void startTestVolume(QString volumeName, bool isUsbClampwell, int diskNumber);
    void startTestVolume(QString volumeName);
    // The name is taken as the volume's name.
    void startTest(QString deviceName);

private:
    void setState(int state, const QString &message);
    int fail(const QString &message);
    bool setVolume(const QString &volumeName);
    bool isReadOnly();
    QString writeTestFile();
    bool setMounted(bool mount);
    bool waitForVolume(const QString &path);
    bool waitForRemount(const QString &path);
    void removeTestFolder();

    int m_result = WriteBlockResult::kFailed;
    int m_state = 0;
    QString m_message;
    QString m_volumeName;
    int m_diskNumber = -1; // the drive's disk; -1 when the caller does not say
    WriteBlockTestPaths m_paths;
    int m_processTimeoutMs = kProcessTimeoutMs;
};
