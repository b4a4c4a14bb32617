#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "records/LogDeviceRecord.h"
#include "records/SqliteDatabase.h"

// The activity log in "log.sqlite": every product seen and its dated entries.
// Entries belong to the current device, and are written only while that
// device has a row. A file that cannot be opened, read or written is left as
// it is (see SqliteDatabase): nothing more is written to it, a list that
// cannot be read whole comes back empty, and failed() tells the caller.
class ActivityLog : public SqliteDatabase {
public:
    ActivityLog();
    ~ActivityLog();

    static QString databasePath();

    void createTables();
    void setDevice(int productId, const QString &name, const QString &serial);
    int currentDeviceId();
    int lookupDeviceId(int productId, const QString &name, const QString &serial);
    void addDevice(int productId, const QString &name, const QString &serial,
                   const QString &firmware);

    void addEntry(const QString &details, const QDateTime *when = nullptr);
    void logDetection(const QString &driveModel, const QString &driveSerial, const QDateTime *when,
                      const int *readWriteStatus);
    void logFirmwareChanged(const QString &m_current, const QString &previous);
    void logFirmwareHash(const QString &hash, bool verified);
    void logWriteBlockTest(int result);
    void logHpaDcoChanged(int from, int to);
    void logFirmwareCheck(bool succeeded, bool updateFound, const QString &newVersion);

    void clearLog(int deviceId);
    // Each list is given whole or not at all.
    void devices(QList<QPair<QString, int>> *out);
    void entries(QStringList *out, int deviceId);

private:
    QString labelName() const;
    QString labelSerial() const;

    LogDeviceRecord m_current;
};
