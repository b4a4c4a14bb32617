// The baseline of bench_start: a bare QMainWindow with the program's style
// sheet, at the size the program's main window opened with
// (LMX_BENCH_SIZE=WIDTHxHEIGHT, else 900x630), shown, in an event loop.
#include <QApplication>
#include <QFile>
#include <QMainWindow>

namespace {

QString resourceText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(lumaris);
    QApplication app(argc, argv);
    app.setStyleSheet(resourceText(QStringLiteral(":/LMX3/style.css")) +
                      resourceText(QStringLiteral(":/LMX3/style_mac.css")));
    QSize size(900, 630);
    const QStringList wanted = qEnvironmentVariable("LMX_BENCH_SIZE").split('x');
    if (wanted.size() == 2) size = QSize(wanted[0].toInt(), wanted[1].toInt());
    QMainWindow window;
    window.resize(size);
    window.show();
    return app.exec();
}
