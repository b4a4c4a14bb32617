#include "pages/about/WindowUpdate.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardPaths>

#include "Host.h"
#include "common/ProgramFolder.h"
#include "common/SaveFileDialog.h"

using namespace UpdateDialogTexts;

WindowUpdate::WindowUpdate(const app::AppUpdateInfo &info, QWidget *parent)
    : QDialog(parent), m_currentApp(info.currentApp), m_currentUserManual(info.currentUserManual)
{
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Update Available"));

    // The service's texts are plain text, never markup.
    m_ui.version->setText(versionLine(m_currentApp.versionString));
    m_ui.description->setText(shortDescription(m_currentApp.description));
    m_ui.changeLog->setPlainText(QString::fromStdString(m_currentApp.changeLog));
    m_ui.size->setText(formatSize(m_currentApp.fileSize));
    m_ui.manual->setVisible(manualOffered(m_currentUserManual));
    fitDescription();

    m_progressIndicator.setParent(this);
    m_progressIndicator.setMinimumSize(20, 20);
    m_progressIndicator.setAnimationDelay(60);
    m_progressIndicator.setColor(QColor(QStringLiteral("#00A0E2")));
    m_ui.gridLayout->addWidget(&m_progressIndicator, 1, 2);

    // The download program's reason for a failure goes to our console.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);

    connect(m_ui.download, SIGNAL(clicked()), this, SLOT(downloadApp()));
    connect(m_ui.manual, SIGNAL(clicked()), this, SLOT(downloadManual()));
    connect(&m_process, SIGNAL(finished(int, QProcess::ExitStatus)), this,
            SLOT(downloadComplete()));
    connect(&m_process, SIGNAL(errorOccurred(QProcess::ProcessError)), this,
            SLOT(processError(QProcess::ProcessError)));
}

WindowUpdate::~WindowUpdate()
{
    // A download still running ends with the dialog. Asked to stop first, the
    // program removes its partial file; and no outcome reaches a dialog that
    // is going away.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) m_process.kill();
        m_process.waitForFinished();
    }
}

void WindowUpdate::downloadApp()
{
    downloadFile(Installer);
}

void WindowUpdate::downloadManual()
{
    downloadFile(UserManual);
}

void WindowUpdate::downloadFile(UpdateDialogTexts::File type)
{
    const app::ReleaseDetails &release = type == Installer ? m_currentApp : m_currentUserManual;
    const QString name = suggestedFileName(release.fileName);
    const QString start =
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + "/" + name;
    const QString path =
        SaveFileDialog::getSaveFileName(this, saveCaption(type), start, saveFilter(name));
    if (path.isEmpty()) return;

    m_savePath = path;
    m_downloadType = type;
    setEnabled(false);
    button(type)->setText(downloadingText());
    m_progressIndicator.startAnimation();
    m_downloading = true;
    m_process.start(ProgramFolder::path() + "/TovraDownloadManager",
                    downloadArguments(release.url, m_savePath, release.fileMd5Hash));
}

void WindowUpdate::downloadComplete()
{
    if (!m_downloading) return; // its crash has been reported already
    if (!downloadSucceeded(m_process.exitStatus(), m_process.exitCode(),
                           QFileInfo(m_savePath).isFile())) {
        downloadError();
        return;
    }
    endDownload();
    button(m_downloadType)->setText(downloadedText(m_downloadType));

    const host::Command reveal =
        host::RevealFileCommand(QDir::toNativeSeparators(m_savePath).toStdString());
    QStringList arguments;
    for (const std::string &argument : reveal.arguments)
        arguments << QString::fromStdString(argument);
    QProcess::startDetached(QString::fromStdString(reveal.program), arguments);
}

void WindowUpdate::downloadError()
{
    if (!m_downloading) return;
    endDownload();
    button(m_downloadType)->setText(failedText());
    QMessageBox::critical(this, QStringLiteral("Download Failed"),
                          QStringLiteral("Lumaris failed to download the file. Try again later."));
}

void WindowUpdate::processError(QProcess::ProcessError error)
{
    // A program that could not start sends nothing more; a crash is a failure
    // whatever file it left. Other errors come while it still runs, and its
    // end decides.
    if (error == QProcess::FailedToStart || error == QProcess::Crashed) downloadError();
}

// The description's box as tall as its text, up to three lines, so that the
// change log keeps its room in the dialog's fixed size; a longer text
// scrolls, and so does a word wider than the box. The scroll bars are set
// here: QScrollArea would keep one that an earlier, smaller size needed.
void WindowUpdate::fitDescription()
{
    ensurePolished();     // the style sheet's font
    layout()->activate(); // the dialog's fixed size gives the box its width
    QScrollArea *box = m_ui.scrollDescription;
    const QLabel *text = m_ui.description;
    const int widestWord = text->minimumSizeHint().width();
    const QFontMetrics metrics = text->fontMetrics();
    const int threeLines =
        metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("x\nx\nx")).height();

    int width = box->width();
    const bool tall = text->heightForWidth(qMax(width, widestWord)) > threeLines;
    if (tall) width -= box->verticalScrollBar()->sizeHint().width();
    const bool wide = widestWord > width;
    int height =
        tall ? threeLines : qMax(metrics.height(), text->heightForWidth(qMax(width, widestWord)));
    if (wide) height += box->horizontalScrollBar()->sizeHint().height();
    box->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    box->setFixedHeight(height);
}

QPushButton *WindowUpdate::button(File type) const
{
    return type == Installer ? m_ui.download : m_ui.manual;
}

// Either outcome: the dialog usable again, and the button of this download
// spent, so that it cannot start the same download twice.
void WindowUpdate::endDownload()
{
    m_downloading = false;
    setEnabled(true);
    m_progressIndicator.stopAnimation();
    button(m_downloadType)->setEnabled(false);
}
