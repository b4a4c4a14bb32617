/*
 * Builds a page holding only its title label at the top, inside 20-pixel margins; the update-check
 * slot with a flag takes no action.
 */
#include "WidgetAbout.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetAbout::WidgetAbout(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(QStringLiteral("About"), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    layout->addStretch();
}

void WidgetAbout::checkForUpdates(bool) {}

// Called without an argument, the check runs as if errors are to be shown.
void WidgetAbout::checkForUpdates()
{
    checkForUpdates(true);
}
