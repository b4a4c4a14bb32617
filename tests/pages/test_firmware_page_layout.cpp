// The Firmware page where the program shows it: in the main window's page
// stack, at the window's opening size and at its smallest, in the program's
// style, after a check that shows both groups with the longest version the
// service's file names give and a long change log. Every text shows whole,
// and the change log gets lines of its own in its box.
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "AppSettingsReset.h"
#include "CannedAnswers.h"
#include "ClippedTexts.h"
#include "ModalAnswerer.h"
#include "ProgressDialogWatch.h"
#include "RigFixture.h"
#include "RigSamples.h"
#include "ServiceDouble.h"
#include "ServiceEndpoints.h"
#include "WidgetLookup.h"
#include "mainwindow/AppStartup.h"
#include "mainwindow/lmx3.h"
#include "pages/firmware/WidgetFirmware.h"
#include "records/AppSettings.h"

class TestFirmwarePageLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bothGroupsInTheWindow();
};

void TestFirmwarePageLayout::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
    AppStartup::configure(*qApp);
    ResetAppSettings();
    AppSettings::setWarnings(false, true, false, true); // no question before a scan or check
}

void TestFirmwarePageLayout::bothGroupsInTheWindow()
{
    QByteArray changeLog;
    for (int i = 1; i <= 30; ++i)
        changeLog += "- Change " + QByteArray::number(i) +
                     ": the dock reads the DCO of drives that report it late.\n";
    ServiceDouble service;
    service.setAnswer(ServiceDouble::soap(
        previewAnswer("<description>Dock firmware</description><filename>fw_W9_99_9999.bin"
                      "</filename><size>2147483647</size><changeLog>" +
                      changeLog + "</changeLog>")));
    ServiceEndpoints::setFirmware(service.url(QStringLiteral("/services/soap.php")));
    RigFixture rigs;
    QVERIFY(rigs.load(evidenceDock().xml()));
    ModalAnswerer answers;
    answers.setDefaultBoxAnswer(QMessageBox::Ok);

    LMX3 w;
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 30000); // the first scan
    QVERIFY(QMetaObject::invokeMethod(&w, "switchToFirmware"));
    auto *page = w.findChild<WidgetFirmware *>();
    child<QPushButton>(*page, "buttonCheck")->click();
    auto *groupUpdate = child<QGroupBox>(*page, "groupUpdate");
    QTRY_VERIFY_WITH_TIMEOUT(groupUpdate->isVisible(), 15000);
    QVERIFY(child<QGroupBox>(*page, "groupCheck")->isVisible());
    QCOMPARE(answers.boxes.size(), 0);

    const QSize opening = w.size();
    QCOMPARE(opening.height(), 630);
    for (const QSize &size : {opening, w.minimumSize()}) {
        w.resize(size);
        QCoreApplication::processEvents();
        const QString at = QStringLiteral(" at %1 x %2").arg(size.width()).arg(size.height());
        QCOMPARE(w.size(), size);
        const QStringList clipped = clippedTexts(*page);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n') + at));
        QVERIFY2(page->rect().contains(groupUpdate->mapTo(page, groupUpdate->rect().bottomRight())),
                 qPrintable("the Update group runs off the page" + at));

        // Below the new firmware's version and size, lines of the change log.
        auto *area = child<QScrollArea>(*page, "scrollUpdateChangeLog");
        auto *log = child<QLabel>(*page, "updateChangeLog");
        const int shown = area->viewport()->height() - log->mapTo(area->viewport(), QPoint()).y();
        const int line = log->fontMetrics().lineSpacing();
        QVERIFY2(shown >= 2 * line,
                 qPrintable(QStringLiteral("%1 px of the change log shown").arg(shown) + at));
    }
}

QTEST_MAIN(TestFirmwarePageLayout)
#include "test_firmware_page_layout.moc"
