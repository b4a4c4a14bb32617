// The real program on a real X server (Xvfb), on the demo rig as
// scripts/run-demo starts it: it comes up, scans, writes its activity log,
// and quits with exit code 0 when its window is closed the way a window
// manager closes windows (WM_DELETE_WINDOW). A screenshot of the window after
// the scan is left beside the test for the record.
#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "FileBytes.h"
#include "FreshHome.h"
#include "common/Version.h"
#include "records/ActivityLog.h"

namespace {

// An X server of its own (Xvfb) on the first free display, which it names
// once it listens; it goes with this object.
class XServer {
public:
    XServer()
    {
        m_process.start(QStringLiteral("Xvfb"),
                        {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(20000))
            m_display = ':' + m_process.readLine().trimmed();
    }
    ~XServer()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":<number>", empty when it did not start.
    QByteArray display() const { return m_display; }

private:
    QProcess m_process;
    QByteArray m_display;
};

// The X server's side that a window manager would take: finding top-level
// windows by title and asking them to close.
class XDisplay {
public:
    explicit XDisplay(const QByteArray &name) : m_display(XOpenDisplay(name.constData()))
    {
        // A window may go between finding it and reading it.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }
    ~XDisplay()
    {
        if (m_display) XCloseDisplay(m_display);
    }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool isOpen() const { return m_display; }

    // The titles of the windows on screen, by window.
    QMap<Window, QString> shownWindows()
    {
        QMap<Window, QString> out;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return out;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                out.insert(children[i], title(children[i]));
        }
        XFree(children);
        return out;
    }

    // The one window on screen with that title, or 0.
    Window shown(const QString &title)
    {
        const QList<Window> windows = shownWindows().keys(title);
        return windows.size() == 1 ? windows.first() : 0;
    }

    // What a window manager sends when the user closes a window.
    void askToClose(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // The whole screen as it shows now.
    QImage screen()
    {
        const Window root = DefaultRootWindow(m_display);
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, root, &attributes);
        XImage *image = XGetImage(m_display, root, 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image) return {};
        QImage out;
        if (image->bits_per_pixel == 32)
            out = QImage(reinterpret_cast<const uchar *>(image->data), image->width, image->height,
                         image->bytes_per_line, QImage::Format_RGB32)
                      .copy();
        XDestroyImage(image);
        return out;
    }

private:
    Atom atom(const char *name) { return XInternAtom(m_display, name, False); }

    QString title(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        QString out;
        if (XGetWindowProperty(m_display, window, atom("_NET_WM_NAME"), 0, 1024, False,
                               atom("UTF8_STRING"), &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            out = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
            XFree(data);
        }
        return out;
    }

    Display *m_display;
};

} // namespace

class TestProgramUnderXvfb : public QObject {
    Q_OBJECT
private slots:
    void startScanLogAndClose();
};

void TestProgramUnderXvfb::startScanLogAndClose()
{
    XServer server;
    QVERIFY2(!server.display().isEmpty(), "Xvfb did not start: scripts/setup.sh installs it");
    const QByteArray display = server.display();
    XDisplay x(display);
    QVERIFY2(x.isOpen(), display.constData());

    // The examiner's home, with the question before each scan turned off:
    // nothing else stands between the start and the scan.
    FreshHome home;
    QVERIFY(QDir().mkpath(home.path() + "/.config/Tovra"));
    QVERIFY(writeFile(home.path() + "/.config/Tovra/LMX.conf", "[warn]\nrescan=false\n"));
    QTemporaryDir rigState;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // The program draws no OpenGL; without this the xcb plugin loads and
    // unloads the machine's GL driver, whose leftovers the sanitizer run
    // reports as leaks of an unknown module.
    environment.insert("QT_XCB_GL_INTEGRATION", "none");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    environment.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    environment.insert("LMX_RIG", LMX_DEMO_RIG);
    environment.insert("LMX_RIG_STATE", rigState.filePath("state"));
    QProcess lumaris;
    lumaris.setProcessEnvironment(environment);
    lumaris.start(QStringLiteral(LMX_PROGRAM), QStringList());
    QVERIFY(lumaris.waitForStarted(10000));
    QByteArray said; // what the program wrote, for the messages of failed checks
    auto output = [&] {
        said += lumaris.readAllStandardOutput() + lumaris.readAllStandardError();
        return QString::fromLocal8Bit(said);
    };

    // The scan logs every device it accepts, then names the ones it rejects.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(ActivityLog::databasePath()), qPrintable(output()),
                              60000);
    auto logged = [] {
        QStringList lines;
        ActivityLog().entries(&lines, -1);
        return lines;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!logged().isEmpty(), 60000);
    const QStringList entries = logged();
    for (const QString &entry : entries)
        QVERIFY2(entry.contains("] Detected "), qPrintable(entry));
    QVERIFY2(
        !entries.filter("] Detected Forensic Berth (FB4-0012345) connected to drive").isEmpty(),
        qPrintable(entries.join('\n')));
    Window box = 0;
    QTRY_VERIFY2_WITH_TIMEOUT((box = x.shown("Incompatible Devices")), qPrintable(output()), 60000);
    x.askToClose(box);

    // The scan's end: only the main window is left on screen.
    const QString title = QStringLiteral("Lumaris - ") + QLatin1String(kAppVersion);
    QTRY_COMPARE_WITH_TIMEOUT(x.shownWindows().values(), QStringList{title}, 30000);
    QTest::qWait(200); // its last paint
    const QImage screen = x.screen();
    QVERIFY(!screen.isNull());
    QVERIFY(screen.save(QStringLiteral("lumaris-under-xvfb.png")));

    x.askToClose(x.shown(title));
    QVERIFY2(lumaris.waitForFinished(30000), qPrintable(output()));
    QVERIFY2(lumaris.exitStatus() == QProcess::NormalExit, qPrintable(output()));
    QVERIFY2(lumaris.exitCode() == 0, qPrintable(output()));
}

QTEST_MAIN(TestProgramUnderXvfb)
#include "test_program_under_xvfb.moc"
