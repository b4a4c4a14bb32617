#include "records/ActivityLog.h"

#include <QDir>

#include <climits>

#include "device/CapacityTexts.h"
#include "device/Device.h"
#include "records/SqliteBatch.h"

// Every value reaches SQLite as a bound parameter: names, serials and
// firmware come from devices, and a quote in one of them must neither break
// the statement nor change what it does.
namespace {

const char *const CreateDevices =
    "CREATE TABLE IF NOT EXISTS `devices` (      `product_id` INTEGER NOT NULL,      `name` TEXT "
    "NOT NULL ,      `serial` TEXT NOT NULL ,      `firmware` TEXT,      PRIMARY KEY "
    "(`product_id`, `serial`))";
const char *const CreateActivity =
    "CREATE TABLE IF NOT EXISTS `activity` (      `timestamp` INTEGER NOT NULL ,      `device_id` "
    "INTEGER NOT NULL,      `details` TEXT,      FOREIGN KEY (`device_id`)  REFERENCES "
    "`devices`(rowid),      PRIMARY KEY (`timestamp`, `device_id`))";

const char *const InsertDevice =
    "INSERT INTO 'devices' ('product_id', 'name','serial','firmware') VALUES ( ?1, ?2, ?3, ?4 )";
const char *const LengthenSerial =
    "UPDATE `devices` SET `serial` = ?1 WHERE `rowid` = ?2 AND length( `serial` ) < length( ?1 )";
const char *const ReadFirmware = "SELECT `firmware` FROM `devices` WHERE `rowid` = ?1 ";
const char *const StoreFirmware =
    "UPDATE `devices` SET `firmware` = ?1 WHERE `rowid` = ?2 AND `firmware` != ?1 ";
// The stored serial equals the new one, or one of the two is the other with
// one more character at its end: a serial read one character short. Serials
// that merely share their beginning (BB3-00003, BB3-00004) are other products.
// Each part finds its rows through the primary key, the equal serial first.
// Last, a product renamed in the catalog keeps its row: same product id, same
// serial. One statement: a product seen for the first time is looked for
// once, not twice.
const char *const LookupDevice =
    "SELECT `rowid` FROM `devices` WHERE `product_id` = ?1 AND `name` = ?2 AND `serial` = ?3 "
    "UNION ALL "
    "SELECT `rowid` FROM `devices` WHERE `product_id` = ?1 AND `name` = ?2 AND length( ?3 ) > 0 "
    "AND `serial` = substr( ?3, 1, length( ?3 ) - 1 ) "
    "UNION ALL "
    "SELECT `rowid` FROM `devices` WHERE `product_id` = ?1 AND `name` = ?2 AND `serial` > ?3 "
    "AND `serial` <= ?3 || char( 1114111 ) AND length( `serial` ) = length( ?3 ) + 1 "
    "AND substr( `serial`, 1, length( ?3 ) ) = ?3 "
    "UNION ALL "
    "SELECT `rowid` FROM `devices` WHERE `product_id` = ?1 AND `serial` = ?3 "
    "LIMIT 1";
// One entry per product and second is all the schema allows; a second entry
// in the same second is appended to the first instead of being dropped. No
// upsert clause: SQLite before 3.24 would reject the statement, and with it
// every entry.
const char *const InsertEntry =
    "INSERT OR REPLACE INTO `activity`( `timestamp`, `device_id`, `details` ) VALUES( ?1, ?2, "
    "coalesce( ( SELECT `details` || ' ' FROM `activity` WHERE `timestamp` = ?1 AND "
    "`device_id` = ?2 ), '' ) || ?3 )";
const char *const ListDevices = "SELECT `name`, `serial`, `rowid` FROM `devices` ";
const char *const ListEntries =
    "SELECT datetime( `timestamp`, 'unixepoch', 'localtime' ) AS `time`, details FROM `activity` ";
const char *const EntryFilter = "WHERE `device_id` = ?1 ";
const char *const EntryOrder = "ORDER BY `timestamp` DESC";
const char *const ClearDevices = "DELETE FROM `devices` %1";
const char *const ClearEntries = "DELETE FROM `activity` %1";
const char *const ClearDeviceFilter = "WHERE `rowid` = ?1";
const char *const ClearEntryFilter = "WHERE `device_id` = ?1";

int rowidOf(const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok, 10);
    return ok ? id : -1;
}

} // namespace

ActivityLog::ActivityLog(Opening opening)
{
    if (opening == Opening::Now) openFile();
}

void ActivityLog::openFile()
{
    open(databasePath());
    createTables();
}

ActivityLog::~ActivityLog() = default;

QString ActivityLog::databasePath()
{
    return QDir::homePath() + "/Library/Application Support/Tovra/Lumaris/log.sqlite";
}

void ActivityLog::createTables()
{
    query(CreateDevices);
    query(CreateActivity);
}

void ActivityLog::setDevice(int productId, const QString &name, const QString &serial)
{
    m_current = LogDeviceRecord(productId, name, serial);
    m_current.rowid = lookupDeviceId(productId, name, serial);
}

int ActivityLog::currentDeviceId()
{
    return lookupDeviceId(m_current.productId, m_current.name, m_current.serial);
}

int ActivityLog::lookupDeviceId(int productId, const QString &name, const QString &serial)
{
    const int added = addedRowid(productId, name, serial);
    if (added != -1) return added;
    query(LookupDevice, {productId, name, serial});
    return rowCount() == 1 ? rowidOf(value("rowid", 0)) : -1;
}

void ActivityLog::addDevice(int productId, const QString &name, const QString &serial,
                            const QString &firmware)
{
    setDevice(productId, name, serial);
    if (m_current.rowid == -1) {
        // The new row becomes current only at the next setDevice.
        const qint64 before = rowsChanged();
        insert(InsertDevice, {productId, name, serial, firmware});
        // Within the batch that holds the file, a lookup of the product finds
        // its new row, the only one with its product id and serial, first.
        // The main window looks each new product up again at once.
        const qint64 rowid = lastInsertedRowid();
        if (openBatch() != 0 && rowsChanged() == before + 1 && rowid >= 0 && rowid <= INT_MAX) {
            LogDeviceRecord added(productId, name, serial);
            added.rowid = int(rowid);
            m_added.insert(serial, added);
        }
        return;
    }
    query(LengthenSerial, {serial, m_current.rowid});
    query(ReadFirmware, {m_current.rowid});
    if (rowCount() < 1) return;
    const QString stored = value("firmware", 0);
    if (stored != firmware) {
        logFirmwareChanged(firmware, stored);
        query(StoreFirmware, {firmware, m_current.rowid});
    }
}

void ActivityLog::addEntry(const QString &details, const QDateTime *when)
{
    if (m_current.rowid == -1) return;
    const QDateTime at = when ? *when : QDateTime::currentDateTime();
    insert(InsertEntry, {at.toSecsSinceEpoch(), m_current.rowid, details});
}

int ActivityLog::addedRowid(int productId, const QString &name, const QString &serial)
{
    if (m_added.isEmpty()) return -1;
    if (openBatch() != m_addedInBatch || rowsChanged() != m_addedChanges) {
        m_added.clear();
        return -1;
    }
    for (auto added = m_added.constFind(serial); added != m_added.cend() && added.key() == serial;
         ++added)
        if (added->productId == productId && added->name == name) return added->rowid;
    return -1;
}

void ActivityLog::insert(const char *sql, std::initializer_list<QVariant> values)
{
    const quint64 batch = openBatch();
    const bool kept = batch != 0 && batch == m_addedInBatch && rowsChanged() == m_addedChanges;
    query(sql, values);
    if (!kept) m_added.clear();
    m_addedInBatch = batch;
    m_addedChanges = rowsChanged();
}

QString ActivityLog::labelName() const
{
    return m_current.name.isEmpty() ? QStringLiteral("unknown device") : m_current.name;
}

QString ActivityLog::labelSerial() const
{
    return m_current.serial.isEmpty() ? QString() : " (" + m_current.serial + ")";
}

void ActivityLog::logDetection(const QString &driveModel, const QString &driveSerial,
                               const QDateTime *when, const int *readWriteStatus)
{
    if (m_current.name.isEmpty() && driveModel.isEmpty()) return;
    // Put together in one buffer: a scan writes one for every new device.
    QString text;
    text.reserve(64 + m_current.name.size() + m_current.serial.size() + driveModel.size() +
                 driveSerial.size());
    text += QLatin1String("Detected");
    if (!m_current.name.isEmpty()) {
        text += QLatin1Char(' ');
        text += m_current.name;
        if (!m_current.serial.isEmpty()) {
            text += QLatin1String(" (");
            text += m_current.serial;
            text += QLatin1Char(')');
        }
        if (!driveModel.isEmpty()) text += QLatin1String(" connected to");
    }
    if (!driveModel.isEmpty()) {
        text += QLatin1String(" drive ");
        text += driveModel;
        if (!driveSerial.isEmpty()) {
            text += QLatin1String(" (");
            text += driveSerial;
            text += QLatin1Char(')');
        }
    }
    text += QLatin1Char('.');
    if (readWriteStatus && m_current.name.contains("Forensic DuoBerth", Qt::CaseInsensitive)) {
        const QString status = CapacityTexts::readWriteStatusText(*readWriteStatus);
        if (!status.isEmpty()) text += " Device is " + status.toLower() + ".";
    }
    addEntry(text, when);
}

void ActivityLog::logFirmwareChanged(const QString &currentFirmware, const QString &previous)
{
    QString text = QString("Firmware for %1%2 has changed since last detected.")
                       .arg(labelName(), labelSerial());
    if (!currentFirmware.isEmpty()) text += " Current: " + currentFirmware + ".";
    if (!previous.isEmpty()) text += " Previous: " + previous + ".";
    addEntry(text);
}

void ActivityLog::logFirmwareHash(const QString &hash, bool verified)
{
    addEntry(QString("Firmware hash calculated %1for %2%3. Hash: %4.")
                 .arg(verified ? "and verified " : "", labelName(), labelSerial(),
                      hash.isEmpty() ? "Unavailable" : hash));
}

void ActivityLog::logWriteBlockTest(int result)
{
    QString text =
        QString("Write-block test for %1%2 %3.")
            .arg(labelName(), labelSerial(),
                 result == WriteBlockResult::kFailed || result == WriteBlockResult::kNotTested
                     ? "failed to complete"
                     : "completed successfully");
    if (result == WriteBlockResult::kWriteBlocked)
        text += " The device is write-blocked.";
    else if (result == WriteBlockResult::kReadWrite)
        text += " The device is read/write.";
    addEntry(text);
}

void ActivityLog::logHpaDcoChanged(int from, int to)
{
    addEntry("HPA/DCO behavior changed from \"" + CapacityTexts::hpaDcoModeText(from) + "\" to \"" +
             CapacityTexts::hpaDcoModeText(to) + "\" for " + labelName() + labelSerial() + ".");
}

void ActivityLog::logFirmwareCheck(bool succeeded, bool updateFound, const QString &newVersion)
{
    QString text;
    if (!succeeded) {
        text = QString("Firmware check failed for %1%2.").arg(labelName(), labelSerial());
    } else if (updateFound) {
        text = QString("Firmware update found for %1%2.%3")
                   .arg(labelName(), labelSerial(),
                        newVersion.isEmpty() ? QString() : " Please update to " + newVersion + ".");
    } else {
        text = QString("No firmware updates found for %1%2.").arg(labelName(), labelSerial());
    }
    addEntry(text);
}

void ActivityLog::clearLog(int deviceId)
{
    const bool one = deviceId != -1;
    const QVariantList values = one ? QVariantList{deviceId} : QVariantList{};
    {
        // Both tables or neither: a product never loses its row but keeps
        // its entries, or the other way round.
        const SqliteBatch batch(*this);
        query(QString(ClearDevices).arg(one ? ClearDeviceFilter : ""), values);
        query(QString(ClearEntries).arg(one ? ClearEntryFilter : ""), values);
    }
    if (!one || deviceId == m_current.rowid) m_current.rowid = -1;
}

void ActivityLog::devices(QList<QPair<QString, int>> *out)
{
    if (!out) return;
    query(ListDevices);
    out->clear();
    if (lastStatementFailed()) return; // a list cut short is no list
    for (int row = 0; row < rowCount(); ++row) {
        QString label = value("name", row);
        const QString serial = value("serial", row);
        if (!serial.isEmpty()) label += " (" + serial + ")";
        out->append(qMakePair(label, value("rowid", row).toInt(nullptr, 10)));
    }
}

void ActivityLog::entries(QStringList *out, int deviceId)
{
    if (!out) return;
    QString sql = ListEntries;
    QVariantList values;
    if (deviceId != -1) {
        sql += EntryFilter;
        values << deviceId;
    }
    // Each line is put together in one reused buffer and becomes one text: a
    // log may hold many thousands of entries.
    QByteArray line;
    line.reserve(256);
    const int before = out->size();
    const auto addLine = [&](const Row &row) {
        if (row.columns() < 2) return;
        int timeSize = 0, detailsSize = 0;
        const char *time = row.text(0, &timeSize);
        const char *details = row.text(1, &detailsSize);
        line.resize(0);
        line += '[';
        line.append(time, timeSize);
        line += "] ";
        line.append(details, detailsSize);
        out->append(QString::fromUtf8(line.constData(), line.size()));
    };
    const bool whole = eachRow(sql + EntryOrder, values, addLine);
    // Entries cut short by a file that cannot be read would pass for the
    // whole log: none are given.
    if (!whole) out->erase(out->begin() + before, out->end());
}
