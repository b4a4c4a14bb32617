// The platform test classes, one per source file, run in this order.
#ifndef TESTS_PLATFORM_TESTCLASSES_H
#define TESTS_PLATFORM_TESTCLASSES_H

#include <QObject>
#include <memory>
#include <vector>

QObject *NewRecordEncodingTest();
QObject *NewRegistryTest();
QObject *NewFaultsTest();
QObject *NewRigFilesTest();
QObject *NewRigStateTest();
QObject *NewStandInsTest();
QObject *NewHostPathsTest();
QObject *NewDemoRigTest();

// Creates one instance per factory in the order listed. main runs them in that order and ORs their
// results, so any failing class makes the exit status nonzero.
inline std::vector<std::unique_ptr<QObject>> AllPlatformTests()
{
    std::vector<std::unique_ptr<QObject>> tests;
    for (auto make : {NewRecordEncodingTest, NewRegistryTest, NewFaultsTest, NewRigFilesTest,
                      NewRigStateTest, NewStandInsTest, NewHostPathsTest, NewDemoRigTest})
        tests.emplace_back(make());
    return tests;
}

#endif
