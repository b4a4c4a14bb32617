#pragma once

#include <QProgressDialog>
#include <QStringList>

// The modal dialog that covers long work (scans, hash checks, write-block
// tests, update checks): a window of at least 300 x 75 without cancel button
// or title-bar buttons, either a running busy bar or a 0-100 bar with a status
// line. It neither closes nor resets itself at 100; its user closes it. It
// takes the size its status line needs to show whole: growing, about its
// centre, while it is shown, and never shrinking until it is shown again.
class ProgressUpload : public QProgressDialog {
    Q_OBJECT
public:
    explicit ProgressUpload(bool busy, QWidget *parent = nullptr);

    void setBusy(bool busy);
    // QProgressDialog's, which is not virtual, and then the size the text needs.
    void setLabelText(const QString &text);
    void setProgress(int progress, const char *status);
    QStringList labelHistory() const;

public slots:
    void setProgress(int progress, QString status);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitStatus(bool growOnly);

    QStringList m_history; // every non-empty status shown, in order
};
