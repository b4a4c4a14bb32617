// The scan cycle of a 64-device rig in the real main window (offscreen, on a
// fresh log each round, so that every device is new): the GUI thread's time
// from the end of the scan thread to the closing of the scan dialog
// (rescanDone: device list, log, page refresh), once with the activity log
// and once with its file blocked, so that every statement of the log does
// nothing. The difference is the logging. Its baseline: the same rows (64
// products, 64 detection entries) inserted with SQLite in one transaction,
// with the journal settings the log uses.
#include "BenchRig.h"
#include "Measure.h"
#include "Rig.h"
#include "common/ProgressUpload.h"
#include "common/WorkerThread.h"
#include "mainwindow/lmx3.h"
#include "records/ActivityLog.h"
#include "records/AppSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include <cstdio>

namespace {

// 64 devices; a few in a smoke run.
const int kDevices = bench::Smoke() ? 8 : 64;

// Times rescanDone: from the queued call that the end of the scan thread
// brings to the GUI thread's side of it, to the scan dialog's closing.
class RescanDoneWatch : public QObject {
public:
    double seconds() const { return m_ended > m_started ? m_ended - m_started : -1; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && m_started == 0 &&
            qobject_cast<WorkerThread *>(watched))
            m_started = bench::Now();
        else if (event->type() == QEvent::Hide && m_started != 0 && m_ended == 0 &&
                 qobject_cast<ProgressUpload *>(watched))
            m_ended = bench::Now();
        return false;
    }

private:
    double m_started = 0;
    double m_ended = 0;
};

void removeLog()
{
    const QString path = ActivityLog::databasePath();
    QDir(path).removeRecursively();
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// One first scan in a new window; the seconds of its rescanDone.
double FirstScan(bool logUsable)
{
    removeLog();
    if (!logUsable) QDir().mkpath(ActivityLog::databasePath()); // a folder: SQLite cannot open it
    double seconds = -1;
    {
        LMX3 window;
        RescanDoneWatch watch;
        qApp->installEventFilter(&watch);
        while (watch.seconds() < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        qApp->removeEventFilter(&watch);
        seconds = watch.seconds();
        const auto *list = window.findChild<QComboBox *>(QStringLiteral("comboDeviceList"));
        if (!list || list->count() != kDevices) {
            std::fprintf(stderr, "the window lists other than %d devices\n", kDevices);
            std::exit(1);
        }
    }
    if (logUsable) {
        ActivityLog log;
        QStringList entries;
        log.entries(&entries, -1);
        if (entries.size() != kDevices) {
            std::fprintf(stderr, "the log holds %d detection entries of %d\n", int(entries.size()),
                         kDevices);
            std::exit(1);
        }
    }
    return seconds;
}

void Exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void Insert(sqlite3 *db, const char *sql, const std::vector<std::string> &texts, int64_t a,
            int64_t b)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, a);
    sqlite3_bind_int64(statement, 2, b);
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(statement, int(i) + 3, texts[i].c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) != SQLITE_DONE) std::exit(1);
    sqlite3_finalize(statement);
}

// The same rows in one transaction, on a fresh file.
double OneTransaction(const std::string &folder, int round)
{
    const std::string path = folder + "/baseline-" + std::to_string(round) + ".sqlite";
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=FULL");
    Exec(db, "CREATE TABLE IF NOT EXISTS `devices` (      `product_id` INTEGER NOT NULL,      "
             "`name` TEXT NOT NULL ,      `serial` TEXT NOT NULL ,      `firmware` TEXT,      "
             "PRIMARY KEY (`product_id`, `serial`))");
    Exec(db, "CREATE TABLE IF NOT EXISTS `activity` (      `timestamp` INTEGER NOT NULL ,      "
             "`device_id` INTEGER NOT NULL,      `details` TEXT,      FOREIGN KEY (`device_id`)  "
             "REFERENCES `devices`(rowid),      PRIMARY KEY (`timestamp`, `device_id`))");
    const double seconds = bench::Time([&] {
        Exec(db, "BEGIN");
        for (int i = 0; i < kDevices; ++i) {
            char serial[32], details[160];
            std::snprintf(serial, sizeof serial, "FB4-%07d", i);
            std::snprintf(details, sizeof details,
                          "Detected Forensic Berth (FB4-%07d) connected to drive Keswick KS1000 "
                          "(KS1-%06d).",
                          i, i);
            Insert(db, "INSERT INTO devices VALUES(?1, ?3, ?4, ?5)",
                   {"Forensic Berth", serial, "4.0.1"}, 54, 0);
            Insert(db, "INSERT INTO activity VALUES(?1, ?2, ?3)", {details}, 1700000000, i + 1);
        }
        Exec(db, "COMMIT");
    });
    sqlite3_close(db);
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string folder = bench::TempFolder("lmx-bench-scan-cycle");
    const QByteArray home = QByteArray::fromStdString(folder + "/home");
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(lumaris);
    QApplication app(argc, argv);
    AppSettings::setWarnings(false, false, false, false);
    AppSettings::setDetect(false, false);
    if (!bench::LoadRig(kDevices, folder)) return 2;

    std::vector<double> withLog, withoutLog, baseline;
    FirstScan(true);
    FirstScan(false);
    // The logging is the difference of two medians about ten times its size,
    // each as noisy as the window's pages make it: with a few rounds that
    // noise decides the figure (seven gave the logging a negative time).
    for (int round = 0, rounds = bench::Rounds(101); round < rounds; ++round) {
        withLog.push_back(FirstScan(true));
        withoutLog.push_back(FirstScan(false));
        baseline.push_back(OneTransaction(folder, round));
    }
    removeLog();
    rig::Unload();
    bench::RemoveTree(folder);

    const double total = bench::Median(withLog);
    const double logging = total - bench::Median(withoutLog);
    const double oneTransaction = bench::Median(baseline);
    std::fprintf(stderr,
                 "rescanDone of %d devices: %s with the log, %s without; the same rows "
                 "in one transaction %s\n",
                 kDevices, bench::Ms(total).c_str(), bench::Ms(bench::Median(withoutLog)).c_str(),
                 bench::Ms(oneTransaction).c_str());
    bench::Row("scan cycle of " + std::to_string(kDevices) +
                   " devices: logging in rescanDone vs same rows in one transaction",
               bench::Ms(logging) + " of " + bench::Ms(total), bench::Ms(oneTransaction),
               bench::Ratio(logging, oneTransaction), "<= 2x");
    return 0;
}
