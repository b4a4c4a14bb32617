#include "Journey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <thread>

#include "AppSettingsReset.h"
#include "ProgressDialogWatch.h"
#include "Rig.h"
#include "StandInTool.h"
#include "common/ProgressUpload.h"
#include "records/AppSettings.h"

namespace {

// The volume of the write-blocker's drive, on either desk.
const QString kWriteBlockerVolume = QStringLiteral("THUMBDRIVE");

// Clicks an entry, as often as it takes while the entries under
// Administration slide into place (the tree takes no click meanwhile); true
// once it is the current entry.
bool click(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    return QTest::qWaitFor([&] {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        return tree->currentItem() == item;
    });
}

} // namespace

Journey::Journey(Desk desk)
    : mDesk(desk),
      mWriteBlocker(desk == Desk::Demo ? QStringLiteral("disk8") : QStringLiteral("disk3")),
      sleeps([this](uint32_t ms) { wait(ms); })
{
    ResetAppSettings();
    if (!mRig.loadFile(desk == Desk::Demo ? RigFixture::demoRig()
                                          : QStringLiteral(LMX_JOURNEYS_DIR "/rig.xml")))
        qFatal("journey rig not loaded");
    answers.setDefaultBoxAnswer(QMessageBox::Ok);
    mButtonWatch.setInterval(5);
    QObject::connect(&mButtonWatch, &QTimer::timeout, [this] { pressIfAsked(); });
}

Journey::~Journey()
{
    mNoExaminer = true; // nobody presses any more: a test still waiting gives up
    mWindow.reset();
}

bool Journey::start()
{
    answers.answerBoxes({QMessageBox::Yes}); // "Please Read"
    mWindow = std::make_unique<LMX3>();
    return waitForScan();
}

bool Journey::waitForScan()
{
    return QTest::qWaitFor([] { return !ProgressDialogWatch::current(); }, 60000);
}

bool Journey::rescan()
{
    if (AppSettings::warnRescan()) answers.answerBoxes({QMessageBox::Yes});
    QTest::mouseClick(child<QPushButton>(window(), "buttonRescan"), Qt::LeftButton);
    return waitForScan();
}

bool Journey::open(const QString &entry)
{
    auto *tree = child<QTreeWidget>(window(), "treeWidgetNav");
    const QList<QTreeWidgetItem *> found =
        tree->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1) return false;
    QTreeWidgetItem *item = found.first();
    if (item->parent() && !item->parent()->isExpanded() && !click(tree, item->parent()))
        return false;
    if (!click(tree, item)) return false;
    return child<QStackedWidget>(window(), "stackedWidget")->currentIndex() ==
           item->data(0, Qt::UserRole).toInt();
}

bool Journey::select(const QString &deviceName)
{
    auto *combo = child<QComboBox>(window(), "comboDeviceList");
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).section(QStringLiteral(" | "), 0, 0) == deviceName) {
            combo->setCurrentIndex(i);
            return true;
        }
    return false;
}

QString Journey::text(QWidget &page, const char *label)
{
    return child<QLabel>(page, label)->text();
}

void Journey::tick(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect area = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, area.center());
}

void Journey::pressRemountButtonWhenAsked()
{
    mButtonWatch.start();
}

QStringList Journey::buttonTestStates()
{
    const QString prompt =
        "<html><p><b style=\"color: crimson;\">*** ACTION REQUIRED (%1 of 2) ***</b><br>"
        "Please press the remount button on the device.</p></html>";
    const QString waiting = "Waiting for drive to remount...";
    return {prompt.arg(1),
            waiting,
            "Preparing for test...",
            "Writing test file to drive...",
            prompt.arg(2),
            waiting,
            "Checking the test file...",
            "Test file not found.\nThe device is write-blocked.",
            "Test complete."};
}

// The prompts come in pairs, "(1 of 2)" then "(2 of 2)"; each is answered
// once, however long it stays up.
void Journey::pressIfAsked()
{
    ProgressUpload *dialog = ProgressDialogWatch::current();
    const QString prompt =
        QStringLiteral("ACTION REQUIRED (%1 of 2)").arg(mPromptsAnswered % 2 + 1);
    if (!dialog || !dialog->labelText().contains(prompt)) return;
    const ToolRun run = RunTool(QStringLiteral("rigctl"), {QStringLiteral("press"), mWriteBlocker},
                                mRig.rigFile(), mRig.stateDir());
    if (run.exitCode != 0) qWarning("rigctl press: %s", qPrintable(run.err));
    ++mPromptsAnswered;
    ++mPresses;
}

// Runs in place of every prescribed wait, on whichever thread waits.
void Journey::wait(uint32_t ms)
{
    if (mDesk == Desk::Demo) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    if (ms == 250) {
        // The write-block test looks every 250 ms whether the examiner has
        // taken the drive away with the button. The examiner is quick, but
        // not as quick as 120 looks without a pause: hold until pressed.
        for (int i = 0; i < 10000 && mPresses == mRemounts && !mNoExaminer; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (mPresses == mRemounts) mNoExaminer = true; // no press coming: stop holding
        return;
    }
    if (ms != 1000) return;
    // A second of the write-block test looking for a volume, or of the
    // library polling a hash read.
    if (mounted().contains(kWriteBlockerVolume)) {
        mMissing = 0;
    } else if (mPresses > mRemounts) {
        // After its button the device takes its time: the test has to see
        // the drive gone (five looks) and wait once more.
        if (++mMissing == 6) {
            rig::Attach(mWriteBlocker.toStdString());
            mMissing = 0;
            ++mRemounts;
        }
    } else {
        rig::Attach(mWriteBlocker.toStdString()); // after diskutil's mountDisk: at once
    }
    SleepRecorder::waitForLibraryWorkers(ms);
}
