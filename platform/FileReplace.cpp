#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {
// After a rename the folder holds the new name only once the folder itself is on disk.
void SyncFolder(const QString &fileName)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}
}  // namespace

bool ReplaceFile(const QString &fileName, const QByteArray &data, QString *why)
{
    QSaveFile file(fileName);
    // A settings file the user may write in a folder the user may not.
    file.setDirectWriteFallback(true);
    // commit() flushes the new file to disk before it renames it.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (why) *why = file.errorString();
        return false;
    }
    SyncFolder(fileName);
    return true;
}
