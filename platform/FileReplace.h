#pragma once
// Writing a file the user keeps: the new text goes into a file beside the old
// one, which is renamed over it once it is complete and on disk, so a failure
// or a crash leaves the old file or the new one, never half of either.
#include <QByteArray>
#include <QString>

// Replaces `fileName` with `data`. Where the folder lets no file be made
// beside it but the file itself may be written, it is written in place.
// False with the reason in *why when the file could not be written.
bool ReplaceFile(const QString &fileName, const QByteArray &data, QString *why);
