// The records area's tests, one Qt Test class per file, run in turn.
#include <QCoreApplication>

int runCapacityTextsTests(int argc, char **argv);
int runSqliteDatabaseTests(int argc, char **argv);
int runActivityLogTests(int argc, char **argv);
int runDeviceReportTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runCapacityTextsTests(argc, argv);
    failed += runSqliteDatabaseTests(argc, argv);
    failed += runActivityLogTests(argc, argv);
    failed += runDeviceReportTests(argc, argv);
    return failed ? 1 : 0;
}
