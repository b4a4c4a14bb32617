#ifndef PROGRESSUPLOAD_H
#define PROGRESSUPLOAD_H

#include <QProgressDialog>
#include <QStringList>

// The modal dialog that covers long work (scans, hash checks, write-block
// tests, update checks): a fixed 300 x 75 window without cancel button or
// title-bar buttons, either a running busy bar or a 0-100 bar with a status
// line. It neither closes nor resets itself at 100; its user closes it.
class ProgressUpload : public QProgressDialog {
    Q_OBJECT
public:
    explicit ProgressUpload(bool busy, QWidget *parent = nullptr);

    void setBusy(bool busy);
    void setProgress(int progress, const char *status);
    QStringList labelHistory() const;

public slots:
    void setProgress(int progress, QString status);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStringList history; // every non-empty status shown, in order
};

#endif
