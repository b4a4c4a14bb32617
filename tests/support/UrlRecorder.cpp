/*
 * Registers the open slot as desktop handler for four schemes on construction and removes those
 * handlers on destruction.
 */
#include "UrlRecorder.h"

#include <QDesktopServices>

namespace {
const char *const schemes[] = {"http", "https", "mailto", "file"};
}

UrlRecorder::UrlRecorder()
{
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}
