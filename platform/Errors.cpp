/*
 * Tries the open first and asks whether the file exists only after a failure, to choose the
 * message.
 */
#include "platform/Errors.h"

#include <QFile>

void OpenForReading(QFile &file)
{
    if (file.open(QIODevice::ReadOnly)) return;
    const QString name = file.fileName();
    if (!file.exists()) throw FileError(QStringLiteral("File not found: %1").arg(name));
    throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()));
}
