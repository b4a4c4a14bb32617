/*
 * Builds a page with its title label held at the top by a stretch, inside 20-pixel margins;
 * refresh ignores the device given.
 */
#include "WidgetDrive.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetDrive::WidgetDrive(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(QStringLiteral("Drive"), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    layout->addStretch();
}

void WidgetDrive::refresh(const Device *) {}
