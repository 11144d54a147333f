#pragma once
// What every fuzz target shares: a scratch folder in memory, file writes
// without the code under test, and a check that stops the run with the input
// that broke a property.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace fuzz {

// A folder of this process's own, under /dev/shm where there is one (the
// targets write files on every input), removed at exit.
inline const QString &ScratchFolder()
{
    static const QString folder = [] {
        const char *base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/velmot-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        static std::string made = pattern;
        std::atexit([] { QDir(QString::fromStdString(made)).removeRecursively(); });
        return QString::fromStdString(pattern) + QLatin1Char('/');
    }();
    return folder;
}

inline void WriteBytes(const QString &fileName, const QByteArray &data)
{
    std::FILE *f = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!f || std::fwrite(data.constData(), 1, size_t(data.size()), f) != size_t(data.size()) ||
        std::fclose(f) != 0) {
        std::perror("scratch file");
        std::abort();
    }
}

inline QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    return file.readAll();
}

// A property that does not hold is a finding: libFuzzer keeps the input.
#define FUZZ_CHECK(condition, ...)                                                     \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "property failed at %s:%d: %s\n", __FILE__, __LINE__, \
                         #condition);                                                  \
            std::fprintf(stderr, "  " __VA_ARGS__);                                    \
            std::fprintf(stderr, "\n");                                                \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

inline std::string Shown(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.toPercentEncoding(" /=[];.*\"'")).toStdString();
}

}  // namespace fuzz
