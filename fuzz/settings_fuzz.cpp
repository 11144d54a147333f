// The settings file: read as at start, written back as at shutdown, read
// again. Every value comes back as it was read, every line velmot does not
// own stays in its place, and writing the same values again changes nothing.
#include "FuzzSupport.h"

#include "app/PlayerState.h"
#include "app/Settings.h"
#include "platform/IniFile.h"

#include <QList>
#include <QSet>

namespace {

const QList<QByteArray> StartKeys = {
    "EXT_OPEN_VELMOT", "MAIN_WINDOW_VISIBLE", "START_VELMOT", "VOLUME", "LEFT_MAIN_WINDOW", "TOP_MAIN_WINDOW",
    "LEFT_PLAYLIST_WINDOW", "TOP_PLAYLIST_WINDOW", "WIDTH_PLAYLIST_WINDOW", "HEIGHT_PLAYLIST_WINDOW",
    "PLAYLIST_WINDOW_STATE", "PLAYLIST_VISIBLE"};
const QList<QByteArray> OptionKeys = {
    "SKIN_MAIN_WINDOW", "SKIN_MAIN_WINDOW_MAX", "LANGUAGE", "LANGUAGE_MAX", "PLAYLIST_WINDOW_COLOR",
    "PLAYLIST_WINDOW_TEXT_COLOR", "START_VIDEO_CANVAS", "PLAY_TYPE", "FILE_NAME_RUN"};

QByteArray Trimmed(QByteArray text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) text.chop(1);
    return text;
}

QByteArray Upper(QByteArray text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return text;
}

// The file's lines as a profile reader sees them: after a UTF-8 mark, split
// at LF, no empty line after the last LF. Every line is written back with the
// line end of the file's first line, so the CRs before an LF count as the
// line end here: a line that ends in CR CR LF in a file of LF lines comes
// back ending in CR LF.
QList<QByteArray> LinesOf(QByteArray data)
{
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    if (data.isEmpty()) return {};
    QList<QByteArray> lines = data.split('\n');
    if (data.endsWith('\n')) lines.removeLast();
    for (QByteArray &line : lines)
        while (line.endsWith('\r')) line.chop(1);
    return lines;
}

struct Unowned {
    QList<QByteArray> lines;  // every line that is not the value of a key velmot reads
    bool hasStart = false, hasOptions = false;
};

// Written independently of the reader: the first section of each name is the
// one that counts, and in it the first line of each key.
Unowned UnownedLines(const QByteArray &data)
{
    Unowned result;
    const QList<QByteArray> *keys = nullptr;
    QSet<QByteArray> claimed;
    for (const QByteArray &line : LinesOf(data)) {
        const QByteArray t = Trimmed(line);
        if (t.startsWith('[')) {
            qsizetype close = t.indexOf(']');
            if (close < 0) close = t.size();
            const QByteArray name = Upper(Trimmed(t.mid(1, close - 1)));
            keys = nullptr;
            claimed.clear();
            if (name == "START" && !result.hasStart) {
                keys = &StartKeys;
                result.hasStart = true;
            } else if (name == "OPTIONS" && !result.hasOptions) {
                keys = &OptionKeys;
                result.hasOptions = true;
            }  // a later section of the same name is not read
            result.lines.append(line);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (keys && eq >= 0) {
            const QByteArray key = Upper(Trimmed(line.first(eq)));
            if (keys->contains(key) && !claimed.contains(key)) {
                claimed.insert(key);
                continue;
            }
        }
        result.lines.append(line);
    }
    return result;
}

struct Read {
    PlayerState state;
    int32_t playlistVisible = 0;
};

void ReadAll(Read &r, const QString &fileName)
{
    r.state.Ini = std::make_unique<IniFile>(fileName);
    ReadMainSettings(r.state);
    ReadPlaylistWindowSettings(r.state, QPoint(100, 100));
    r.playlistVisible = ReadPlaylistVisible(r.state);
}

// The shutdown's writes, in its order, of the values as they were read.
void WriteAll(Read &r)
{
    PlayerState &s = r.state;
    WriteVisibility(s, r.playlistVisible != 0, s.MainVisibleSetting != 0);
    WritePlaylistSize(s, QSize(s.PlaylistWidth, s.PlaylistHeight));
    WriteRemainingSettings(s, {QPoint(s.MainLeft, s.MainTop), QPoint(s.PlaylistLeft, s.PlaylistTop), s.PlaylistState});
}

#define SAME(field) FUZZ_CHECK(a.field == b.field, "%s differs after writing back", #field)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fileName = fuzz::ScratchFolder() + "config.ini";
    fuzz::WriteBytes(fileName, input);

    Read first;
    ReadAll(first, fileName);
    WriteAll(first);
    const QByteArray written = fuzz::ReadBytes(fileName);

    Read second;
    ReadAll(second, fileName);
    const PlayerState &a = first.state, &b = second.state;
    SAME(ExtensionFilter);
    SAME(Extensions);
    FUZZ_CHECK((a.MainVisibleSetting != 0) == (b.MainVisibleSetting != 0), "MainVisibleSetting differs");
    FUZZ_CHECK((first.playlistVisible != 0) == (second.playlistVisible != 0), "PLAYLIST_VISIBLE differs");
    FUZZ_CHECK(b.LaunchCount == std::min<int64_t>(int64_t(a.LaunchCount) + 1, INT32_MAX),
               "the start counter went from %d to %d", a.LaunchCount, b.LaunchCount);
    SAME(VolumeLevel);
    SAME(MainLeft);
    SAME(MainTop);
    SAME(SkinIndex);
    SAME(SkinCount);
    SAME(LanguageIndex);
    SAME(LanguageCount);
    SAME(PlaylistColor);
    SAME(PlaylistTextColor);
    SAME(AutoShowVideo);
    SAME(PlayType);
    SAME(ScrollNames);
    SAME(PlaylistLeft);
    SAME(PlaylistTop);
    SAME(PlaylistWidth);
    SAME(PlaylistHeight);
    SAME(PlaylistState);

    // Nothing of the user's is lost: the lines velmot does not own are all
    // there, in their order; only the headers of missing sections are new.
    const Unowned before = UnownedLines(input), after = UnownedLines(written);
    QList<QByteArray> expected = before.lines;
    if (!before.hasStart) expected.append("[START]");
    if (!before.hasOptions) expected.append("[OPTIONS]");
    FUZZ_CHECK(after.lines == expected, "lines velmot does not own changed:\n%s\n----\n%s",
               fuzz::Shown(expected.join('\n')).c_str(), fuzz::Shown(after.lines.join('\n')).c_str());
    FUZZ_CHECK(written.startsWith("\xEF\xBB\xBF") == input.startsWith("\xEF\xBB\xBF"), "the UTF-8 mark changed");

    // The same values written once more leave the file as it is.
    second.state.LaunchCount = a.LaunchCount;
    WriteAll(second);
    FUZZ_CHECK(fuzz::ReadBytes(fileName) == written, "a second write of the same values changed the file");
    return 0;
}
