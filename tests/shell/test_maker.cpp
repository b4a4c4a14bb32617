// The maker's addresses: every one a placeholder under example.com, the web
// pages under the one web site, the e-mail addresses at the same domain.
#include <QtTest>

#include "common/Maker.h"

class TestMaker : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
};

// Each row pairs an address with whether it is an e-mail address, and addresses() checks the two
// kinds in separate branches.
void TestMaker::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("email");

    QTest::newRow("web site") << QString::fromLatin1(Maker::kWebSite) << false;
    QTest::newRow("product page") << Maker::productPage() << false;
    QTest::newRow("Tunewright download page") << Maker::tunewrightDownloadPage() << false;
    QTest::newRow("support") << QString::fromLatin1(Maker::kSupportEmail) << true;
    QTest::newRow("sales") << QString::fromLatin1(Maker::kSalesEmail) << true;
}

void TestMaker::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, email);
    const QString domain = QString::fromLatin1(Maker::kDomain);
    // The domain check runs for every row, so a domain that leaves the reserved example zone fails
    // all five rows at once.
    QVERIFY2(domain.endsWith(QLatin1String(".example.com")), qPrintable(domain));

    if (email) {
        // An e-mail address passes only with exactly one '@', a non-empty local part, and the
        // domain itself after the '@', not a host below it.
        QCOMPARE(address.count(QLatin1Char('@')), 1);
        QVERIFY(!address.section(QLatin1Char('@'), 0, 0).isEmpty());
        QCOMPARE(address.section(QLatin1Char('@'), 1), domain);
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(address));
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.host(), Maker::webHost());
    // The added '.' requires the host to sit strictly below the domain, so the bare domain as host
    // would fail here.
    QVERIFY2(url.host().endsWith(QLatin1Char('.') + domain), qPrintable(url.host()));
    // Each page must begin with the web site's own text, which keeps every page on that one site.
    QVERIFY2(address.startsWith(QLatin1String(Maker::kWebSite)), qPrintable(address));
}

QTEST_APPLESS_MAIN(TestMaker)
#include "test_maker.moc"
