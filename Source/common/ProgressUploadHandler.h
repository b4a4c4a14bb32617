#pragma once

#include <QObject>
#include <QString>

// Relays progress given as UTF-8 text to a Qt signal, for code that cannot
// hold a ProgressUpload itself.
class ProgressUploadHandler : public QObject {
    Q_OBJECT
public:
    explicit ProgressUploadHandler(QObject *parent = nullptr);

    void setProgress(int progress, const char *status);

signals:
    void progressChanged(int progress, QString status);
};
