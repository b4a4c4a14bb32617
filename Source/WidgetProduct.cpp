/*
 * Builds a page with its title label held at the top by a stretch, inside 20-pixel margins,
 * keeping the log; refresh ignores the device.
 */
#include "WidgetProduct.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetProduct::WidgetProduct(ActivityLog *log, QWidget *parent) : QWidget(parent), log(log)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(QStringLiteral("Product"), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    layout->addStretch();
}

void WidgetProduct::refresh(Device *) {}
