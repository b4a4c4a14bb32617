/*
 * Keeps an override folder in a function-local static; path returns it, or the application's own
 * folder while it is empty.
 */
#include "common/ProgramFolder.h"

#include <QCoreApplication>

namespace {

QString &folderInUse()
{
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder::path()
{
    const QString &folder = folderInUse();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void ProgramFolder::setPath(const QString &folder)
{
    folderInUse() = folder;
}
