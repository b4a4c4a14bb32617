// The progress dialog and the busy indicator, offscreen.
#include <QtTest>

#include <QCloseEvent>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ClippedTexts.h"
#include "SourceTexts.h"
#include "common/ProgressUpload.h"
#include "common/ProgressUploadHandler.h"
#include "common/QProgressIndicator.h"
#include "mainwindow/AppStartup.h"
#include "mainwindow/MainWindowRules.h"
#include "pages/product/ProductPageTexts.h"

Q_DECLARE_METATYPE(QProgressIndicator::Geometry)

namespace {

// Every status text the program gives its progress dialogs, read from the
// code that gives them: whatever sets a dialog's label, anywhere in the
// program, and the write-block test's states, which reach the dialog through
// setProgress. A text added there joins the table by itself.
QStringList statusTexts(QStringList *unknown)
{
    const QHash<QString, QString> textFunctions{
        {QStringLiteral("hashProgressText"), ProductPageTexts::hashProgressText()},
        {QStringLiteral("testProgressText"), ProductPageTexts::testProgressText()},
        {QStringLiteral("scanProgressText"), MainWindowRules::scanProgressText()},
    };
    QStringList texts;
    QDirIterator files(QStringLiteral(LMX_SOURCE_DIR "/Source"), {QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        texts << textsOfCalls(files.next(),
                              {QStringLiteral("setLabelText"), QStringLiteral("setProgress")},
                              textFunctions, unknown);
    texts << textsOfCalls(QStringLiteral(LMX_SOURCE_DIR "/Source/scan/WriteBlockTest.cpp"),
                          {QStringLiteral("setState"), QStringLiteral("fail")}, textFunctions,
                          unknown);
    texts.removeDuplicates();
    texts.sort();
    return texts;
}

// What of the dialog's status line does not show: its text cut off by the
// label's box, or the label or the bar outside the dialog or over each other.
// Empty when the whole text shows.
QString cutOff(ProgressUpload &d)
{
    QLabel *label = d.findChild<QLabel *>();
    QProgressBar *bar = d.findChild<QProgressBar *>();
    if (!label || !bar) return QStringLiteral("no label or bar");
    QStringList faults = clippedTexts(d);
    if (!d.rect().contains(bar->geometry())) faults << QStringLiteral("the bar outside the dialog");
    if (label->geometry().intersects(bar->geometry())) faults << QStringLiteral("under the bar");
    return faults.join(QStringLiteral("; "));
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(lumaris); }
    void dialogShape();
    void dialogModes();
    void dialogStaysHiddenUntilShown();
    void setProgressAndHistory();
    void dialogStaysOpenAtHundred();
    void dialogClosesOnlyByItsUser();
    void handlerRelaysUtf8();
    void statusTextsGathered();
    void statusShownWhole_data();
    void statusShownWhole();
    void statusGrowsAboutItsCentre();
    void longStatusWraps();

    void indicatorGeometry_data();
    void indicatorGeometry();
    void indicatorPaintsLeadingCapsuleClockwise();
    void indicatorStoppedPainting();
    void indicatorDelay();
};

static QProgressBar *barOf(ProgressUpload &d)
{
    return d.findChild<QProgressBar *>();
}

void TestProgress::dialogShape()
{
    ProgressUpload d(true);
    QCOMPARE(d.windowTitle(), QStringLiteral("DO NOT UNPLUG DEVICE"));
    QCOMPARE(d.size(), QSize(300, 75));
    QCOMPARE(d.minimumSize(), QSize(300, 75));
    QCOMPARE(d.maximumSize(), QSize(300, 75));
    QVERIFY(d.isModal());
    QVERIFY(!d.autoClose());
    QVERIFY(!d.autoReset());
    QCOMPARE(d.findChildren<QPushButton *>().size(), 0); // no cancel button
    const Qt::WindowFlags hints = d.windowFlags() & ~Qt::WindowType_Mask;
    QCOMPARE(hints, Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QVERIFY(d.labelHistory().isEmpty());
}

void TestProgress::dialogModes()
{
    ProgressUpload d(true);
    QVERIFY(barOf(d));
    QCOMPARE(d.minimum(), 0);
    QCOMPARE(d.maximum(), 0);
    QVERIFY(!barOf(d)->isTextVisible());

    d.setBusy(false);
    QCOMPARE(d.maximum(), 100);
    QVERIFY(barOf(d)->isTextVisible());

    ProgressUpload p(false);
    QCOMPARE(p.maximum(), 100);
    QVERIFY(barOf(p)->isTextVisible());
}

// No timer may show the dialog by itself, neither after construction nor
// after it was shown, set to its minimum and hidden: a scan dialog that came
// back on its own, with no cancel button, could never be closed.
static bool showsItselfSoon(ProgressUpload &d)
{
    for (QTimer *t : d.findChildren<QTimer *>())
        if (t->isActive() && t->interval() < 24 * 3600 * 1000) return true;
    return false;
}

void TestProgress::dialogStaysHiddenUntilShown()
{
    ProgressUpload d(true);
    QVERIFY(!showsItselfSoon(d));
    d.show();
    d.setProgress(0, QStringLiteral("Performing write-block test..."));
    d.hide();
    QVERIFY(!showsItselfSoon(d));
    QVERIFY(!d.isVisible());
}

void TestProgress::setProgressAndHistory()
{
    ProgressUpload d(false);
    QLabel *label = d.findChild<QLabel *>();
    QVERIFY(label);
    d.setLabelText(QStringLiteral("Calculating firmware hash..."));

    d.setProgress(50, QString());
    QCOMPARE(d.value(), 50);
    QCOMPARE(label->text(), QStringLiteral("Calculating firmware hash..."));
    QVERIFY(d.labelHistory().isEmpty());

    d.setProgress(60, QStringLiteral("Reading"));
    d.setProgress(70, QStringLiteral("Reading"));
    d.setProgress(80, "Pr\xc3\xbc"
                      "fe"); // UTF-8 text through the const char* overload
    QCOMPARE(d.value(), 80);
    QCOMPARE(label->text(), QString::fromUtf8("Prüfe"));
    QCOMPARE(d.labelHistory(), QStringList({QStringLiteral("Reading"), QStringLiteral("Reading"),
                                            QString::fromUtf8("Prüfe")}));
}

void TestProgress::dialogStaysOpenAtHundred()
{
    ProgressUpload d(false);
    d.show();
    d.setProgress(100, QStringLiteral("Done"));
    QCoreApplication::processEvents();
    QVERIFY(d.isVisible());
    QCOMPARE(d.value(), 100);
}

// The dialog covers work that cannot be cancelled: the cancel keys must not
// take it away and uncover the window while that work still runs. Its user
// still closes it.
void TestProgress::dialogClosesOnlyByItsUser()
{
    ProgressUpload d(true);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Cancel);
    QVERIFY(!keys.isEmpty());
    for (const QKeySequence &key : keys) {
        QTest::keySequence(&d, key);
        QVERIFY2(d.isVisible(), qPrintable(key.toString()));
    }
    QCloseEvent fromWindowManager;
    QSpontaneKeyEvent::setSpontaneous(&fromWindowManager);
    qApp->notify(&d, &fromWindowManager); // sendEvent would clear the spontaneous flag
    QVERIFY(d.isVisible());
    d.close();
    QVERIFY(!d.isVisible());
}

void TestProgress::handlerRelaysUtf8()
{
    ProgressUploadHandler h;
    ProgressUpload d(false);
    QObject::connect(&h, SIGNAL(progressChanged(int, QString)), &d,
                     SLOT(setProgress(int, QString)));
    h.setProgress(42, "\xc3\xa9tape");
    QCOMPARE(d.value(), 42);
    QCOMPARE(d.labelHistory(), QStringList(QString::fromUtf8("étape")));
}

// The gathering finds the texts of every kind of work the dialog covers,
// and no text function it cannot read.
void TestProgress::statusTextsGathered()
{
    QStringList unknown;
    const QStringList texts = statusTexts(&unknown);
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join('\n')));
    for (const char *text :
         {"Scanning for devices...", "Calculating firmware hash...", "Checking for updates...",
          "Performing write-block test...", "Test file not found.\nThe device is write-blocked.",
          "Failed to remount drive attached to USB/Media Clampwell."})
        QVERIFY2(texts.contains(QLatin1String(text)), text);
    QVERIFY(texts.filter(QStringLiteral("ACTION REQUIRED (2 of 2)")).size() == 1);
}

void TestProgress::statusShownWhole_data()
{
    QTest::addColumn<QString>("text");
    QStringList unknown;
    for (const QString &text : statusTexts(&unknown))
        QTest::newRow(qPrintable(text.left(60))) << text;
}

// Each text shows whole in the program's own style, in both modes, set
// before the dialog shows (as the scan's, the test's and the update check's
// first texts are) and while it shows.
void TestProgress::statusShownWhole()
{
    QFETCH(QString, text);
    qApp->setStyleSheet(AppStartup::styleSheet());
    for (const bool busy : {true, false}) {
        ProgressUpload before(busy);
        before.setLabelText(text);
        before.show();
        QVERIFY(QTest::qWaitForWindowExposed(&before));
        QVERIFY2(cutOff(before).isEmpty(), qPrintable(cutOff(before)));

        ProgressUpload shown(busy);
        shown.setLabelText(QStringLiteral("Performing write-block test..."));
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        shown.setProgress(10, text);
        QVERIFY2(cutOff(shown).isEmpty(), qPrintable(cutOff(shown)));
        QVERIFY(shown.width() >= 300 && shown.height() >= 75);
    }
    qApp->setStyleSheet(QString());
}

// A USB write-blocker's test on a shown dialog: it grows once, for the first
// prompt, never shrinks while shown and keeps its centre; shown again with a
// short text, it is back at its smallest size.
void TestProgress::statusGrowsAboutItsCentre()
{
    QStringList unknown;
    const QStringList texts = statusTexts(&unknown);
    const QString firstPrompt = texts.filter(QStringLiteral("(1 of 2)")).value(0);
    const QString secondPrompt = texts.filter(QStringLiteral("(2 of 2)")).value(0);
    qApp->setStyleSheet(AppStartup::styleSheet());
    ProgressUpload d(true);
    d.setLabelText(ProductPageTexts::testProgressText());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.size(), QSize(300, 75));
    const QPoint centre = d.geometry().center();

    QList<QSize> sizes{d.size()};
    for (const QString &text :
         {firstPrompt, QStringLiteral("Preparing for test..."),
          QStringLiteral("Writing test file to drive..."), secondPrompt,
          QStringLiteral("Waiting for drive to remount..."),
          QStringLiteral("Test file not found.\nThe device is write-blocked."),
          QStringLiteral("Test complete.")}) {
        d.setProgress(0, text);
        QVERIFY2(cutOff(d).isEmpty(), qPrintable(text + ": " + cutOff(d)));
        QVERIFY(d.width() >= sizes.last().width() && d.height() >= sizes.last().height());
        if (d.size() != sizes.last()) sizes << d.size();
        QVERIFY2((d.geometry().center() - centre).manhattanLength() <= 2, qPrintable(text));
    }
    QCOMPARE(sizes.size(), 2);

    d.hide();
    d.setLabelText(QStringLiteral("Scanning for devices..."));
    d.show();
    QCOMPARE(d.size(), QSize(300, 75));
    QVERIFY((d.geometry().center() - centre).manhattanLength() <= 2);
    qApp->setStyleSheet(QString());
}

// A line wider than twice the smallest width wraps at that width; a word
// wider still widens the dialog to it.
void TestProgress::longStatusWraps()
{
    qApp->setStyleSheet(AppStartup::styleSheet());
    ProgressUpload d(false);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.setProgress(5, QStringLiteral("Please wait. ").repeated(20).trimmed());
    QVERIFY2(cutOff(d).isEmpty(), qPrintable(cutOff(d)));
    QCOMPARE(d.width(), 600);
    QVERIFY(d.height() > 100);

    d.setProgress(6, QString(120, QLatin1Char('W')));
    QVERIFY2(cutOff(d).isEmpty(), qPrintable(cutOff(d)));
    QVERIFY(d.width() > 600);
    qApp->setStyleSheet(QString());
}

void TestProgress::indicatorGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<QRect>("capsule");
    QTest::addColumn<int>("corner");

    QTest::newRow("size hint 20") << QSize(20, 20) << 9 << 3 << QRect(-1, -9, 2, 6) << 1;
    QTest::newRow("32: wide capsules") << QSize(32, 32) << 15 << 5 << QRect(-1, -15, 3, 10) << 1;
    QTest::newRow("33: slim capsules") << QSize(33, 33) << 16 << 6 << QRect(-1, -16, 2, 10) << 1;
    QTest::newRow("100") << QSize(100, 100) << 49 << 18 << QRect(-3, -49, 7, 31) << 3;
    QTest::newRow("smaller side counts") << QSize(80, 33) << 16 << 6 << QRect(-1, -16, 2, 10) << 1;
}

void TestProgress::indicatorGeometry()
{
    QFETCH(QSize, size);
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(QRect, capsule);
    QFETCH(int, corner);

    const QProgressIndicator::Geometry g = QProgressIndicator::geometryFor(size);
    QCOMPARE(g.outerRadius, outer);
    QCOMPARE(g.innerRadius, inner);
    QCOMPARE(g.capsule, capsule);
    QCOMPARE(g.cornerRadius, corner);
}

static QImage renderOf(QProgressIndicator &w)
{
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

static void step(QProgressIndicator &w)
{
    QTimerEvent e(0);
    QCoreApplication::sendEvent(&w, &e);
}

// After one step the opaque capsule points 30 degrees clockwise from the top;
// the one at the top is next in line and the most faded one trails at 60.
void TestProgress::indicatorPaintsLeadingCapsuleClockwise()
{
    QProgressIndicator w;
    w.resize(100, 100);
    w.startAnimation();
    step(w);
    QCOMPARE(w.angle(), 30);
    const QImage img = renderOf(w);
    QCOMPARE(qAlpha(img.pixel(65, 20)), 255);
    QVERIFY(qAbs(qAlpha(img.pixel(49, 15)) - 234) <= 2);
    QVERIFY(qAbs(qAlpha(img.pixel(78, 32)) - 21) <= 2);
    QCOMPARE(qAlpha(img.pixel(49, 49)), 0);                   // the hub stays empty
    QCOMPARE(QColor(img.pixel(65, 20)).rgb() & 0xffffff, 0u); // black by default
}

void TestProgress::indicatorStoppedPainting()
{
    QProgressIndicator w;
    w.resize(w.sizeHint());
    QCOMPARE(w.sizeHint(), QSize(20, 20));
    QCOMPARE(w.heightForWidth(37), 37);
    QCOMPARE(w.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.focusPolicy(), Qt::NoFocus);

    // Never started: nothing painted.
    QVERIFY(!w.isAnimated());
    QCOMPARE(renderOf(w).pixel(9, 3), qRgba(0, 0, 0, 0));

    w.startAnimation();
    step(w);
    step(w);
    w.stopAnimation();
    QVERIFY(!w.isAnimated());
    QCOMPARE(w.angle(), 60); // stopping keeps the angle
    QCOMPARE(renderOf(w), [] {
        QImage blank(20, 20, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }());

    w.setDisplayedWhenStopped(true);
    w.setColor(Qt::red);
    QVERIFY(w.isDisplayedWhenStopped());
    const QImage shown = renderOf(w);
    QCOMPARE(qAlpha(shown.pixel(9, 9)), 0);
    bool anyRed = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            anyRed |= qAlpha(shown.pixel(x, y)) == 255 && qRed(shown.pixel(x, y)) == 255;
    QVERIFY(anyRed);

    w.startAnimation();
    QCOMPARE(w.angle(), 0); // only a start rewinds
}

void TestProgress::indicatorDelay()
{
    QProgressIndicator w;
    QCOMPARE(w.property("delay").toInt(), 40);
    w.setAnimationDelay(100);
    QVERIFY(!w.isAnimated());
    QCOMPARE(w.property("delay").toInt(), 100);

    w.startAnimation();
    QVERIFY(w.isAnimated());
    w.setProperty("delay", 5);
    QVERIFY(w.isAnimated());
    QCOMPARE(w.animationDelay(), 5);
    QTRY_VERIFY_WITH_TIMEOUT(w.angle() != 0, 2000); // the running timer ticks
}

QTEST_MAIN(TestProgress)
#include "test_progress.moc"
