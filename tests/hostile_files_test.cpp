// Files no program of ours wrote, on the real program: each is refused with
// the error any unreadable file gets, or read, within a stated amount of
// memory; the program still answers the desktop's end request, and nothing
// the user had is overwritten.
#include "ProgramCopy.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

constexpr qint64 MiB = 1 << 20;
// What two starts of the same program may differ by in peak memory, and
// the buffers any read holds: no file's size is in it.
constexpr qint64 Slack = 16 * MiB;

struct ProgramRun {
    int status = -1;        // exit status; -1 when it did not end normally
    QByteArray errors;      // what it wrote on standard error
    qint64 peakMemory = 0;  // bytes
};

// Starts the program, waits for the first error it shows (its boxes write
// each to standard error too), asks it to end with SIGTERM and waits for
// that. Its peak memory is read all along.
ProgramRun RunUntilAnError(const ProgramCopy &folder)
{
    ProgramRun run;
    QProcess process;
    folder.prepare(process);
    process.start();
    if (!process.waitForStarted(5000)) return run;
    const qint64 pid = process.processId();
    QElapsedTimer clock;
    clock.start();
    while (process.state() == QProcess::Running && !run.errors.contains("velmot: ") && clock.elapsed() < 60000) {
        run.peakMemory = std::max(run.peakMemory, PeakMemory(pid));
        process.waitForReadyRead(20);
        run.errors += process.readAllStandardError();
    }
    EXPECT_TRUE(run.errors.contains("velmot: ")) << "no error within a minute";
    run.peakMemory = std::max(run.peakMemory, PeakMemory(pid));
    ::kill(pid_t(pid), SIGTERM);
    clock.restart();
    while (!process.waitForFinished(20) && clock.elapsed() < 20000)
        run.peakMemory = std::max(run.peakMemory, PeakMemory(pid));
    if (process.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "still running 20 s after SIGTERM";
        process.kill();
        process.waitForFinished();
    }
    run.errors += process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
    return run;
}

QByteArray Digest(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// `count` lines made by `line(i)`, written straight to the file.
void WriteLines(const QString &fileName, qint64 count, const std::function<QByteArray(qint64)> &line)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray chunk;
    for (qint64 i = 0; i < count; ++i) {
        chunk += line(i);
        if (chunk.size() > 4 * MiB) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

// A BMP header of 54 bytes declaring width x height pixels and, compressed,
// the pixel bytes that follow; `pixels` of them follow.
QByteArray BmpHeader(int32_t width, int32_t height, uint16_t depth, uint32_t compression, uint32_t imageSize,
                     int pixels)
{
    QByteArray h(54, '\0');
    const auto put = [&](int at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) h[at + i] = char(value >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put(2, 54 + pixels, 4);
    put(10, 54 + (depth <= 8 ? 4u << depth : 0u), 4);  // where the pixels start, after any palette
    put(14, 40, 4);
    put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, depth, 2);
    put(30, compression, 4);
    put(34, imageSize, 4);
    return h + QByteArray(depth <= 8 ? 4 << depth : 0, '\0') + QByteArray(pixels, '\0');
}

struct HostileCase {
    const char *what;
    // Writes the hostile file into the folder; returns its name there.
    std::function<QString(ProgramCopy &)> make;
    // The error the program shows (a prefix of it when `exact` is false).
    std::function<QString(const ProgramCopy &)> error;
    bool exact;
    int status;               // the exit status after SIGTERM: 1 when the start could not complete
    double bytesPerFileByte;  // the memory the file's reading may cost beyond the slack, per byte of it
};

TEST(HostileFiles, AreRefusedOrReadWithinBoundedMemoryAndLoseNothing)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"))
        << "needs a display: run it through scripts/test, which starts Xvfb";
    const QByteArray userSettings = "[START]\r\nSTART_VELMOT=7\r\nVOLUME=6\r\nMAIN_WINDOW_VISIBLE=1\r\n";
    const QByteArray userPlaylist = "/music/a.mp3\r\n/music/b.mp3\r\n";

    // The same program with a settings file it cannot read: the error of
    // that shows at the same point of the start as the others'.
    qint64 baseline = 0;
    {
        ProgramCopy folder;
        QDir().mkpath(folder.path("config.ini"));
        const ProgramRun run = RunUntilAnError(folder);
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        ASSERT_TRUE(run.errors.contains("It is not a regular file")) << run.errors.toStdString();
        baseline = run.peakMemory;
        ASSERT_GT(baseline, 0);
        std::printf("baseline peak memory %.1f MiB\n", double(baseline) / MiB);
    }

    // A start that completes with tracks in the list prepares the engine
    // soon after its first paint, sometimes before the error shows and
    // sometimes after: the runs that complete have an empty list, as the
    // baseline has, so that only the file's reading is measured.
    static const QByteArray NothingToPrepare;
    const auto cannotRead = [](const QString &name, const QString &why) {
        return [=](const ProgramCopy &f) { return "velmot: Cannot read file \"" + f.path(name) + "\". " + why; };
    };
    const HostileCase cases[] = {
        {"a settings file of 100 MB",
         [](ProgramCopy &f) {
             WriteLines(f.path("config.ini"), 1000000, [](qint64 i) {
                 return i == 0 ? QByteArray("[START]\r\nVOLUME=6\r\n") : "; " + QByteArray(96, 'x') + "\r\n";
             });
             f.write("playlist.velmot", NothingToPrepare);
             return QStringLiteral("config.ini");
         },
         cannotRead("config.ini",
                    "It is larger than 1 MiB. velmot starts with its default settings and leaves the file as it is."),
         true, 0, 0},
        {"a language file of a million lines",
         [](ProgramCopy &f) {
             const QByteArray shipped = f.read("res/lang1.txt");
             WriteLines(f.path("res/lang1.txt"), 1000000, [&](qint64 i) {
                 return i == 0 ? shipped : "a line that no text of the player uses, number " + QByteArray::number(i) + "\n";
             });
             // The error that shows once the start is through, as above.
             QFile::remove(f.path("config.ini"));
             QDir().mkpath(f.path("config.ini"));
             f.write("playlist.velmot", NothingToPrepare);
             return QStringLiteral("res/lang1.txt");
         },
         cannotRead("config.ini", "It is not a regular file"), false, 0, 0},
        {"a language file of binary junk",
         [](ProgramCopy &f) {
             quint32 x = 7;
             WriteLines(f.path("res/lang1.txt"), 20 * MiB / 16, [&](qint64) {
                 QByteArray bytes(16, '\0');
                 for (char &b : bytes) b = char((x = x * 1103515245 + 12345) >> 16);
                 return bytes;
             });
             return QStringLiteral("res/lang1.txt");
         },
         cannotRead("res/lang1.txt", "Line "), false, 1, 0},
        {"a playlist of 5 million lines",
         [](ProgramCopy &f) {
             WriteLines(f.path("playlist.velmot"), 5000000, [](qint64 i) {
                 return "/music/track-" + QByteArray::number(i).rightJustified(7, '0') + ".mp3\r\n";
             });
             return QStringLiteral("playlist.velmot");
         },
         cannotRead("playlist.velmot", "It holds more than 2000000 tracks."), true, 0, 1},
        {"a skin whose header declares 100000 x 100000 pixels",
         [](ProgramCopy &f) {
             QFile::remove(f.path("res/pl1.bmp"));
             f.write("res/pl1.bmp", BmpHeader(100000, 100000, 24, 0, 0, 4096));
             return QStringLiteral("res/pl1.bmp");
         },
         [](const ProgramCopy &f) {
             return "velmot: Cannot read the image in \"" + f.path("res/pl1.bmp") +
                    "\". The file is shorter than its image header says.";
         },
         true, 1, 0},
        {"a run-length coded skin whose header declares 16000 x 16000 pixels",
         [](ProgramCopy &f) {
             QFile::remove(f.path("res/pl1.bmp"));
             f.write("res/pl1.bmp", BmpHeader(16000, 16000, 8, 1, 4096, 4096));
             return QStringLiteral("res/pl1.bmp");
         },
         [](const ProgramCopy &f) {
             return "velmot: Cannot read the image in \"" + f.path("res/pl1.bmp") +
                    "\". Its header declares 16000 x 16000 pixels; an image has at most 2048 x 2048.";
         },
         true, 1, 0},
        {"a run-length coded skin whose header declares 100000 x 100000 pixels",
         [](ProgramCopy &f) {
             QFile::remove(f.path("res/pl1.bmp"));
             f.write("res/pl1.bmp", BmpHeader(100000, 100000, 8, 1, 4096, 4096));
             return QStringLiteral("res/pl1.bmp");
         },
         [](const ProgramCopy &f) { return "velmot: Cannot read the image in \"" + f.path("res/pl1.bmp") + "\". "; },
         false, 1, 0},
    };

    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramCopy folder;
        folder.write("config.ini", userSettings);
        folder.write("playlist.velmot", userPlaylist);
        const QString hostile = c.make(folder);
        const qint64 size = QFileInfo(folder.path(hostile)).size();
        const QByteArray playlist = folder.read("playlist.velmot");
        // The hostile file stays as it is; when the start could not complete, so does every other.
        QStringList kept = {hostile};
        if (c.status == 1) kept << QStringLiteral("config.ini") << QStringLiteral("playlist.velmot");
        QMap<QString, QByteArray> before;
        for (const QString &name : kept) before[name] = Digest(folder.path(name));

        const ProgramRun run = RunUntilAnError(folder);
        const QString error = c.error(folder);
        const QString shown = QString::fromLocal8Bit(run.errors);
        const qsizetype at = shown.indexOf(error);
        EXPECT_GE(at, 0) << "expected: " << error.toStdString() << "\nshown: " << shown.toStdString();
        if (c.exact && at >= 0) EXPECT_TRUE(shown.mid(at + error.size()).startsWith('\n')) << shown.toStdString();
        EXPECT_EQ(run.status, c.status) << shown.toStdString();

        // AddressSanitizer's red zones and shadow memory come on top of what
        // the player itself holds.
#ifdef __SANITIZE_ADDRESS__
        constexpr double SanitizerAllowance = 1.25;
#else
        constexpr double SanitizerAllowance = 1.0;
#endif
        const qint64 bound =
            qint64(SanitizerAllowance * double(baseline + Slack + qint64(c.bytesPerFileByte * double(size))));
        std::printf("%s (%.1f MiB): peak memory %.1f MiB, bound %.1f MiB\n", c.what, double(size) / MiB,
                    double(run.peakMemory) / MiB, double(bound) / MiB);
        EXPECT_GT(run.peakMemory, 0);
        EXPECT_LE(run.peakMemory, bound);

        for (auto file = before.cbegin(); file != before.cend(); ++file)
            EXPECT_EQ(Digest(folder.path(file.key())), file.value()) << file.key().toStdString() << " was changed";
        if (hostile != "playlist.velmot") EXPECT_EQ(folder.read("playlist.velmot"), playlist);
    }
}

// What a refused default playlist is not replaced by: the list of a run
// that could not read it, told at the close. Told on standard error when
// the close is the desktop's request, which no box may hold up.
TEST(HostileFiles, ARefusedDefaultPlaylistIsKeptAndTheCloseSaysSo)
{
    ProgramCopy folder;
    folder.write("playlist.velmot", QByteArray(2000001, '\n'));
    const ProgramRun run = RunUntilAnError(folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.errors.contains("velmot: Cannot replace file \"" + QFile::encodeName(folder.path("playlist.velmot")) +
                                    "\": it could not be read when velmot started."))
        << run.errors.toStdString();
    EXPECT_EQ(folder.read("playlist.velmot"), QByteArray(2000001, '\n'));
    EXPECT_TRUE(folder.read("config.ini").contains("START_VELMOT=1")) << "the settings are saved";
}

}  // namespace
