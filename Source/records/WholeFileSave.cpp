#include "records/WholeFileSave.h"

#include <QFileInfo>
#include <QSaveFile>

namespace WholeFileSave {

bool saveWholeFile(const QString &path, const QByteArray &bytes)
{
    // The rename at the end would put a plain file in place of a device node
    // or a pipe that the user picked (as root even /dev/full or a disk):
    // only regular files, or links to them, are replaced.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    // A full disk or a file-size limit shows up as a short write, or only when
    // the buffer is flushed. commit() does not notice a failed flush (it
    // would rename the cut temporary file over the old one), so the flush is
    // checked here and a failure cancels the save.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    return file.commit();
}

} // namespace WholeFileSave
