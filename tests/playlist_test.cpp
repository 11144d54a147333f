/*
 * Checks the path from playlist bytes to tracks and back. The first tests call the parsing,
 * formatting and naming functions on their own with tables of input and expected output, and use a
 * temporary folder where real files are needed. The Tracks tests then run a whole player through
 * its fixture: a playlist file is put in the folder first, starting the player loads it, and
 * stopping the player saves the list again. They compare the player's state with the rows of the
 * list window, since both must follow the same tracks. The last test covers locations taken from
 * XSPF lists.
 */
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/XspfList.h"
#include "playlist/PathNames.h"
#include "playlist/PlaylistFile.h"
#include "PlayerFixture.h"

#include <QFileInfo>
#include <QListView>

namespace {

using Items = QList<QByteArray>;

// One row of the parser table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ParseCase {
    const char *name;
    QByteArray data;
    Items expected;
};

class PlaylistReader : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PlaylistReader, SplitsLinesTheWayTheFormatSays)
{
    EXPECT_EQ(ParsePlaylist(GetParam().data), GetParam().expected);
}

// CR LF counts as one break, but LF CR as two, so "a\n\rb" has an empty line between its texts. A
// final break ends the last line and does not open another: "\r\n" is one empty item, while empty
// input gives none. The NUL case passes its length, 11, because a QByteArray made from a plain
// literal would stop at the NUL and never show the parser what follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistReader,
    ::testing::Values(
        ParseCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
        ParseCase{"lf", "a\nb\n", {"a", "b"}},
        ParseCase{"cr", "a\rb\r", {"a", "b"}},
        ParseCase{"lf_cr_is_two_breaks", "a\n\rb", {"a", "", "b"}},
        ParseCase{"no_final_break", "a\r\nb", {"a", "b"}},
        ParseCase{"empty_middle_line", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        ParseCase{"nul_ends_the_text", QByteArray("a\r\nb\0c\r\nd\r\n", 11), {"a", "b"}},
        ParseCase{"empty", "", {}},
        ParseCase{"only_a_break", "\r\n", {""}},
        ParseCase{"blanks_kept", " a b \r\n", {" a b "}},
        ParseCase{"not_utf8_kept", "/m\xE4nner/\xFF.mp3\r\n", {"/m\xE4nner/\xFF.mp3"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlaylistWriter, EveryItemEndsWithCrLfAndAnEmptyListIsEmpty)
{
    // An empty item is written as a bare CR LF, which is why two breaks stand in a row after "a".
    EXPECT_EQ(FormatPlaylist({"a", "", "http://x/y"}), "a\r\n\r\nhttp://x/y\r\n");
    EXPECT_EQ(FormatPlaylist({}), QByteArray());
    // Bytes that are not UTF-8, outer blanks and an empty last item are what a round trip could
    // easily lose. The last item survives because its own CR LF is written and read back as an
    // empty line.
    const Items odd = {"/m\xE4nner/\xFF.mp3", " spaced ", ""};
    EXPECT_EQ(ParsePlaylist(FormatPlaylist(odd)), odd);
}

TEST(PlaylistWriter, ReplacesTheFileAndReportsWhatItCannotWrite)
{
    TestFolder folder;
    // The old content is longer than the new, so a write that did not drop the rest would leave a
    // visible tail.
    folder.write("list.velmot", "old\r\nlonger old content\r\n");
    WritePlaylistFile(folder.path("list.velmot"), {"new"});
    EXPECT_EQ(folder.read("list.velmot"), "new\r\n");
    EXPECT_THROW(WritePlaylistFile(folder.path("missing/list.velmot"), {"x"}), FileError);
    EXPECT_THROW(ReadPlaylistFile(folder.path("missing.velmot")), FileError);
}

// The most a playlist holds is what is read and what is written, so the
// player never writes a file it would refuse to read.
TEST(PlaylistFile, ReadsAndWritesAtMostTheMostTracksAndBytes)
{
    TestFolder folder;
    const QString name = folder.path("list.velmot");
    // Each LF ends one empty line, so this file holds exactly the permitted number of tracks at
    // one byte each.
    folder.write("list.velmot", QByteArray(MaxPlaylistTracks, '\n'));
    EXPECT_EQ(ReadPlaylistFile(name).size(), MaxPlaylistTracks) << "empty lines are tracks too";

    // The text after the last LF needs no break of its own to count, which makes this one track
    // too many: 2000001.
    folder.write("list.velmot", QByteArray(MaxPlaylistTracks, '\n') + "/one/more.mp3");
    try {
        ReadPlaylistFile(name);
        // Reached only when the call above did not throw; without it a missing error would let the
        // test pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_EQ(e.text(), "Cannot read file \"" + name + "\". It holds more than 2000000 tracks");
    }

    // Refused by its size before a byte is read: a sparse file costs nothing here.
    QFile large(name);
    // Resizing extends the file to one byte over the limit without writing content. The ASSERT
    // matters because a failed resize would leave the previous file, which is refused for its
    // track count with another message.
    ASSERT_TRUE(large.resize(MaxPlaylistBytes + 1));
    try {
        ReadPlaylistFile(name);
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_EQ(e.text(), "Cannot read file \"" + name + "\". It is larger than 256 MiB");
    }

    folder.write("list.velmot", "old\r\n");
    try {
        // This constructor makes a list of that many empty byte arrays, so it is the number of
        // items that is refused, not their size.
        WritePlaylistFile(name, QList<QByteArray>(MaxPlaylistTracks + 1));
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_EQ(e.text(), "Cannot create file \"" + name + "\". A playlist holds at most 2000000 tracks");
    }
    // The refusal has to come before the old file is touched, or a list that is too long would
    // cost the user the saved one.
    EXPECT_EQ(folder.read("list.velmot"), "old\r\n") << "left as it was";
}

TEST(PathNames, DisplayNameAndFileExtension)
{
    struct Case {
        QByteArray path, name, ext;
    };
    // The name is what follows the last slash, or the whole path when nothing follows it, as with
    // "/music/". The extension starts at the last dot after the last slash: "/music.d/noext" has
    // none, since its dot belongs to the folder, and ".hidden" is all extension. A backslash does
    // not separate, so "C:\\win\\x.wav" stays whole.
    const Case cases[] = {
        {"/music/Song.MP3", "Song.MP3", ".MP3"},
        {"song", "song", ""},
        {"/music/", "/music/", ""},
        {"http://radio.example.com:8000/", "http://radio.example.com:8000/", ""},
        {"/music.d/noext", "noext", ""},
        {"/a/archive.tar.gz", "archive.tar.gz", ".gz"},
        {"/a/.hidden", ".hidden", ".hidden"},
        {"http://radio.example/live.mp3", "live.mp3", ".mp3"},
        {"mms://host", "host", ""},
        {"C:\\win\\x.wav", "C:\\win\\x.wav", ".wav"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DisplayName(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(FileExtension(c.path), c.ext) << c.path.toStdString();
    }
}

TEST(PathNames, AShownNameIsABoundedPrefixCutAtACharacter)
{
    const QByteArray e = "\xC3\xA9";  // two bytes
    struct Case {
        const char *what;
        QByteArray path, shown;
    };
    // The bound counts bytes, but a cut may not split a character. With one byte less than the
    // bound in front, the two-byte character would need one byte beyond it, so it is left out and
    // the result is one byte short. With two bytes less it fits exactly, and only the "b" is
    // dropped. The 20 MB rows cover huge lines with the name at either end.
    const Case cases[] = {
        {"short", "/m/song.mp3", "song.mp3"},
        {"exactly the bound", "/m/" + QByteArray(ShownNameBytes, 'a'), QByteArray(ShownNameBytes, 'a')},
        {"one byte over", "/m/" + QByteArray(ShownNameBytes + 1, 'a'), QByteArray(ShownNameBytes, 'a')},
        {"a character across the bound", "/m/" + QByteArray(ShownNameBytes - 1, 'a') + e + "b",
         QByteArray(ShownNameBytes - 1, 'a')},
        {"a character ending at the bound", "/m/" + QByteArray(ShownNameBytes - 2, 'a') + e + "b",
         QByteArray(ShownNameBytes - 2, 'a') + e},
        {"a line of 20 MB without a slash", QByteArray(20 << 20, 'x'), QByteArray(ShownNameBytes, 'x')},
        {"20 MB of folders before the name", QByteArray(20 << 20, '/') + "end.mp3", "end.mp3"},
    };
    for (const Case &c : cases) EXPECT_EQ(ShownNameView(c.path).toByteArray(), c.shown) << c.what;
}

TEST(FileNames, ANameWithANulInItNamesNoFile)
{
    // The system would read such a name only up to the NUL: another file.
    TestFolder folder;
    folder.write("a.mp3", "x");
    const QByteArray file = QFile::encodeName(folder.path("a.mp3"));
    // Shows that the plain name works, so the refusals below come from the NUL alone.
    ASSERT_TRUE(IsExistingFile(file));
    // A NUL at the end, a NUL with text after it, and a NUL by itself. The explicit lengths keep
    // the NUL inside the byte array.
    for (const QByteArray &name : {file + '\0', file + QByteArray("\0x", 2), QByteArray("\0", 1)}) {
        EXPECT_FALSE(IsExistingFile(name));
        EXPECT_FALSE(IsSpecialFile(name));
        EXPECT_THROW(ReadRegularFile(name, 100), FileError);
    }
    EXPECT_EQ(ReadRegularFile(file, 100), "x");
}

TEST(PathNames, ParseExtensions)
{
    struct Case {
        QByteArray filter;
        Items expected;
    };
    // An entry counts only when a semicolon ends it, so "*.mp3;*.wav" yields just ".mp3". Within
    // an entry each dot starts an extension that runs to the semicolon: "*.tar.gz;" gives
    // ".tar.gz" and ".gz". Order and duplicates are kept.
    const Case cases[] = {
        {DefaultExtensionFilter,
         {".velmot", ".mkv", ".mp3", ".wma", ".wav", ".vob", ".avi", ".mpg", ".mp4", ".mov", ".mpeg",
          ".flv", ".wmv", ".qt", ".flac", ".ogg", ".oga", ".opus", ".m4a", ".aac", ".mka", ".webm", ".m4v",
          ".ts", ".3gp", ".ape", ".wv", ".m3u", ".m3u8", ".pls", ".xspf"}},
        {"*.mp3;*.wav", {".mp3"}},
        {"", {}},
        {"*.tar.gz;", {".tar.gz", ".gz"}},
        {"*.;", {"."}},
        {"*.a; *.b;*.a;", {".a", ".b", ".a"}},
        {"no dots;", {}},
    };
    for (const Case &c : cases) EXPECT_EQ(ParseExtensions(c.filter), c.expected) << c.filter.toStdString();

    // The filter is lowered before parsing, while the path keeps its mixed case. The match must
    // therefore fold the path's extension, and what comes back is the list's own lower-case entry.
    const Items ext = ParseExtensions(AsciiLower("*.MP3;*.Wav;"));
    const QByteArray loud = "/x/LOUD.Mp3";
    const QByteArray *found = SupportedExtension(ext, FileExtensionView(loud));
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, ".mp3");
    EXPECT_EQ(SupportedExtension(ext, ".mp"), nullptr);
    EXPECT_EQ(SupportedExtension(ext, ".mp3x"), nullptr);
    EXPECT_EQ(SupportedExtension(ParseExtensions("*.ä;"), ".Ä"), nullptr) << "only ASCII letters fold";
    EXPECT_EQ(SupportedExtension({}, ".mp3"), nullptr);
    EXPECT_EQ(AsciiLower("ÄB"), "Äb") << "only ASCII letters change";
}

TEST(Tracks, TheDefaultPlaylistLoadsAndSavesByteForByte)
{
    PlayerFixture f;
    // The breaks are mixed and the last line has none. Loading keeps the bytes of each path, and
    // saving ends every line with CR LF, so only the breaks differ in the file expected at the
    // end.
    const QByteArray file = "/m\xE4nner/\xFF.mp3\r\n\r\nhttp://radio.example/live\nrelative/b.wav";
    f.folder.write("playlist.velmot", file);
    ASSERT_TRUE(f.start());
    PlaylistWindow &play = f.playlistWindow();
    ASSERT_EQ(f.state().Tracks.size(), 4);
    EXPECT_EQ(play.nameModel->rowCount(), 4);
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(f.state().CurrentFile, "/m\xE4nner/\xFF.mp3");
    EXPECT_EQ(f.state().SelectedTrack, 0);
    EXPECT_EQ(play.SelectedListRow(), 0);
    const auto shown = [&](int row) { return play.nameModel->index(row).data().toString(); };
    // The byte 0xFF is no valid UTF-8 and is shown as the replacement character U+FFFD; the stored
    // track keeps the original byte.
    EXPECT_EQ(shown(0), QString::fromUtf8("\xEF\xBF\xBD.mp3"));
    EXPECT_EQ(shown(1), "");
    EXPECT_EQ(shown(2), "live");
    EXPECT_EQ(shown(3), "b.wav");
    // Stopping writes the playlist, so the file can be compared only after this.
    f.stop();
    EXPECT_EQ(f.folder.read("playlist.velmot"),
              "/m\xE4nner/\xFF.mp3\r\n\r\nhttp://radio.example/live\r\nrelative/b.wav\r\n");
}

TEST(Tracks, AnEmptyDefaultPlaylistLeavesTheCurrentFile)
{
    PlayerFixture f;
    f.folder.write("playlist.velmot", "");
    ASSERT_TRUE(f.start());
    // Set by hand and followed by a second load, to show that loading an empty list resets the
    // index but not the file.
    f.state().CurrentFile = "/kept.mp3";
    LoadDefaultPlaylist(*f.player);
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(f.state().CurrentFile, "/kept.mp3");
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), -1);
    f.stop();
}

TEST(Tracks, AnUnreadableDefaultPlaylistIsReported)
{
    PlayerFixture f;
    QDir().mkpath(f.folder.path("playlist.velmot"));  // a folder cannot be read as a file
    ASSERT_TRUE(f.start());
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains("playlist.velmot"));
    EXPECT_EQ(f.playlistWindow().windowTitle(), "playlist") << "the later creation steps are skipped";
    // Gives the list a track that the file on disk lacks before the save at stop, which then fails
    // on the folder and adds the second error.
    AddTrack(*f.player, "/new.mp3");
    f.stop();
    ASSERT_EQ(f.boxes.Errors.size(), 2);
    EXPECT_TRUE(f.boxes.Errors[1].startsWith("Cannot replace file")) << f.boxes.Errors[1].toStdString();
    EXPECT_TRUE(QFileInfo(f.folder.path("playlist.velmot")).isDir()) << "left as it was";
}

TEST(Tracks, SelectionAndTheCurrentFileFollowTheCursor)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    PlaylistWindow &play = f.playlistWindow();
    for (const char *p : {"/a.mp3", "/a.mp3", "/c.mp3"}) AddTrack(*f.player, p);
    EXPECT_EQ(f.state().Tracks.size(), 3) << "the same path twice gives two tracks";

    // Changing the index alone selects nothing. SelectCurrentTrack carries it to the selected
    // track and the list row, and TakeCurrentFile separately copies the path of that track.
    f.state().CurrentIndex = 2;
    SelectCurrentTrack(*f.player);
    EXPECT_EQ(f.state().SelectedTrack, 2);
    EXPECT_EQ(play.SelectedListRow(), 2);
    TakeCurrentFile(f.state());
    EXPECT_EQ(f.state().CurrentFile, "/c.mp3");

    // With three tracks the valid rows are 0 to 2, so 3 is just past the end and -1 just before
    // the start. Both clear the selection, and taking the file throws with the index in its text
    // and leaves the previous file in place.
    for (int outside : {3, -1}) {
        f.state().CurrentIndex = outside;
        SelectCurrentTrack(*f.player);
        EXPECT_EQ(f.state().SelectedTrack, -1);
        EXPECT_EQ(play.SelectedListRow(), -1);
        try {
            TakeCurrentFile(f.state());
            ADD_FAILURE() << "no index error for " << outside;
        } catch (const IndexError &e) {
            EXPECT_TRUE(e.text().contains(QString::number(outside)));
        }
        EXPECT_EQ(f.state().CurrentFile, "/c.mp3");
    }
    f.stop();
}

TEST(Tracks, AnAppendedPlaylistFileLeavesOutItsMarkAndBlankLinesAndNamesFilesBesideIt)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    PlaylistWindow &play = f.playlistWindow();
    AddTrack(*f.player, "/first.mp3");
    // The list starts with the UTF-8 byte order mark, which must not end up in the first path. The
    // relative name is joined to the list's folder, and a nested playlist is added as a track of
    // its own, not opened.
    f.folder.write("other.velmot", "\xEF\xBB\xBF/dir/\r\n\r\nnested.velmot\r\n/x.txt");
    AppendPlaylistFile(*f.player, f.folder.path("other.velmot"));
    EXPECT_EQ(f.state().Tracks, (Items{"/first.mp3", "/dir/", f.folder.path("nested.velmot").toUtf8(), "/x.txt"}));
    EXPECT_EQ(play.nameModel->rowCount(), 4);
    EXPECT_EQ(play.nameModel->index(1).data().toString(), "/dir/") << "a name that would be empty is the line itself";

    // A list that cannot be read adds nothing: the count stays at four.
    EXPECT_THROW(AppendPlaylistFile(*f.player, f.folder.path("missing.velmot")), FileError);
    EXPECT_EQ(f.state().Tracks.size(), 4);
    f.stop();
}

}  // namespace

namespace {

// Which locations of an XSPF list are loaded, by where the list came from.
TEST(XspfList, TracksLocationsResolvedAndANetworkListNamesOnlyTheNetwork)
{
    // Only the first location of a track counts, and a track without one is skipped. The remaining
    // entries are a relative name, a file URL and a network URL whose "%20" must stay encoded.
    const QByteArray list =
        "<?xml version=\"1.0\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>"
        "<track><location>song.mp3</location><location>ignored-second.mp3</location></track>"
        "<track><title>no location</title></track>"
        "<track><location>file:///etc/passwd</location></track>"
        "<track><location>https://cdn.example/a%20b.ogg</location></track>"
        "</trackList></playlist>";
    struct Case {
        const char *name;
        QUrl from;
        QList<QByteArray> expected;
    };
    // The relative name is resolved against the list's own address, giving a path for a local list
    // and a URL for a station's. The file URL becomes a plain path in the first case and is
    // dropped in the second.
    const Case cases[] = {
        {"a local list", QUrl::fromLocalFile("/music/lists/mix.xspf"),
         {"/music/lists/song.mp3", "/etc/passwd", "https://cdn.example/a%20b.ogg"}},
        {"a station's list: its local names are left out", QUrl("http://radio.example/lists/mix.xspf"),
         {"http://radio.example/lists/song.mp3", "https://cdn.example/a%20b.ogg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XspfLocations(list, c.from), c.expected);
    }
    EXPECT_TRUE(XspfLocations("#EXTM3U\nsong.mp3\n", QUrl::fromLocalFile("/m/a.xspf")).isEmpty()) << "not XSPF";
    // The element names are right, but the XSPF namespace is absent, so this is not taken for such
    // a list.
    EXPECT_TRUE(XspfLocations("<playlist><trackList/></playlist>", QUrl::fromLocalFile("/m/a.xspf")).isEmpty())
        << "a playlist element of another kind";
}

}  // namespace
