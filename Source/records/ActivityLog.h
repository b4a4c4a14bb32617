#pragma once

#include <QDateTime>
#include <QList>
#include <QMultiHash>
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
    enum class Opening { Now, Later };
    // Opens the file and creates the tables when missing (openFile): now, or
    // Later, when the owner calls openFile; until then every statement does
    // nothing.
    explicit ActivityLog(Opening opening = Opening::Now);
    ~ActivityLog();

    void openFile();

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
    // The row that addDevice gave a product in the batch still open, as a
    // lookup of its product id, name and serial would find it; -1 when
    // that cannot be told without the lookup.
    int addedRowid(int productId, const QString &name, const QString &serial);
    // Runs a statement that may insert rows but changes no product's row.
    void insert(const char *sql, std::initializer_list<QVariant> values);

    LogDeviceRecord m_current;
    // The products that addDevice inserted, with their rows, in batch
    // m_addedInBatch, while the connection's count of changed rows is
    // m_addedChanges: any change but an insert of the log's own (a row
    // deleted, a serial lengthened, another statement) makes the lookup
    // decide again. By serial: a scan may add many products.
    QMultiHash<QString, LogDeviceRecord> m_added;
    quint64 m_addedInBatch = 0;
    qint64 m_addedChanges = 0;
};
