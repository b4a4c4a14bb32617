/*
 * Converts each UTF-8 status to a QString and re-emits it, with its progress, as progressChanged.
 */
#include "common/ProgressUploadHandler.h"

ProgressUploadHandler::ProgressUploadHandler(QObject *parent) : QObject(parent) {}

void ProgressUploadHandler::setProgress(int progress, const char *status)
{
    emit progressChanged(progress, QString::fromUtf8(status));
}
