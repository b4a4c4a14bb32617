/*
 * Runs each update-service test class in turn under one QCoreApplication, and exits with 1 if any
 * class had a failure.
 */
#include "ServiceTests.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (auto make : {newWireTests, newFirmwareSoapTests, newAppUpdateSoapTests, newTimeOutTests}) {
        std::unique_ptr<QObject> tests(make());
        failed += QTest::qExec(tests.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
