// Takes the addresses that the program asks the desktop to open (web pages,
// e-mail, local files) for as long as it lives, and keeps them in order, so
// that no browser or mail client starts during a test.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};
