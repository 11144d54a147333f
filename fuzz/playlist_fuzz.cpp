// Playlist files: read, then written. What is written is the file's lines,
// byte for byte, each ended by CR LF; and it reads back as the same list.
#include "FuzzSupport.h"

#include "platform/Errors.h"
#include "playlist/PathNames.h"
#include "playlist/PlaylistFile.h"

namespace {

// The lines of a playlist, written independently of the reader: a NUL ends
// the text, and CR LF, CR and LF each end a line.
QByteArray WithCrLf(const QByteArray &data)
{
    QByteArray out;
    bool open = false;  // a line has begun and is not ended yet
    for (qsizetype i = 0; i < data.size() && data[i] != '\0'; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            open = false;
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        } else {
            out += c;
            open = true;
        }
    }
    if (open) out += "\r\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fileName = fuzz::ScratchFolder() + "list.velmot";
    fuzz::WriteBytes(fileName, input);

    const QList<QByteArray> tracks = ReadPlaylistFile(fileName);
    FUZZ_CHECK(tracks == ParsePlaylist(input), "the file reads otherwise than its bytes");
    for (const QByteArray &track : tracks) FUZZ_CHECK(FitsPlaylist(track), "a line holds a line end or a NUL");

    WritePlaylistFile(fileName, tracks);
    const QByteArray written = fuzz::ReadBytes(fileName);
    FUZZ_CHECK(written == WithCrLf(input), "written:\n%s\nexpected:\n%s", fuzz::Shown(written).c_str(),
               fuzz::Shown(WithCrLf(input)).c_str());
    FUZZ_CHECK(written == FormatPlaylist(tracks), "the file differs from its formatted list");
    FUZZ_CHECK(ReadPlaylistFile(fileName) == tracks, "the written list reads back otherwise");
    return 0;
}
