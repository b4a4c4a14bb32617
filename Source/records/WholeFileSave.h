#pragma once

#include <QByteArray>
#include <QString>

namespace WholeFileSave {

// Writes bytes as the whole new content of the file at path, or nothing: the
// bytes go to a temporary file beside it, which replaces the file only once
// every byte is written. False when the file could not be written, or when
// what stands at path is not a regular file (nor a link to one); an existing
// file is then left as it was.
bool saveWholeFile(const QString &path, const QByteArray &bytes);

} // namespace WholeFileSave
