#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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
    const auto fail = [&](const QString &reason) {
        if (why) *why = reason;
        // The new file goes; the old one stays as it was.
        file.cancelWriting();
        return false;
    };
    // Unbuffered: a write the disk refuses (it is full, the file too large)
    // fails here. Buffered, it would fail in the commit's flush, whose error
    // the toolkit's commit does not look at: it would put the short file in
    // the old one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(data) != data.size())
        return fail(file.errorString());
    // The commit syncs the file too, but goes on when that fails: a disk that
    // fills only as the data goes onto it says so here.
    if (::fsync(file.handle()) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) return fail(file.errorString());
    SyncFolder(fileName);
    return true;
}
