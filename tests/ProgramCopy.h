#pragma once
// The real program, copied with its res/ into a fresh folder (its AppDir),
// for tests that start it on the display and end it the way a desktop does.
#include "TestFolder.h"

#include <QFile>
#include <QProcess>

class ProgramCopy : public TestFolder {
public:
    ProgramCopy()
    {
        const QString build = QStringLiteral(VELMOT_BINARY_DIR);
        EXPECT_TRUE(QFile::copy(build + "/velmot", path("velmot")));
        QFile::setPermissions(path("velmot"), QFile::ReadOwner | QFile::ExeOwner);
        for (const QString &name : QDir(build + "/res").entryList(QDir::Files)) {
            QFile::remove(path("res/" + name));
            QFile::copy(build + "/res/" + name, path("res/" + name));
        }
    }

    // Set up to start the program from another folder, on the display.
    void prepare(QProcess &process) const
    {
        process.setProgram(path("velmot"));
        process.setWorkingDirectory(QDir::rootPath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(env);
    }
};

// The most memory the process has held so far (VmHWM of /proc/<pid>/status)
// in bytes; 0 once it is gone.
inline qint64 PeakMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
