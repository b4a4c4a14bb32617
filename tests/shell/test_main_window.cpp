// Start-up and the main window, offscreen: identity and style, the tree and
// page switching rules and the save dialog.
#include <QtTest>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResource>
#include <QStackedWidget>
#include <QTreeWidget>

#include "AppSettingsReset.h"
#include "ModalAnswerer.h"
#include "SaveFileAnswerer.h"
#include "SleepRecorder.h"
#include "WidgetLookup.h"
#include "common/Maker.h"
#include "common/ProgressUpload.h"
#include "common/Version.h"
#include "mainwindow/AppStartup.h"
#include "mainwindow/lmx3.h"
#include "pages/about/WidgetAbout.h"
#include "pages/drive/WidgetDrive.h"
#include "pages/firmware/WidgetFirmware.h"
#include "pages/hpadco/WidgetHpaDco.h"
#include "pages/log/WidgetLog.h"
#include "pages/product/WidgetProduct.h"
#include "pages/settings/WidgetSettings.h"
#include "records/AppSettings.h"

namespace {

// The size of the main window when it is first shown.
class ShownSize : public QObject {
public:
    ShownSize() { qApp->installEventFilter(this); }
    ~ShownSize() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<LMX3 *>(watched) && !size.isValid())
            size = static_cast<QWidget *>(watched)->size();
        return false;
    }
    QSize size;
};

QStringList styleWarnings;
QtMessageHandler previousHandler = nullptr;

void recordStyleWarnings(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (msg.contains(QLatin1String("style"), Qt::CaseInsensitive)) styleWarnings << msg;
    previousHandler(type, context, msg);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void identityAndStyle();
    void resourceBundle();

    void construction();
    void wideEnoughForItsControls_data();
    void wideEnoughForItsControls();
    void declinedFirstScanChangesNothing();
    void pagesBuildTheirFormsWhenFirstNeeded();
    void treeSwitching_data();
    void treeSwitching();
    void quickClicksOnTheTree();
    void productPageAsksForFirmware();

    void saveDialogDefaults_data();
    void saveDialogDefaults();

private:
    SleepRecorder sleeps; // the first scan finds nothing and would pause
};

void TestMainWindow::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
    previousHandler = qInstallMessageHandler(recordStyleWarnings);
    AppStartup::configure(*qApp);
}

void TestMainWindow::init()
{
    ResetAppSettings();
}

void TestMainWindow::identityAndStyle()
{
    QCOMPARE(QCoreApplication::applicationVersion(), QLatin1String(kAppVersion));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Lumaris"));
    QCOMPARE(QCoreApplication::organizationName(), QLatin1String(Maker::kCompanyName));
    QCOMPARE(QCoreApplication::organizationDomain(), QLatin1String(Maker::kDomain));

    QFile first(QStringLiteral(":/LMX3/style.css"));
    QFile second(QStringLiteral(":/LMX3/style_mac.css"));
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    const QString sheet = qApp->styleSheet();
    QCOMPARE(sheet, QString::fromUtf8(first.readAll() + second.readAll()));

    // The second half's base font wins over the first half's 10pt; named
    // and more specific rules keep their own sizes.
    QWidget top;
    auto *plain = new QLabel(QStringLiteral("x"), &top);
    auto *title = new QLabel(QStringLiteral("x"), &top);
    title->setObjectName(QStringLiteral("title"));
    auto *group = new QGroupBox(QStringLiteral("x"), &top);
    for (QWidget *w : QList<QWidget *>{plain, title, group})
        w->ensurePolished();
    QCOMPARE(plain->font().pointSize(), 12);
    QCOMPARE(title->font().pointSize(), 18);
    QVERIFY(title->font().bold());
    QCOMPARE(group->font().pointSize(), 14);
    QVERIFY2(styleWarnings.isEmpty(), qPrintable(styleWarnings.join('\n')));
}

void TestMainWindow::resourceBundle()
{
    QCOMPARE(QResource(QStringLiteral(":/LMX3/style.css")).compressionAlgorithm(),
             QResource::ZlibCompression);
    QCOMPARE(QResource(QStringLiteral(":/LMX3/style-yellow.css")).compressionAlgorithm(),
             QResource::ZlibCompression);
    QCOMPARE(QResource(QStringLiteral(":/LMX3/style_mac.css")).compressionAlgorithm(),
             QResource::NoCompression);
    const char *const images[] = {"lmx_banner_4.png", "reload-2x.png", "file.png",
                                  "caret-bottom.png", "caret-top.png", "caret-right.png",
                                  "check.png",        "stop.png",      "lmx.ico"};
    for (const char *name : images) {
        const QString path = QStringLiteral(":/LMX3/Resources/") + QLatin1String(name);
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);
    }
    QVERIFY(QFile::exists(QStringLiteral(":/LMX3/Resources/lmx.icns")));
}

void TestMainWindow::construction()
{
    ModalAnswerer answers; // the first scan's question: No
    ShownSize shown;
    LMX3 w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumaris - ") + QLatin1String(kAppVersion));
    // No smaller than 900 x 630, nor than its controls need.
    QCOMPARE(w.minimumSize(), QSize(900, 630).expandedTo(w.minimumSizeHint()));
    QVERIFY(w.isVisible());
    // It opens at its size, drawn once, not widened after it is drawn.
    QCOMPARE(shown.size, w.size());

    // The application's window icon, set once the window is drawn, with the
    // sizes a window icon needs; every larger one would be decoded and sent
    // to the window system at each start for nothing.
    QList<QSize> iconSizes = QApplication::windowIcon().availableSizes();
    std::sort(iconSizes.begin(), iconSizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    QCOMPARE(iconSizes, QList<QSize>({{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
    QVERIFY(!QApplication::windowIcon().pixmap(QSize(128, 128)).isNull());
    QCOMPARE(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes[0].title, QStringLiteral("Please Read"));
    QVERIFY(answers.boxes[0].text.endsWith(QLatin1String("\n\nWould you like to proceed?")));

    auto *stack = child<QStackedWidget>(w, "stackedWidget");
    QCOMPARE(stack->count(), 8);
    QVERIFY(qobject_cast<WidgetDrive *>(stack->widget(0)));
    QVERIFY(qobject_cast<WidgetProduct *>(stack->widget(1)));
    QVERIFY(qobject_cast<WidgetHpaDco *>(stack->widget(2)));
    QVERIFY(qobject_cast<WidgetFirmware *>(stack->widget(3)));
    auto *admin = qobject_cast<QLabel *>(stack->widget(4));
    QVERIFY(admin);
    QCOMPARE(admin->text(), QStringLiteral("Administration"));
    QVERIFY(qobject_cast<WidgetSettings *>(stack->widget(5)));
    QVERIFY(qobject_cast<WidgetLog *>(stack->widget(6)));
    QVERIFY(qobject_cast<WidgetAbout *>(stack->widget(7)));
    QCOMPARE(stack->currentIndex(), int(MainWindowRules::TabAbout));

    auto *tree = child<QTreeWidget>(w, "treeWidgetNav");
    QStringList topLevel;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        topLevel << item->text(0) + '=' + item->data(0, Qt::UserRole).toString();
    }
    QCOMPARE(topLevel, QStringList({"Drive=0", "Product=1", "HPA/DCO Behavior=2", "Firmware=3",
                                    "Administration=4", "About=7"}));
    QTreeWidgetItem *adminItem = tree->topLevelItem(4);
    QCOMPARE(adminItem->childCount(), 2);
    QCOMPARE(adminItem->child(0)->text(0) + adminItem->child(0)->data(0, Qt::UserRole).toString(),
             QStringLiteral("Settings5"));
    QCOMPARE(adminItem->child(1)->text(0) + adminItem->child(1)->data(0, Qt::UserRole).toString(),
             QStringLiteral("Log6"));
    QVERIFY(!adminItem->isExpanded());
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("About"));

    QVERIFY(!child<QFrame>(w, "frameInfo")->isVisible());
    QVERIFY(!child<QPushButton>(w, "buttonSave")->isVisible());
    auto *combo = child<QComboBox>(w, "comboDeviceList");
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("No devices found."));
    QCOMPARE(combo->itemData(0, Qt::UserRole).toInt(), -1);
    QCOMPARE(combo->view()->metaObject()->className(), "QListView");
    QCOMPARE(combo->width(), 400);
    QCOMPARE(tree->width(), 250);
}

// The top bar's controls never overlap: not at the size the window opens
// at, and not when the user makes it as small as it goes, in the style's own
// type or a larger one (as on screens of higher density).
void TestMainWindow::wideEnoughForItsControls_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("smallest");
    QTest::newRow("style's type, as opened") << QString() << false;
    QTest::newRow("style's type, at its smallest") << QString() << true;
    QTest::newRow("20pt, as opened") << QStringLiteral("20pt") << false;
    QTest::newRow("20pt, at its smallest") << QStringLiteral("20pt") << true;
}

void TestMainWindow::wideEnoughForItsControls()
{
    QFETCH(QString, font);
    QFETCH(bool, smallest);
    AppSettings::setWarnings(false, true, true, true);
    const QString sheet = qApp->styleSheet();
    if (!font.isEmpty())
        qApp->setStyleSheet(sheet + QStringLiteral("QWidget { font-size: %1; }").arg(font));
    {
        LMX3 w;
        auto *combo = child<QComboBox>(w, "comboDeviceList");
        auto *rescan = child<QPushButton>(w, "buttonRescan");
        auto *save = child<QPushButton>(w, "buttonSave");
        save->show();                 // as after a scan that found a device
        if (smallest) w.resize(1, 1); // held at its minimum size
        QCoreApplication::processEvents();
        QVERIFY(w.minimumWidth() >= 900 && w.minimumHeight() >= 630);
        QVERIFY(w.width() >= 900);
        QVERIFY2(combo->geometry().right() < rescan->geometry().left(),
                 qPrintable(QString::number(w.width())));
        QVERIFY(rescan->geometry().right() < save->geometry().left());
        QVERIFY(save->geometry().right() < w.width());
    }
    qApp->setStyleSheet(sheet);
}

void TestMainWindow::declinedFirstScanChangesNothing()
{
    ModalAnswerer answers;
    answers.answerBoxes({QMessageBox::No});
    LMX3 w;
    QTest::qWait(50);
    QCOMPARE(answers.boxes.size(), 1);
    // No scan dialog came up, or was even made, and nothing is left waiting
    // modally.
    QVERIFY(!QApplication::activeModalWidget());
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ProgressUpload *>(top));
    QCOMPARE(child<QComboBox>(w, "comboDeviceList")->itemText(0),
             QStringLiteral("No devices found."));
}

// The window opens on the About page; every other page builds its form when
// it is first shown or refreshed, and then shows what it would have shown
// had it been built with the window, without the window changing its size.
void TestMainWindow::pagesBuildTheirFormsWhenFirstNeeded()
{
    ModalAnswerer answers;
    answers.answerBoxes({QMessageBox::No}); // no scan, so nothing refreshes the pages
    LMX3 w;
    const QSize opened = w.size();
    auto *stack = child<QStackedWidget>(w, "stackedWidget");
    const auto title = [stack](int tab) {
        return stack->widget(tab)->findChild<QLabel *>(QStringLiteral("title"));
    };
    const QList<int> deferred{MainWindowRules::TabDrive,    MainWindowRules::TabProduct,
                              MainWindowRules::TabHpaDco,   MainWindowRules::TabFirmware,
                              MainWindowRules::TabSettings, MainWindowRules::TabLog};
    for (int tab : deferred)
        QVERIFY2(!title(tab), qPrintable(QString::number(tab)));
    QVERIFY(title(MainWindowRules::TabAbout));

    w.switchToTab(MainWindowRules::TabDrive);
    QVERIFY(title(MainWindowRules::TabDrive) && title(MainWindowRules::TabDrive)->isVisible());
    QCOMPARE(title(MainWindowRules::TabDrive)->text(), QStringLiteral("Drive"));
    QVERIFY(child<QLabel>(*stack->widget(MainWindowRules::TabDrive), "message")->isVisible());
    QVERIFY(!title(MainWindowRules::TabProduct));

    w.refreshAllTabs(); // as at the end of every scan
    for (int tab : deferred)
        QVERIFY2(title(tab) || tab == MainWindowRules::TabLog, qPrintable(QString::number(tab)));
    // The Log page reads the whole log: out of sight, it is not read, and so
    // not built, until it is shown.
    QVERIFY(!title(MainWindowRules::TabLog));
    w.switchToTab(MainWindowRules::TabLog);
    QVERIFY(title(MainWindowRules::TabLog) && title(MainWindowRules::TabLog)->isVisible());
    QCOMPARE(title(MainWindowRules::TabLog)->text(), QStringLiteral("Log"));
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), opened);
}

// Clicks tree entries by their texts, in order, and checks where the window
// ends up. Settings and Log are reached through Administration.
void TestMainWindow::treeSwitching_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("timestampBar");
    QTest::addColumn<bool>("adminExpanded");

    QTest::newRow("Drive") << QStringList{"Drive"} << 0 << true << false;
    QTest::newRow("Product") << QStringList{"Product"} << 1 << true << false;
    QTest::newRow("HPA/DCO") << QStringList{"HPA/DCO Behavior"} << 2 << true << false;
    QTest::newRow("Firmware") << QStringList{"Firmware"} << 3 << true << false;
    QTest::newRow("Administration keeps the page")
        << QStringList{"Product", "Administration"} << 1 << false << true;
    QTest::newRow("Administration twice collapses")
        << QStringList{"Drive", "Administration", "Administration"} << 0 << false << false;
    QTest::newRow("Settings") << QStringList{"Administration", "Settings"} << 5 << false << true;
    QTest::newRow("Log") << QStringList{"Administration", "Log"} << 6 << false << true;
    QTest::newRow("Log then Drive shows the bar")
        << QStringList{"Administration", "Log", "Drive"} << 0 << true << true;
    QTest::newRow("About") << QStringList{"Firmware", "About"} << 7 << false << false;
}

void TestMainWindow::treeSwitching()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, page);
    QFETCH(bool, timestampBar);
    QFETCH(bool, adminExpanded);

    AppSettings::setWarnings(false, true, true, true); // no question for the first scan
    ModalAnswerer answers;
    LMX3 w;
    auto *tree = child<QTreeWidget>(w, "treeWidgetNav");
    tree->setAnimated(false); // rows under Administration take their place at once
    QString previous;
    for (const QString &text : clicks) {
        const QList<QTreeWidgetItem *> found =
            tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        const QRect rect = tree->visualItemRect(found[0]);
        QVERIFY2(rect.isValid(), qPrintable(text + " is not on screen"));
        // Two clicks on one entry, not a double click.
        const int delay = text == previous ? QApplication::doubleClickInterval() + 50 : -1;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center(), delay);
        QCOMPARE(tree->currentItem(), found[0]);
        previous = text;
    }
    QCOMPARE(child<QStackedWidget>(w, "stackedWidget")->currentIndex(), page);
    QCOMPARE(child<QFrame>(w, "frameInfo")->isVisible(), timestampBar);
    QCOMPARE(tree->topLevelItem(4)->isExpanded(), adminExpanded);
    QVERIFY(answers.boxes.isEmpty());
}

// Entries without pages under them open and close nothing: clicking one
// starts no animation that would swallow the next click, however quick.
void TestMainWindow::quickClicksOnTheTree()
{
    AppSettings::setWarnings(false, true, true, true);
    ModalAnswerer answers;
    LMX3 w;
    auto *tree = child<QTreeWidget>(w, "treeWidgetNav");
    auto *stack = child<QStackedWidget>(w, "stackedWidget");
    for (const char *entry : {"Drive", "Product", "Drive", "Product", "About", "Product"}) {
        QTreeWidgetItem *item = tree->findItems(entry, Qt::MatchExactly).value(0);
        QVERIFY(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(item).center());
        QCOMPARE(tree->currentItem(), item);
        QCOMPARE(stack->currentIndex(), item->data(0, Qt::UserRole).toInt());
    }
}

void TestMainWindow::productPageAsksForFirmware()
{
    AppSettings::setWarnings(false, true, true, true);
    LMX3 w;
    auto *stack = child<QStackedWidget>(w, "stackedWidget");
    QVERIFY(QMetaObject::invokeMethod(stack->widget(MainWindowRules::TabProduct), "checkFirmware"));
    QCOMPARE(stack->currentIndex(), int(MainWindowRules::TabFirmware));
    QCOMPARE(child<QTreeWidget>(w, "treeWidgetNav")->currentItem()->text(0),
             QStringLiteral("Firmware"));
    QVERIFY(child<QFrame>(w, "frameInfo")->isVisible());
}

void TestMainWindow::saveDialogDefaults_data()
{
    QTest::addColumn<int>("reportType");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("filter");

    QTest::newRow("HTML") << 0 << "New Device Report.html"
                          << "HTML File (*.html)";
    QTest::newRow("text") << 1 << "New Device Report.txt"
                          << "Text File (*.txt)";
    QTest::newRow("unknown type falls back to HTML") << 7 << "New Device Report.html"
                                                     << "HTML File (*.html)";
}

void TestMainWindow::saveDialogDefaults()
{
    QFETCH(int, reportType);
    QFETCH(QString, fileName);
    QFETCH(QString, filter);

    AppSettings::setWarnings(false, true, true, true);
    AppSettings::setReportType(reportType);
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    QVERIFY(QDir().mkpath(documents));

    ModalAnswerer answers;
    SaveFileAnswerer files; // the question is cancelled
    LMX3 w;
    QVERIFY(QMetaObject::invokeMethod(&w, "saveInfoToFile"));
    QCOMPARE(files.questions.size(), 1);
    const SaveFileAnswerer::Question &q = files.questions[0];
    QCOMPARE(q.caption, QStringLiteral("Save Device Information"));
    QCOMPARE(q.folder(), QDir(documents).absolutePath());
    QCOMPARE(q.fileName(), fileName);
    QCOMPARE(q.selectedFilter, filter);
    QCOMPARE(q.filters(), QStringList({"HTML File (*.html)", "Text File (*.txt)"}));
    QVERIFY(answers.boxes.isEmpty()); // cancelling says nothing
    QVERIFY(QDir(documents).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
