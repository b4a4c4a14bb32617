/*
 * Builds a page with its title label held at the top by a stretch, inside 20-pixel margins,
 * keeping the log; refresh does nothing.
 */
#include "WidgetLog.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetLog::WidgetLog(ActivityLog *log, QWidget *parent) : QWidget(parent), log(log)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(QStringLiteral("Log"), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    layout->addStretch();
}

void WidgetLog::refresh() {}
