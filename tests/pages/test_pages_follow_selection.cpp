// The Drive and HPA/DCO pages in the real main window on the demo rig: each
// device chosen in the combo shows on both pages, in the state its record
// calls for.
#include <QtTest>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "AppSettingsReset.h"
#include "ModalAnswerer.h"
#include "ProgressDialogWatch.h"
#include "RigFixture.h"
#include "SleepRecorder.h"
#include "WidgetLookup.h"
#include "mainwindow/lmx3.h"
#include "pages/drive/WidgetDrive.h"
#include "pages/hpadco/WidgetHpaDco.h"
#include "records/AppSettings.h"

class TestPagesFollowSelection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void demoDevices();
};

void TestPagesFollowSelection::initTestCase()
{
    Q_INIT_RESOURCE(lumaris);
    ResetAppSettings();
    AppSettings::setWarnings(false, true, true, true);
    AppSettings::setDetect(false, false);
}

void TestPagesFollowSelection::demoDevices()
{
    RigFixture rig;
    QVERIFY(rig.loadFile(RigFixture::demoRig()));
    SleepRecorder sleeps;
    ModalAnswerer answers; // closes the incompatible-devices box
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    LMX3 w;
    QVERIFY(ProgressDialogWatch::current()); // the first scan
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressDialogWatch::current(), 30000);

    const QString lcd = "Select HPA/DCO action from LCD screen when such areas are detected.";
    const QString none = "This device does not support HPA/DCO handling.";
    const QString view = "To view or modify HPA/DCO behavior, use Lumaris for Windows.";
    const QString modify = "To modify HPA/DCO behavior, use Lumaris for Windows.";
    struct Expected {
        const char *entry;       // the combo's text
        const char *model;       // Drive page: the drive's model
        const char *health;      // Drive page: empty when the status group is hidden
        bool hpaSize;            // Drive page: the HPA row, else "Refer to LED on device"
        QString message;         // HPA/DCO page
        const char *checkedMode; // HPA/DCO page: the checked button; null when none shows
    };
    const Expected devices[] = {
        {"Tovra Berth Dock 3 | ", "PL320A", "", false, none, nullptr},
        {"Tovra Berth Dock 5 | WORKSPACE", "KS500DM", "Healthy", true, view, nullptr},
        {"Berth Dock 9 | CASE-2291", "MX2000 NAS", "Healthy", true, view, nullptr},
        {"Berth Bay 2 | OLD LAPTOP", "OD160 SATA", "Healthy", true, lcd, nullptr},
        {"Forensic Berth | EXHIBIT-01, RECOVERY", "KS1000EZ", "Failing", true, modify,
         "radioPermUnideHpa"},
        {"Forensic DuoBerth | SEIZED DESKTOP", "TB2000", "Healthy", true, lcd, nullptr},
        {"USB Clampwell | THUMBDRIVE", "Pocket 64", nullptr, false, none, nullptr},
        {"Media Clampwell | SDCARD", "CardReader SD", nullptr, false, none, nullptr},
        {"Berth Dock 10 | CASE-3310", "KS500LX", "Healthy", true, view, nullptr},
    };
    auto *combo = child<QComboBox>(w, "comboDeviceList");
    QCOMPARE(combo->count(), int(std::size(devices)));

    auto *drive = w.findChild<WidgetDrive *>();
    auto *hpaDco = w.findChild<WidgetHpaDco *>();
    // Backwards, so that every step changes the selection.
    for (int i = combo->count() - 1; i >= 0; --i) {
        const Expected &e = devices[i];
        combo->setCurrentIndex(i);
        QCOMPARE(combo->currentText(), QString(e.entry));

        QCOMPARE(child<QLabel>(*drive, "model")->text(), QString(e.model));
        auto *status = child<QGroupBox>(*drive, "groupStatus");
        QCOMPARE(status->isVisibleTo(drive), e.health != nullptr);
        if (e.health && *e.health)
            QCOMPARE(child<QLabel>(*drive, "health")->text(), QString(e.health));
        QCOMPARE(child<QLabel>(*drive, "hpaTitle")->isVisibleTo(drive), e.hpaSize);

        auto *message = child<QLabel>(*hpaDco, "message");
        QCOMPARE(message->text(), e.message);
        auto *frame = child<QFrame>(*hpaDco, "frameHpaDco");
        QCOMPARE(frame->isVisibleTo(hpaDco), e.checkedMode != nullptr);
        if (e.checkedMode) {
            auto *radio = child<QRadioButton>(*hpaDco, e.checkedMode);
            QVERIFY(radio->isChecked());
            QVERIFY(!radio->isEnabled()); // a version-4 record with a drive: view only
        }
    }
    // The dock of record level 0 reports no status and no capacities at all.
    QCOMPARE(child<QLabel>(*drive, "statusMessage")->text(),
             QString("Drive status information is unavailable. Check for firmware updates."));
    QVERIFY(child<QLabel>(*drive, "hpaNoSize")->isVisibleTo(drive));
}

QTEST_MAIN(TestPagesFollowSelection)
#include "test_pages_follow_selection.moc"
