#include "platform/ProgramFolder.h"

#include <QFileInfo>

QString ProgramFolder()
{
    // Where Qt's applicationDirPath() looks on Linux, too.
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    return program.exists() ? QFileInfo(program.canonicalFilePath()).absolutePath() : QString();
}
