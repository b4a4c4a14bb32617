// Runs every test class of the platform layer in one executable.
#include <QCoreApplication>
#include <QtTest>

#include "TestClasses.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (const auto &test : AllPlatformTests())
        status |= QTest::qExec(test.get(), argc, argv);
    return status;
}
