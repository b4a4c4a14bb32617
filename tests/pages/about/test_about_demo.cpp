// The About page against the demo's stand-in for the maker's services, as
// scripts/run-demo runs them: "Check for Updates" opens the update dialog, and
// both files come down through the real download program, whole.
#include <QtTest>

#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "AppSettingsReset.h"
#include "FileBytes.h"
#include "ModalAnswerer.h"
#include "RevealRecorder.h"
#include "SaveFileAnswerer.h"
#include "ServiceStandInProcess.h"
#include "WidgetLookup.h"
#include "common/ProgramFolder.h"
#include "common/Version.h"
#include "pages/about/WidgetAbout.h"
#include "pages/about/WindowUpdate.h"

class TestAboutDemo : public QObject {
    Q_OBJECT
private slots:
    void checkAndDownloadBoth();
};

void TestAboutDemo::checkAndDownloadBoth()
{
    ResetAppSettings();
    StandIn standIn(QStringLiteral(LMX_SOURCE_DIR "/rigs/demo-services.xml"));
    QVERIFY(!standIn.origin().isEmpty());
    standIn.pointClientsHere();
    ProgramFolder::setPath(QStringLiteral(LMX_PROGRAM_DIR)); // where the build puts it
    RevealRecorder reveals;
    QTemporaryDir folder;
    const QString installer = folder.filePath(QStringLiteral("Lumaris-3.1.0.0.pkg"));
    const QString manual = folder.filePath(QStringLiteral("Lumaris-User-Manual-3.1.pdf"));
    // Save answers are handed out in order, matching the loop below: the installer first, then the
    // manual.
    SaveFileAnswerer saves;
    saves.answer(installer);
    saves.answer(manual);
    ModalAnswerer answers;
    answers.answerBoxes({QMessageBox::Yes}); // "Check for updates?"

    QString version;
    QStringList outcomes;
    answers.handleDialogs([&](QDialog *d) {
        auto *update = qobject_cast<WindowUpdate *>(d);
        if (!update) return;
        version = child<QLabel>(*update, "version")->text();
        for (const char *name : {"download", "manual"}) {
            QPushButton *button = child<QPushButton>(*update, name);
            button->click();
            // A download that never ends shows as the button's unchanged text.
            (void)QTest::qWaitFor([&] { return update->isEnabled() && !button->isEnabled(); },
                                  20000);
            outcomes << button->text();
        }
        update->accept();
    });
    WidgetAbout page;
    // The click returns only after the box and the dialog have run, so version and outcomes are
    // filled when the checks start.
    QTest::mouseClick(child<QPushButton>(page, "buttonCheck"), Qt::LeftButton);

    QCOMPARE(version, QStringLiteral("3.1.0.0 (Current is %1)").arg(QLatin1String(kAppVersion)));
    QCOMPARE(outcomes, QStringList({"App Downloaded", "Manual Downloaded"}));
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(saves.questions.size(), 2);
    QCOMPARE(saves.questions[0].fileName(), QStringLiteral("Lumaris-3.1.0.0.pkg"));
    QCOMPARE(saves.questions[1].fileName(), QStringLiteral("Lumaris-User-Manual-3.1.pdf"));
    // The files as the demo's answers announce them.
    const QByteArray app = readFile(installer);
    QCOMPARE(app.size(), 78);
    QCOMPARE(QCryptographicHash::hash(app, QCryptographicHash::Md5).toHex(),
             QByteArray("bad17e9fef7f6916a0731ca86d1d65a4"));
    const QByteArray pdf = readFile(manual);
    QCOMPARE(pdf.size(), 76);
    QCOMPARE(QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex(),
             QByteArray("eb269f0aa47ab5ad8269082a89b41a6c"));
    // Each finished download reveals its folder once. QTRY lets those calls land after the click
    // has returned.
    QTRY_COMPARE(reveals.calls(), folder.path() + '\n' + folder.path() + '\n');

    ProgramFolder::setPath({});
    qunsetenv(ServiceEndpoints::firmwareVariable);
    qunsetenv(ServiceEndpoints::appUpdateVariable);
}

QTEST_MAIN(TestAboutDemo)
#include "test_about_demo.moc"
