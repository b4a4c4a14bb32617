/*
 * Builds a page with its title label held at the top by a stretch, inside 20-pixel margins;
 * refresh does nothing.
 */
#include "WidgetSettings.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetSettings::WidgetSettings(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(QStringLiteral("Settings"), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    layout->addStretch();
}

void WidgetSettings::refresh() {}
