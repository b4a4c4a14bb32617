// One session of the program as an examiner has it: the real main window,
// offscreen, on a desk of devices (a rig shared with the stand-in tools,
// every volume mounted afresh) from the default settings. Message boxes,
// save-file questions, opened links and revealed files are answered or
// recorded by the shared test support. On the journeys' desk (rig.xml beside
// this file) every prescribed wait goes through the sleeper, where the rig's
// USB write-blocker is modelled: it brings its drive back once the test has
// waited for it as long as the device would take. On the demo's desk
// (rigs/demo.xml) every wait is sat out and the devices keep their own
// timing, as in scripts/run-demo. The journeys' service stand-in is the
// caller's.
//     Journey j;
//     j.start();                      // "Please Read" answered Yes, first scan done
//     j.select("Forensic Berth");
//     j.open("Product");
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

#include "ModalAnswerer.h"
#include "RevealRecorder.h"
#include "RigFixture.h"
#include "SaveFileAnswerer.h"
#include "SleepRecorder.h"
#include "UrlRecorder.h"
#include "WidgetLookup.h"
#include "mainwindow/lmx3.h"

class QCheckBox;

class Journey {
public:
    enum class Desk { Journeys, Demo };

    explicit Journey(Desk desk = Desk::Journeys);
    ~Journey();
    Journey(const Journey &) = delete;
    Journey &operator=(const Journey &) = delete;

    // Starts the program with the scan question answered Yes, and returns
    // once the first scan has ended; false when it never did.
    bool start();
    LMX3 &window() { return *mWindow; }

    // Clicks the entry of the navigation tree, first opening Administration
    // for the entries under it; false when the page did not come up.
    bool open(const QString &entry);
    // Chooses the device whose combo entry starts with that name; false when
    // there is none.
    bool select(const QString &deviceName);
    // Clicks Rescan; false when the scan (if it started) never ended.
    bool rescan();
    bool waitForScan();

    // The page of that class in the window's page stack.
    template <typename Page>
    Page &page()
    {
        Page *p = window().findChild<Page *>();
        if (!p) qFatal("no %s", Page::staticMetaObject.className());
        return *p;
    }
    static QString text(QWidget &page, const char *label);
    // Clicks a check box where it takes clicks: its box and its text.
    static void tick(QCheckBox *box);

    // Presses the write-blocker's remount button with rigctl, as the examiner
    // does, each time the write-block test's progress dialog asks for it.
    void pressRemountButtonWhenAsked();
    int presses() const { return mPresses; }
    // What the progress dialog of the write-block test of a USB
    // write-blocker shows, one press of its button at each prompt, when the
    // drive blocks writes.
    static QStringList buttonTestStates();

    // The volumes mounted now, by name.
    static QStringList mounted() { return RigFixture::mountedVolumes(); }
    // The state folder's volumes root.
    QString volumesRoot() const { return mRig.stateDir() + QStringLiteral("/Volumes"); }

private:
    void wait(uint32_t ms);
    void pressIfAsked();

    // Before the sleeper, which reads them from the threads that wait.
    const Desk mDesk;
    const QString mWriteBlocker; // the desk's USB write-blocker
    RigFixture mRig;
    std::atomic<int> mPresses{0};
    std::atomic<int> mRemounts{0}; // presses answered by the drive's return
    std::atomic<int> mMissing{0};  // the test's waits since the drive went
    std::atomic<bool> mNoExaminer{false};
    int mPromptsAnswered = 0;
    QTimer mButtonWatch;

public:
    // Answers and records of this session.
    ModalAnswerer answers;
    SaveFileAnswerer saves;
    UrlRecorder urls;
    RevealRecorder reveals;
    SleepRecorder sleeps;

private:
    std::unique_ptr<LMX3> mWindow; // last: gone before what answers its boxes
};
