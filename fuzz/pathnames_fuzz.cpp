// Names and extensions of paths of any bytes, and the file tests on them.
#include "FuzzSupport.h"

#include "platform/FileNames.h"
#include "playlist/PathNames.h"
#include "playlist/PlaylistFile.h"

#include <sys/stat.h>

namespace {

bool IsContinuation(char c) { return (uchar(c) & 0xC0) == 0x80; }

// A file, a folder and a FIFO for the file tests to find, in the scratch folder.
void MakeFiles()
{
    static const bool made = [] {
        fuzz::WriteBytes(fuzz::ScratchFolder() + "a.mp3", "x");
        return QDir().mkpath(fuzz::ScratchFolder() + "d.mp3") &&
               ::mkfifo(QFile::encodeName(fuzz::ScratchFolder() + "f.mp3").constData(), 0600) == 0;
    }();
    FUZZ_CHECK(made, "no scratch files");
}

// What the file tests say of `path` is what the system says of it; a NUL
// cannot be part of a file's name.
void CheckFileTests(const QByteArray &path)
{
    struct stat info;
    const bool named = !path.isEmpty() && !path.contains('\0') && ::stat(path.constData(), &info) == 0;
    FUZZ_CHECK(IsExistingFile(path) == (named && !S_ISDIR(info.st_mode)), "IsExistingFile(\"%s\") is wrong",
               fuzz::Shown(path).c_str());
    FUZZ_CHECK(IsSpecialFile(path) == (named && !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)),
               "IsSpecialFile(\"%s\") is wrong", fuzz::Shown(path).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MakeFiles();
    const QByteArray path(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype slash = path.lastIndexOf('/');

    // The display name: what follows the last "/", or the whole path.
    const QByteArrayView name = DisplayNameView(path);
    FUZZ_CHECK(DisplayName(path) == name, "the name and its view differ");
    FUZZ_CHECK(path.endsWith(name), "the name is not the end of the path");
    if (slash >= 0 && slash + 1 < path.size()) FUZZ_CHECK(name == path.mid(slash + 1), "not all after the last /");
    else FUZZ_CHECK(name == path, "a path without a name shows as it is");

    // The shown part: at most ShownNameBytes, never cut inside a character.
    const QByteArrayView shown = ShownNameView(path);
    FUZZ_CHECK(name.startsWith(shown), "the shown name is not the start of the name");
    FUZZ_CHECK(shown.size() <= ShownNameBytes, "%d bytes shown", int(shown.size()));
    if (name.size() <= ShownNameBytes) {
        FUZZ_CHECK(shown == name, "a short name is cut");
    } else {
        FUZZ_CHECK(shown.size() >= ShownNameBytes - 4, "cut to %d bytes", int(shown.size()));
        if (QString::fromUtf8(name).toUtf8() == name)  // valid UTF-8: a whole character follows the cut
            FUZZ_CHECK(!IsContinuation(name[shown.size()]), "cut inside a character");
    }

    // The extension: from the last "." after the last "/".
    const QByteArrayView ext = FileExtensionView(path);
    FUZZ_CHECK(FileExtension(path) == ext, "the extension and its view differ");
    const qsizetype dot = path.lastIndexOf('.');
    if (dot > slash) FUZZ_CHECK(ext == path.mid(dot), "not from the last dot");
    else FUZZ_CHECK(ext.isEmpty(), "an extension without a dot in the name");

    // Letter case: only ASCII letters change.
    const QByteArray lower = AsciiLower(path), upper = AsciiUpper(path);
    FUZZ_CHECK(lower.size() == path.size() && upper.size() == path.size(), "the size changed");
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char c = path[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        FUZZ_CHECK(letter || (lower[i] == c && upper[i] == c), "byte %d changed", int(i));
        FUZZ_CHECK(!letter || (lower[i] | 0x20) == (c | 0x20), "letter %d changed", int(i));
    }
    FUZZ_CHECK(AsciiLower(upper) == lower && AsciiUpper(lower) == upper, "letter case does not round-trip");

    // A path fits a playlist exactly when it comes back from one as it went in.
    const bool fits = FitsPlaylist(path);
    FUZZ_CHECK(fits == !(path.contains('\0') || path.contains('\r') || path.contains('\n')), "FitsPlaylist is wrong");
    if (fits) FUZZ_CHECK(ParsePlaylist(FormatPlaylist({path})) == QList<QByteArray>{path}, "a fitting path changed");

    // The file tests, on the scratch files and on anything else.
    CheckFileTests(path);
    CheckFileTests(QFile::encodeName(fuzz::ScratchFolder()) + path);
    return 0;
}
