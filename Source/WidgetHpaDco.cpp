/*
 * Builds a page with its title label held at the top by a stretch, inside 20-pixel margins,
 * keeping the log; refresh ignores the device.
 */
#include "WidgetHpaDco.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetHpaDco::WidgetHpaDco(ActivityLog *log, QWidget *parent) : QWidget(parent), log(log)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(QStringLiteral("HPA/DCO Behavior"), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    layout->addStretch();
}

void WidgetHpaDco::refresh(const Device *) {}
