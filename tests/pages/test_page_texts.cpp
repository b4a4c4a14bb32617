// The text shapes the pages share.
#include <QtTest>

#include "common/PageTexts.h"

using namespace PageTexts;

// Data-driven QtTest: shapes_data calls each PageTexts helper while building the rows and pairs
// the result with the exact string it must equal, then shapes compares each pair.
class TestPageTexts : public QObject {
    Q_OBJECT
private slots:
    void shapes_data();
    void shapes();
};

void TestPageTexts::shapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The two fixed texts are gray and italic. The colouredText rows below show that each colour
    // constant becomes a lowercase colour name in the font tag (kSeaGreen gives 'seagreen') and
    // that the inner markup is kept unchanged.
    QTest::newRow("unavailable") << unavailableText()
                                 << "<font color='gray'><i>Unavailable</i></font>";
    QTest::newRow("value not stored")
        << valueNotStoredText() << "<font color='gray'><i>Value not stored.</i></font>";
    QTest::newRow("write-blocked") << colouredText(kSeaGreen, "<b>Write-blocked</b>")
                                   << "<font color='seagreen'><b>Write-blocked</b></font>";
    QTest::newRow("read/write") << colouredText(kCrimson, "<b>read/write</b>")
                                << "<font color='crimson'><b>read/write</b></font>";
    QTest::newRow("note") << colouredText(kGray, "Not tested.")
                          << "<font color='gray'>Not tested.</font>";
    // The text goes in once, as given: a %1 in it is not filled again.
    QTest::newRow("placeholder in the text")
        << colouredText(kGray, "%1 %2") << "<font color='gray'>%1 %2</font>";
}

void TestPageTexts::shapes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

QTEST_MAIN(TestPageTexts)
#include "test_page_texts.moc"
