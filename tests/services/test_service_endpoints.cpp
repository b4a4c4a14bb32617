// Where the clients send their calls: a test's setting, else a stand-in that the environment
// names, else the built-in host.
#include "ServiceEndpoints.h"

#include <QtTest>

class TestServiceEndpoints : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void choice_data();
    void choice();
};

// Both variables and both settings are emptied, so the next row starts from the built-in host
// unless it sets something itself.
void TestServiceEndpoints::cleanup()
{
    qunsetenv(ServiceEndpoints::firmwareVariable);
    qunsetenv(ServiceEndpoints::appUpdateVariable);
    ServiceEndpoints::setFirmware({});
    ServiceEndpoints::setAppUpdate({});
}

void TestServiceEndpoints::choice_data()
{
    // The firmware service's variable; the application-update service's is the same with "a"
    // appended. Null: neither is set.
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("appUpdate");

    // The row values below expect these two addresses to be returned unchanged.
    const QString stand = QStringLiteral("http://127.0.0.1:8080/f");
    const QString test = QStringLiteral("http://127.0.0.1:9/t");
    QTest::newRow("built-in") << QByteArray() << QString() << ServiceEndpoints::firmwareBuiltIn
                              << ServiceEndpoints::appUpdateBuiltIn;
    // A variable that is set but empty counts the same as one that is not set.
    QTest::newRow("empty variable")
        << QByteArray("") << QString() << ServiceEndpoints::firmwareBuiltIn
        << ServiceEndpoints::appUpdateBuiltIn;
    QTest::newRow("stand-in") << stand.toLatin1() << QString() << stand << stand + "a";
    // With both a variable and a setting present, the setting is used for both services.
    QTest::newRow("the test's setting wins") << stand.toLatin1() << test << test << test;
}

void TestServiceEndpoints::choice()
{
    QFETCH(QByteArray, environment);
    QFETCH(QString, setting);
    // A null environment sets neither variable. An empty one sets both to empty, with no "a"
    // appended, so it stays empty.
    if (!environment.isNull()) {
        qputenv(ServiceEndpoints::firmwareVariable, environment);
        qputenv(ServiceEndpoints::appUpdateVariable,
                environment.isEmpty() ? environment : environment + "a");
    }
    ServiceEndpoints::setFirmware(setting);
    ServiceEndpoints::setAppUpdate(setting);

    // The endpoint comes back as bytes, so it is decoded with the local 8-bit encoding before the
    // comparison.
    QTEST(QString::fromLocal8Bit(ServiceEndpoints::firmware()), "firmware");
    QTEST(QString::fromLocal8Bit(ServiceEndpoints::appUpdate()), "appUpdate");
}

QTEST_GUILESS_MAIN(TestServiceEndpoints)

#include "test_service_endpoints.moc"
