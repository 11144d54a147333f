// Track import: paths, folder scans, drops, the command line and the dialogs.
#include "app/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/FolderListing.h"
#include "playlist/PlaylistCommands.h"
#include "playlist/PlaylistFile.h"
#include "PlayerFixture.h"

#include <gmock/gmock.h>

#include <QDropEvent>
#include <QThread>
#include <QMimeData>
#include <QUrl>

#include <functional>

#include <sys/stat.h>

namespace {

using Items = QList<QByteArray>;

// Files and folders under the fixture's folder; "dir/" makes a folder.
void MakeTree(const TestFolder &folder, std::initializer_list<const char *> names)
{
    // Parent folders come with a file, so "album.mp3/inner.wav" also makes a folder called
    // album.mp3. The files are empty: the imports below go by name and kind, and need no sound in
    // them.
    for (const char *name : names) {
        const QString relative = QString::fromUtf8(name);
        if (relative.endsWith('/')) {
            QDir().mkpath(folder.path(relative));
        } else {
            QDir().mkpath(QFileInfo(folder.path(relative)).path());
            folder.write(relative, "");
        }
    }
}

// Gives the path as the bytes the file system uses, the form in which the tracks are held, so
// lists can be compared byte for byte.
QByteArray At(const TestFolder &folder, const char *relative)
{
    return QFile::encodeName(folder.path(QString::fromUtf8(relative)));
}

// A started player whose playlist is empty.
struct ImportFixture : PlayerFixture {
    // The empty list has to be written before the start, which reads it. EXPECT is used because
    // ASSERT returns from the function, which a constructor does not allow.
    ImportFixture()
    {
        folder.write("playlist.velmot", "");
        EXPECT_TRUE(start());
    }
    // Runs before the members of PlayerFixture are destroyed, so the folder is still there while
    // the player stops.
    ~ImportFixture() { stop(); }
    Items tracks() { return state().Tracks; }
};

struct PathCase {
    const char *name;
    const char *path;                            // under the folder
    std::vector<const char *> expected;  // under the folder; "=" marks a path taken as it is
    // True when ImportPath must throw FileError; the tracks are compared with expected in that
    // case as well.
    bool fails = false;
};

class ImportPathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(ImportPathCases, AddsWhatThePathStandsFor)
{
    const PathCase &c = GetParam();
    ImportFixture f;
    MakeTree(f.folder, {"music/b.mp3", "music/a.wav", "music/notes.txt", "song.MP3", "readme.txt",
                        "album.mp3/inner.wav", "album.mp3/cover.jpg"});
    // One absolute line and two relative ones, whose files do not exist. Relative lines are
    // resolved against the folder of the list, and neither the unsupported type nor the nested
    // playlist name is filtered out or opened.
    f.folder.write("list.velmot", "/x/one.mp3\r\nlines.txt\r\nother.velmot\r\n");
    const QByteArray path = At(f.folder, c.path);
    if (c.fails) {
        EXPECT_THROW(ImportPath(*f.player, path), FileError);
    } else {
        ImportPath(*f.player, path);
    }
    Items expected;
    // "=/x/one.mp3" is expected as /x/one.mp3, while "lines.txt" is expected with the test folder
    // in front.
    for (const char *e : c.expected) expected << (e[0] == '=' ? QByteArray(e + 1) : At(f.folder, e));
    EXPECT_EQ(f.tracks(), expected);
    // The window's model must gain a row for each track; a list changed without its model would
    // pass the check above and fail here.
    EXPECT_EQ(f.playlistWindow().nameModel->rowCount(), expected.size());
}

// A supported file is added by its name alone, so gone.mp3 comes in though it is missing. A
// playlist has to be read for its lines, so a missing one throws. Being a folder counts before the
// extension: album.mp3 is scanned, and its cover.jpg is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportPathCases,
    ::testing::Values(PathCase{"folder", "music", {"music/a.wav", "music/b.mp3"}},
                      PathCase{"supported_file_any_case", "song.MP3", {"song.MP3"}},
                      PathCase{"playlist_lines_beside_the_list", "list.velmot", {"=/x/one.mp3", "lines.txt", "other.velmot"}},
                      PathCase{"unsupported_file", "readme.txt", {}},
                      PathCase{"missing_supported_file", "gone.mp3", {"gone.mp3"}},
                      PathCase{"missing_playlist_file", "gone.velmot", {}, true},
                      PathCase{"folder_named_like_a_track", "album.mp3", {"album.mp3/inner.wav"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FolderScan, DepthFirstInReadingOrderWithHiddenFilesAndNoEndlessLoop)
{
    ImportFixture f;
    MakeTree(f.folder, {"tree/zeta.MP3", "tree/10 ten.mp3", "tree/2 two.mp3", "tree/.hidden.mp3",
                        "tree/Alpha.wav", "tree/cover.jpg", "tree/beta/1.mp3", "tree/beta/.sub/x.wav",
                        "tree/empty/"});
    // Both links lead back to a folder that holds them. A scan that followed them would add the
    // same tracks again under ever longer paths, so each file must appear once.
    ASSERT_TRUE(QFile::link(f.folder.path("tree"), f.folder.path("tree/loop")));
    ASSERT_TRUE(QFile::link(f.folder.path("tree/beta"), f.folder.path("tree/beta/again")));
    ImportFolder(*f.player, At(f.folder, "tree"));
    // Numbers are ordered by value, 2 before 10, and case is ignored. Folders take their place
    // among the files: beta is entered after Alpha.wav and before zeta.MP3, and inside it .sub
    // comes before 1.mp3.
    EXPECT_EQ(f.tracks(), (Items{At(f.folder, "tree/.hidden.mp3"), At(f.folder, "tree/2 two.mp3"),
                                 At(f.folder, "tree/10 ten.mp3"), At(f.folder, "tree/Alpha.wav"),
                                 At(f.folder, "tree/beta/.sub/x.wav"), At(f.folder, "tree/beta/1.mp3"),
                                 At(f.folder, "tree/zeta.MP3")}));
    EXPECT_EQ(f.shownNames().last(), "zeta.MP3");
    EXPECT_TRUE(f.boxes.Errors.isEmpty());
}

TEST(FolderScan, AFolderThatCannotBeReadIsToldOnceAfterTheScan)
{
    ImportFixture f;
    MakeTree(f.folder, {"tree/a.mp3", "tree/locked/b.mp3", "tree/shut/c.mp3"});
    for (const char *locked : {"tree/locked", "tree/shut"})
        QFile::setPermissions(f.folder.path(locked), QFileDevice::Permissions());
    // A folder that can be read would list b.mp3, so an empty answer means the missing permissions
    // have effect. Both outcomes are checked below, each with its own expected list.
    const bool lockHolds = ListFolder(At(f.folder, "tree/locked")).isEmpty();  // root reads anyway
    QString told;
    // The error is caught here rather than with EXPECT_THROW because its text is needed, and
    // because none comes when the folders can be read after all.
    try {
        ImportFolder(*f.player, At(f.folder, "tree"));
    } catch (const FileError &e) {
        told = e.text();
    }
    // A starting folder that does not exist adds nothing and throws nothing. A throw at this point
    // would leave the test with both folders still locked.
    ImportFolder(*f.player, At(f.folder, "missing"));
    // The permissions come back before the checks, so that the tree can be deleted again whatever
    // the checks find.
    for (const char *locked : {"tree/locked", "tree/shut"})
        QFile::setPermissions(f.folder.path(locked), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
    Items expected = {At(f.folder, "tree/a.mp3")};
    if (!lockHolds) expected << At(f.folder, "tree/locked/b.mp3") << At(f.folder, "tree/shut/c.mp3");
    EXPECT_EQ(f.tracks(), expected) << "the readable part is in";
    if (lockHolds) {
        // One error speaks for both folders and comes after the readable part is in, so a locked
        // folder does not cut the scan short.
        EXPECT_TRUE(told.startsWith("Cannot read 2 folders: ")) << told.toStdString();
        EXPECT_TRUE(told.contains(f.folder.path("tree/shut"))) << told.toStdString();
    } else {
        EXPECT_TRUE(told.isEmpty());
    }
    EXPECT_TRUE(f.boxes.Errors.isEmpty()) << "no box during the scan";
}

TEST(FolderScan, ACommandGivenDuringTheScanRunsInsideItAndTheScanAppendsAfter)
{
    ImportFixture f;
    MakeTree(f.folder, {"tree/1.mp3", "tree/2.mp3", "tree/3.mp3"});
    AddTrack(*f.player, "/before.mp3");
    int cleared = 0;
    // Waiting in the queue like a key the user pressed: the scan handles it after its first entry.
    QMetaObject::invokeMethod(
        &f.playlistWindow(),
        [&] {
            ++cleared;
            ClearPlaylist(*f.player);
        },
        Qt::QueuedConnection);
    // The scan adds 1.mp3 and then lets the queued command run, which clears /before.mp3 and
    // 1.mp3. It then goes on with 2.mp3 and 3.mp3, so it must not rely on row numbers or counts
    // taken before the command.
    ImportFolder(*f.player, At(f.folder, "tree"));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(f.tracks(), (Items{At(f.folder, "tree/2.mp3"), At(f.folder, "tree/3.mp3")}));
}

TEST(FolderScan, CommandsKeepRunningWhileTheScanGoesOn)
{
    ImportFixture f;
    MakeTree(f.folder, {"tree/1.mp3", "tree/2.mp3", "tree/3.mp3", "tree/4.mp3"});
    std::vector<qsizetype> seen;  // the tracks in the list each time the command ran
    // The command puts itself back in the queue until it has run three times. It refers to locals
    // of this test, so no run may be left waiting when the test ends.
    std::function<void()> command = [&] {
        seen.push_back(f.tracks().size());
        QThread::msleep(5);  // longer than a scan lets events wait
        if (seen.size() < 3) QMetaObject::invokeMethod(&f.playlistWindow(), command, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&f.playlistWindow(), command, Qt::QueuedConnection);
    ImportFolder(*f.player, At(f.folder, "tree"));
    // A run queued from within a run waits for the next entry of the scan: after 1.mp3 the list
    // holds one track, after 2.mp3 two, after 3.mp3 three. Otherwise a command that keeps queueing
    // itself could hold the scan at one entry.
    EXPECT_EQ(seen, (std::vector<qsizetype>{1, 2, 3}));
    EXPECT_EQ(f.tracks().size(), 4);
}

TEST(FolderScan, AnUnreadablePlaylistEndsTheWholeScan)
{
    ImportFixture f;
    MakeTree(f.folder, {"tree/a/1.mp3", "tree/a/2.velmot/", "tree/a/3.mp3", "tree/b.mp3"});
    // A folder named like a playlist inside a folder named like a track: scanned, not read.
    MakeTree(f.folder, {"tree/c/x.velmot/"});
    // The name must be free before the link can take it. The link leads to nothing, so 2.velmot is
    // found in the folder but cannot be read.
    QDir(f.folder.path("tree/a")).rmdir("2.velmot");
    ASSERT_TRUE(QFile::link(f.folder.path("nowhere"), f.folder.path("tree/a/2.velmot")));
    // Unlike a locked folder, which is told after the scan, a playlist that fails ends the scan at
    // once: 1.mp3 is already in and stays, while 3.mp3 and b.mp3 are not reached.
    EXPECT_THROW(ImportFolder(*f.player, At(f.folder, "tree")), FileError);
    EXPECT_EQ(f.tracks(), (Items{At(f.folder, "tree/a/1.mp3")}));
}

TEST(FolderScan, AFifoNamedLikeAPlaylistIsNeverOpenedForReading)
{
    ImportFixture f;
    MakeTree(f.folder, {"tree/a.mp3", "tree/z.mp3"});
    // Reading a FIFO that no one writes would wait forever.
    ASSERT_EQ(::mkfifo(f.folder.path("tree/pipe.velmot").toLocal8Bit().constData(), 0600), 0);
    // The pipe sorts between a.mp3 and z.mp3, so z.mp3 in the list shows that the scan went past
    // it.
    ImportFolder(*f.player, At(f.folder, "tree"));
    EXPECT_EQ(f.tracks(), (Items{At(f.folder, "tree/a.mp3"), At(f.folder, "tree/z.mp3")}));
    EXPECT_TRUE(f.boxes.Errors.isEmpty());

    // Named in a dialog it is refused with a reason, and the list stays.
    for (const QString &special : {f.folder.path("tree/pipe.velmot"), QStringLiteral("/dev/null")}) {
        f.dialogs.OpenAnswers.push_back(QStringList{special});
        // LoadPlaylistDialog lets the error out and Guarded turns it into a box, so each round
        // leaves one entry in Errors.
        Guarded([&] { LoadPlaylistDialog(*f.player); });
    }
    EXPECT_EQ(f.tracks().size(), 2);
    ASSERT_EQ(f.boxes.Errors.size(), 2);
    EXPECT_TRUE(f.boxes.Errors[0].contains("pipe.velmot\". It is not a regular file"));
    // /dev/null opens without an error and reads as empty, so without a check of the kind of file
    // it would count as an empty playlist and replace the two tracks.
    EXPECT_TRUE(f.boxes.Errors[1].contains("/dev/null"));
}

// --- Drops ---

void Drop(PlaylistWindow &window, QMimeData *data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    // The data goes before the import runs, as it may after a real drop. The window must therefore
    // have taken the paths out while it handled the drop event. Callers hand over a QMimeData made
    // with new and must not use it afterwards.
    delete data;
    // The import follows the drop as an event of its own.
    QCoreApplication::sendPostedEvents(&window);
}

// A drop as a file manager sends it: a text/uri-list, names percent-encoded.
QMimeData *UriList(const QByteArray &lines)
{
    auto *data = new QMimeData;
    // The bytes are set as they are rather than through QUrl, so that foreign hosts, relative
    // names and encoded control characters reach the window unchanged.
    data->setData("text/uri-list", lines);
    return data;
}

QByteArray FileUrl(const QByteArray &path)
{
    return "file://" + path.toPercentEncoding("/");
}

TEST(Drops, OntoAnEmptyPlaylistTheFirstTrackBecomesCurrentAndNothingPlays)
{
    ImportFixture f;
    MakeTree(f.folder, {"one.mp3", "dir/two.wav", "dir/three.mp3", "skip.txt"});
    f.folder.write("m\xE4nner.mp3", "");  // not valid UTF-8
    // The name is added as raw bytes because At goes through QString::fromUtf8, which would
    // replace the invalid \xE4.
    const QByteArray odd = At(f.folder, "") + "m\xE4nner.mp3";
    // Entries come in by the order of the drop, and a folder is expanded at its place with its own
    // files sorted: three.mp3 before two.wav. The web address and the text file add nothing.
    Drop(f.playlistWindow(), UriList(FileUrl(At(f.folder, "one.mp3")) + "\r\n" + FileUrl(At(f.folder, "dir")) +
                               "\r\n" + "http://example.com/x.mp3\r\n" + FileUrl(At(f.folder, "skip.txt")) +
                               "\r\n" + FileUrl(odd) + "\r\n"));
    EXPECT_EQ(f.tracks(), (Items{At(f.folder, "one.mp3"), At(f.folder, "dir/three.mp3"),
                                 At(f.folder, "dir/two.wav"), odd}));
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(f.state().CurrentFile, At(f.folder, "one.mp3"));
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 0);
    EXPECT_EQ(f.state().SelectedTrack, 0);
    // The track becomes current in the index, the file, the row and the selection alike, but the
    // engine must not be started for it.
    EXPECT_FALSE(f.fakeEngines.Log.contains("Run"));
    EXPECT_EQ(f.state().PlayState, PlaybackState::Stopped);
}

TEST(Drops, OnlyFilesOfThisMachineNamedFromTheRootComeIn)
{
    ImportFixture f;
    MakeTree(f.folder, {"here.mp3"});
    const QByteArray here = At(f.folder, "here.mp3");
    // The first two lines must be dropped, one for its host and one for its missing root. The
    // third also shows that the host name is compared without regard to case.
    Drop(f.playlistWindow(), UriList("file://otherhost" + here.toPercentEncoding("/") + "\r\n" +
                                     "file:relative.mp3\r\n" + "file://LocalHost" +
                                     here.toPercentEncoding("/") + "\r\n"));
    EXPECT_EQ(f.tracks(), Items{here}) << "localhost is this machine; another host or a relative name is not";
}

TEST(Drops, AreTakenAsACopyNeverAsAMove)
{
    struct Case {
        Qt::DropActions offered;
        bool taken;
        // After a move the source may delete its files, which the playlist would then point to. So
        // a move alone is refused, and where more is offered the drop must report a copy or a link
        // back.
        Qt::DropAction as;
    };
    for (const Case c : {Case{Qt::MoveAction, false, Qt::IgnoreAction},
                         Case{Qt::MoveAction | Qt::CopyAction, true, Qt::CopyAction},
                         Case{Qt::MoveAction | Qt::LinkAction, true, Qt::LinkAction}}) {
        ImportFixture f;
        MakeTree(f.folder, {"a.mp3"});
        QMimeData data;
        data.setData("text/uri-list", FileUrl(At(f.folder, "a.mp3")) + "\r\n");
        // The helper Drop does not fit here: it expects the enter event to be accepted, and it
        // deletes its data, which is on the stack in this test.
        QDragEnterEvent enter(QPoint(5, 5), c.offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f.playlistWindow(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken);
        // Sent even after a refused enter event, so the drop handler has to refuse a pure move by
        // itself.
        QDropEvent drop(QPointF(5, 5), c.offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f.playlistWindow(), &drop);
        // Delivers an import that may be waiting, so that a count of 0 below means none was queued
        // rather than not yet run.
        QCoreApplication::sendPostedEvents(&f.playlistWindow());
        EXPECT_EQ(drop.isAccepted(), c.taken);
        if (c.taken) EXPECT_EQ(drop.dropAction(), c.as);
        EXPECT_EQ(f.tracks().size(), c.taken ? 1 : 0);
    }
}

TEST(Drops, PathsAPlaylistCannotHoldAreSkippedEverywhere)
{
    ImportFixture f;
    MakeTree(f.folder, {"good.mp3", "tree/a\nb.mp3", "tree/c\rd.mp3", "tree/fine.mp3"});
    const QByteArray good = At(f.folder, "good.mp3");
    // A drop: a NUL or a line feed, percent-encoded. Each left out is told.
    testing::internal::CaptureStderr();
    Drop(f.playlistWindow(), UriList(FileUrl(At(f.folder, "")) + "a%00b.mp3\r\n" + FileUrl(At(f.folder, "")) +
                                     "a%0Ab.mp3\r\n" + FileUrl(good) + "\r\n"));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.tracks(), Items{good});
    // The message writes the NUL as \0 and the line feed as \n, so the name can be read and the
    // message stays on one line.
    EXPECT_THAT(told, ::testing::HasSubstr("a\\0b.mp3\" is left out: a name with a line break cannot be kept"));
    EXPECT_THAT(told, ::testing::HasSubstr("a\\nb.mp3\" is left out"));
    // A folder scan.
    ImportFolder(*f.player, At(f.folder, "tree"));
    // The scan leaves out both names, the one with a line feed and the one with a carriage return,
    // and goes on without an error.
    EXPECT_EQ(f.tracks(), (Items{good, At(f.folder, "tree/fine.mp3")}));
    // The add dialog.
    f.dialogs.OpenAnswers.push_back(QStringList{f.folder.path("tree/a\nb.mp3"), QFile::decodeName(good)});
    AddTracksDialog(*f.player);
    // good.mp3 is chosen a second time and added again: duplicates are kept, only the name with
    // the line feed is left out.
    EXPECT_EQ(f.tracks().size(), 3);
    EXPECT_FALSE(FormatPlaylist(f.tracks()).contains("a\nb")) << "nothing that would split a line";
}

TEST(Drops, AfterTheLastTrackWasDeleted)
{
    struct Case {
        const char *dropped;
        bool indexError;
    };
    for (const Case c : {Case{"only.txt", true}, Case{"new.mp3", false}}) {
        ImportFixture f;
        MakeTree(f.folder, {"only.txt", "new.mp3"});
        PlaylistWindow &play = f.playlistWindow();
        AddTrack(*f.player, "/a.mp3");
        AddTrack(*f.player, "/b.mp3");
        // Deleting row 1 of two leaves one track, no selected row and a current index still at 1,
        // which is now past the end. This is the state the drop has to cope with.
        f.state().CurrentIndex = 1;
        SelectCurrentTrack(*f.player);
        DeleteSelectedTrack(*f.player);
        ASSERT_EQ(play.SelectedListRow(), -1);

        Drop(play, UriList(FileUrl(At(f.folder, c.dropped)) + "\r\n"));
        if (c.indexError) {
            ASSERT_EQ(f.boxes.Errors.size(), 1) << c.dropped;
            // The text file adds nothing, so index 1 is still outside a list whose only index is
            // 0, and the box names it. With new.mp3 added, index 1 exists again and the same step
            // succeeds.
            EXPECT_TRUE(f.boxes.Errors[0].contains("(1)"));
            EXPECT_EQ(f.tracks(), Items{"/a.mp3"});
            EXPECT_EQ(play.SelectedListRow(), -1);
        } else {
            EXPECT_TRUE(f.boxes.Errors.isEmpty());
            EXPECT_EQ(f.state().CurrentFile, At(f.folder, "new.mp3")) << "the added track fills the gap";
            EXPECT_EQ(play.SelectedListRow(), 1);
        }
    }
}

TEST(Drops, OnlyUnsupportedFilesStillRetakeTheCurrentFile)
{
    ImportFixture f;
    MakeTree(f.folder, {"skip.txt"});
    AddTrack(*f.player, "/a.mp3");
    AddTrack(*f.player, "/b.mp3");
    f.state().CurrentIndex = 1;
    // Set apart from track 1 on purpose. Nothing is added by the drop, so only its last step can
    // bring the file back in line with the index.
    f.state().CurrentFile = "/elsewhere.mp3";
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(f.folder.path("skip.txt"))});
    Drop(f.playlistWindow(), data);
    EXPECT_EQ(f.tracks(), (Items{"/a.mp3", "/b.mp3"}));
    EXPECT_EQ(f.state().CurrentFile, "/b.mp3");
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 1);
}

TEST(Drops, AnUnreadablePlaylistStopsTheDropAndIsReported)
{
    ImportFixture f;
    MakeTree(f.folder, {"a.mp3", "c.mp3"});
    auto *data = new QMimeData;
    // The unreadable list stands between two good files: a.mp3 stays in, c.mp3 is not reached. On
    // the command line the same order keeps both.
    data->setUrls({QUrl::fromLocalFile(f.folder.path("a.mp3")), QUrl::fromLocalFile(f.folder.path("gone.velmot")),
                   QUrl::fromLocalFile(f.folder.path("c.mp3"))});
    Drop(f.playlistWindow(), data);
    EXPECT_EQ(f.tracks(), Items{At(f.folder, "a.mp3")});
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains("gone.velmot"));
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), -1) << "the last step is skipped";
}

// --- Command line ---

struct CommandLine : ::testing::Test {
    PlayerFixture f;
    // The player is not started here, because a test has to set its arguments before start(). The
    // old track shows whether they replaced the default list.
    CommandLine() { f.folder.write("playlist.velmot", "/old/default.mp3\r\n"); }
};

TEST_F(CommandLine, AFolderThenAFileAndPlaybackStartsOnTheNextMediaTick)
{
    MakeTree(f.folder, {"dir/b.mp3", "dir/a.mp3", "last.wav"});
    f.arguments = {At(f.folder, "dir"), At(f.folder, "last.wav")};
    ASSERT_TRUE(f.start());
    EXPECT_EQ(f.state().Tracks,
              (Items{At(f.folder, "dir/a.mp3"), At(f.folder, "dir/b.mp3"), At(f.folder, "last.wav")}));
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 0);
    EXPECT_TRUE(f.state().PendingStart);
    EXPECT_EQ(f.state().CurrentFile, "/old/default.mp3") << "taken by the media tick, not by the import";
    EXPECT_EQ(f.playlistWindow().windowTitle(), f.state().Texts[16]);

    // Called by hand, so the state between the import and the first tick can be checked. This tick
    // takes track 0 as the current file and starts the engine.
    MediaTick(*f.player);
    EXPECT_EQ(f.state().CurrentFile, At(f.folder, "dir/a.mp3"));
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_TRUE(f.fakeEngines.Log.contains("Run"));
    f.stop();
}

TEST_F(CommandLine, RelativeArgumentsAreMadeAbsoluteMissingOnesToo)
{
    MakeTree(f.folder, {"sub/--help.mp3", "sub/in/x.mp3"});
    const QString before = QDir::currentPath();
    QDir::setCurrent(f.folder.path("sub"));
    // A relative name is joined to the current folder and tidied, so "../sub/in/x.mp3" becomes
    // sub/in/x.mp3 and is kept beside the same file found through "in". The web address is left
    // alone.
    f.arguments = {"./--help.mp3", "in", "../sub/in/x.mp3", "nowhere/gone.mp3", "http://radio.example/live.mp3"};
    const bool started = f.start();
    // The current folder belongs to the whole process. It is set back before the ASSERT, which
    // would otherwise return early and leave later tests in the wrong folder.
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    EXPECT_EQ(f.state().Tracks,
              (Items{At(f.folder, "sub/--help.mp3"), At(f.folder, "sub/in/x.mp3"), At(f.folder, "sub/in/x.mp3"),
                     At(f.folder, "sub/nowhere/gone.mp3"), "http://radio.example/live.mp3"}));
    f.stop();
    // The list is saved on stop with absolute paths, so it still holds when the next start is from
    // another folder.
    EXPECT_TRUE(f.folder.read("playlist.velmot").startsWith(At(f.folder, "sub/--help.mp3") + "\r\n"));
}

TEST_F(CommandLine, ArgumentsThatAllComeToNothingKeepTheOldPlaylist)
{
    MakeTree(f.folder, {"a.txt", "empty/notes.txt"});
    f.folder.write("blank.velmot", "");
    // Three ways to come to nothing: files of unsupported types, a playlist that cannot be read,
    // and a blank playlist with a folder that has no track in it.
    const QList<Items> cases = {
        {At(f.folder, "a.txt"), "b.doc"},
        {At(f.folder, "gone.velmot")},
        {At(f.folder, "blank.velmot"), At(f.folder, "empty")},
    };
    for (const Items &arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // Each case needs a start of its own, so it gets its own player. The outer f is never
        // started and only lends its folder for the files named in the arguments.
        PlayerFixture p;
        p.folder.write("playlist.velmot", "/old/default.mp3\r\n/old/second.mp3\r\n");
        p.arguments = arguments;
        ASSERT_TRUE(p.start());
        EXPECT_EQ(p.state().Tracks, (Items{"/old/default.mp3", "/old/second.mp3"}));
        EXPECT_EQ(p.playlistWindow().SelectedListRow(), 0);
        EXPECT_EQ(p.state().CurrentFile, "/old/default.mp3");
        EXPECT_FALSE(p.state().PendingStart);
        // Even a media tick must not start the old track, since no argument asked for one.
        MediaTick(*p.player);
        EXPECT_FALSE(p.fakeEngines.Log.contains("Run"));
        p.stop();
        EXPECT_EQ(p.folder.read("playlist.velmot"), "/old/default.mp3\r\n/old/second.mp3\r\n");
    }
}

TEST_F(CommandLine, APlaylistThatCannotBeReadIsReportedAndTheOtherArgumentsCount)
{
    MakeTree(f.folder, {"a.mp3", "c.mp3"});
    f.arguments = {At(f.folder, "a.mp3"), At(f.folder, "gone.velmot"), At(f.folder, "c.mp3")};
    ASSERT_TRUE(f.start());
    EXPECT_EQ(f.state().Tracks, (Items{At(f.folder, "a.mp3"), At(f.folder, "c.mp3")}));
    EXPECT_TRUE(f.state().PendingStart);
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains("gone.velmot"));
    EXPECT_EQ(f.playlistWindow().windowTitle(), f.state().Texts[16]) << "the captions are set";
    f.stop();
    // The saved default list now holds the tracks of the arguments; the one that failed leaves no
    // line behind.
    EXPECT_EQ(f.folder.read("playlist.velmot"), At(f.folder, "a.mp3") + "\r\n" + At(f.folder, "c.mp3") + "\r\n");
}

TEST_F(CommandLine, NoArgumentsKeepTheDefaultPlaylist)
{
    ASSERT_TRUE(f.start());
    EXPECT_EQ(f.state().Tracks, Items{"/old/default.mp3"});
    EXPECT_FALSE(f.state().PendingStart);
    f.stop();
}

// --- Dialogs ---

TEST(Dialogs, WindowsFiltersBecomeQtFilters)
{
    struct Case {
        QString windows;
        QStringList qt;
    };
    // The text is read in pairs split at "|", a label and its patterns.
    // "Media|*.mp3;*.wav;|All|*.*" gives two filters, and the last ";" adds no empty pattern. A
    // label without patterns gives no filter.
    const Case cases[] = {
        {"Playlists|*.velmot;|All files|*.*", {"Playlists (*.velmot)", "All files (*.*)"}},
        {"Media|*.mp3;*.wav;|All|*.*", {"Media (*.mp3 *.wav)", "All (*.*)"}},
        {"Media|*.mp3;*.wav", {"Media (*.mp3 *.wav)"}},
        {"Alone", {}},
        {"", {}},
    };
    for (const Case &c : cases) EXPECT_EQ(QtNameFilters(c.windows), c.qt) << c.windows.toStdString();
}

TEST(Dialogs, AddingAppendsTheChosenFilesInOrderAndShowsTheWindow)
{
    ImportFixture f;
    f.folder.write("more.velmot", "/from/list.mp3\r\n/from/list.velmot\r\n");
    // The order of choosing is kept. The chosen playlist is opened and its lines take its place,
    // but the list.velmot named inside it stays a track. A file chosen by hand is added whatever
    // its type, where a scan would leave out notes.TXT.
    f.dialogs.OpenAnswers.push_back(
        QStringList{"/z/last-chosen-first.wav", f.folder.path("more.velmot"), "/a/notes.TXT"});
    ASSERT_FALSE(f.playlistWindow().isVisible());
    AddTracksDialog(*f.player);
    EXPECT_EQ(f.tracks(), (Items{"/z/last-chosen-first.wav", "/from/list.mp3", "/from/list.velmot", "/a/notes.TXT"}));
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(f.state().CurrentFile, "/z/last-chosen-first.wav");
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 0);
    EXPECT_TRUE(f.playlistWindow().isVisible());

    ASSERT_EQ(f.dialogs.OpenRequests.size(), 1);
    const FileDialogRequest &request = f.dialogs.OpenRequests[0];
    EXPECT_EQ(request.Title, f.state().Texts[14]);
    EXPECT_TRUE(request.MultipleFiles);
    // The patterns are written out in full and in order, so a change to the supported types has to
    // be made here as well.
    EXPECT_EQ(request.Filters,
              (QStringList{f.state().Texts[15] + " (*.velmot *.mkv *.mp3 *.wma *.wav *.vob *.avi *.mpg *.mp4 *.mov "
                                                 "*.mpeg *.flv *.wmv *.qt *.flac *.ogg *.oga *.opus *.m4a *.aac "
                                                 "*.mka *.webm *.m4v *.ts *.3gp *.ape *.wv *.m3u *.m3u8 *.pls *.xspf)",
                           f.state().Texts[12] + " (*.*)"}));
}

TEST(Dialogs, TracksAddedWhileOnePlaysLeaveItTheCurrentOne)
{
    struct Case {
        const char *how;
        std::function<void(ImportFixture &)> add;
    };
    const Case cases[] = {
        {"the add dialog",
         [](ImportFixture &f) {
             f.dialogs.OpenAnswers.push_back(QStringList{"/music/added.mp3"});
             AddTracksDialog(*f.player);
         }},
        {"a drop", [](ImportFixture &f) { ImportDrop(*f.player, {"/music/added.mp3"}); }},
        {"the load dialog",
         [](ImportFixture &f) {
             f.folder.write("other.velmot", "/music/added.mp3\r\n");
             f.dialogs.OpenAnswers.push_back(QStringList{f.folder.path("other.velmot")});
             LoadPlaylistDialog(*f.player);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ImportFixture f;
        for (const char *p : {"/music/a.mp3", "/music/b.mp3", "/music/c.mp3"}) AddTrack(*f.player, p);
        // Playback is only set up in the state, without the engine. The row clicked afterwards
        // makes CurrentIndex 2 while PlayingIndex stays 0, so an import that took the file from
        // the index would show c.mp3.
        f.state().CurrentIndex = 0;
        TakeCurrentFile(f.state());
        f.state().PlayingIndex = 0;
        f.state().PlayState = PlaybackState::Playing;
        // A row clicked in the list while a plays.
        f.state().CurrentIndex = f.state().SelectedTrack = 2;
        c.add(f);
        EXPECT_TRUE(f.tracks().contains("/music/added.mp3"));
        // This holds for the load dialog too, which replaces the list: a.mp3 is no longer in it
        // but is still the track being heard.
        EXPECT_EQ(f.state().CurrentFile, "/music/a.mp3") << "the name is of the track heard";
    }
}

TEST(Dialogs, CancellingTheAddDialogStillTakesTheSelection)
{
    ImportFixture f;
    f.state().CurrentIndex = 5;
    // No answer has been queued for the dialog, which stands for a cancel.
    AddTracksDialog(*f.player);
    EXPECT_EQ(f.state().CurrentIndex, 0) << "an empty list";

    for (const char *p : {"/a.mp3", "/b.mp3", "/c.mp3"}) AddTrack(*f.player, p);
    f.state().CurrentIndex = 2;
    SelectCurrentTrack(*f.player);
    f.state().CurrentIndex = 0;  // moved by something that did not select
    AddTracksDialog(*f.player);
    // The selected row wins over the index: row 2 was selected and the index then moved to 0, and
    // the cancelled dialog sets it back to 2.
    EXPECT_EQ(f.state().CurrentIndex, 2);
    EXPECT_EQ(f.tracks().size(), 3);
    EXPECT_FALSE(f.playlistWindow().isVisible());
}

TEST(Dialogs, AddingAfterTheLastRowWasDeletedMakesTheFirstAddedTrackCurrent)
{
    struct Case {
        const char *what;
        Items before;
        Items after;
    };
    const Case cases[] = {
        {"the only track deleted", {"/a.mp3"}, {"/new.mp3", "/new2.mp3"}},
        {"the last of two deleted: nothing is selected", {"/a.mp3", "/b.mp3"}, {"/a.mp3", "/new.mp3", "/new2.mp3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ImportFixture f;
        for (const QByteArray &t : c.before) AddTrack(*f.player, t);
        f.state().CurrentIndex = int(c.before.size()) - 1;
        SelectCurrentTrack(*f.player);
        // With two tracks this leaves /a.mp3 at row 0 and nothing selected, so /new.mp3 comes in
        // at row 1. With one track the list is empty and it comes in at row 0.
        DeleteSelectedTrack(*f.player);
        f.dialogs.OpenAnswers.push_back(QStringList{"/new.mp3", "/new2.mp3"});
        EXPECT_TRUE(Guarded([&] { AddTracksDialog(*f.player); }));
        EXPECT_TRUE(f.boxes.Errors.isEmpty()) << f.boxes.Errors.join(", ").toStdString();
        EXPECT_EQ(f.tracks(), c.after);
        EXPECT_EQ(f.state().CurrentFile, "/new.mp3");
        EXPECT_EQ(f.playlistWindow().SelectedListRow(), c.after.indexOf("/new.mp3"));
        EXPECT_TRUE(f.playlistWindow().isVisible());

        // Cancelled with nothing selected, nothing changes but the window shows.
        DeleteSelectedTrack(*f.player);
        // No list here is long enough to have a row 5, so selecting it leaves no row selected.
        f.state().CurrentIndex = 5;
        SelectCurrentTrack(*f.player);
        // Read just before the dialog, so the check below covers the dialog alone and not the
        // delete or the selection.
        const QByteArray current = f.state().CurrentFile;
        EXPECT_TRUE(Guarded([&] { AddTracksDialog(*f.player); }));
        EXPECT_EQ(f.state().CurrentFile, current);
        EXPECT_TRUE(f.boxes.Errors.isEmpty());
    }
}

TEST(Dialogs, SavingAndLoadingGiveBackTheSamePlaylist)
{
    ImportFixture f;
    // Chosen to go wrong in a careless round trip: bytes that are not valid UTF-8, an address, an
    // empty track and a track named like a playlist.
    const Items tracks = {"/m\xE4nner/\xFF.mp3", "http://radio.example/live", "", "/lists/inner.velmot"};
    for (const QByteArray &t : tracks) AddTrack(*f.player, t);
    const QStringList names = f.shownNames();
    f.dialogs.SaveAnswers.push_back(f.folder.path("saved"));
    SavePlaylistDialog(*f.player);
    // "saved" has no extension, so .velmot is added. The bytes are written unchanged, each track
    // ends in \r\n, and the empty one becomes a blank line.
    EXPECT_EQ(f.folder.read("saved.velmot"), "/m\xE4nner/\xFF.mp3\r\nhttp://radio.example/live\r\n\r\n/lists/inner.velmot\r\n");
    ASSERT_EQ(f.dialogs.SaveRequests.size(), 1);
    EXPECT_EQ(f.dialogs.SaveRequests[0].Title, f.state().Texts[9]);
    EXPECT_EQ(f.dialogs.SaveRequests[0].Filters,
              (QStringList{f.state().Texts[11] + " (*.velmot)", f.state().Texts[12] + " (*.*)"}));

    ClearPlaylist(*f.player);
    AddTrack(*f.player, "/replaced.mp3");
    // A file is named but the player is stopped, so the load may replace it with the first track.
    // While a track plays, the file would stay.
    f.state().CurrentFile = "/playing.mp3";
    f.dialogs.OpenAnswers.push_back(QStringList{f.folder.path("saved.velmot")});
    LoadPlaylistDialog(*f.player);
    // All but the blank line, which a loaded list leaves out.
    EXPECT_EQ(f.tracks(), (Items{tracks[0], tracks[1], tracks[3]}));
    EXPECT_EQ(f.shownNames(), (QStringList{names[0], names[1], names[3]}));
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(f.state().CurrentFile, tracks[0]);
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 0);
    ASSERT_EQ(f.dialogs.OpenRequests.size(), 1);
    EXPECT_EQ(f.dialogs.OpenRequests[0].Title, f.state().Texts[13]);
    EXPECT_FALSE(f.dialogs.OpenRequests[0].MultipleFiles);
}

TEST(Dialogs, ANameWithAnExtensionIsSavedAsItIs)
{
    ImportFixture f;
    AddTrack(*f.player, "/a.mp3");
    f.dialogs.SaveAnswers.push_back(f.folder.path("list.m3u"));
    SavePlaylistDialog(*f.player);
    // The extension does not change the format: the .m3u file holds the same plain lines as a
    // .velmot file.
    EXPECT_EQ(f.folder.read("list.m3u"), "/a.mp3\r\n");
    EXPECT_FALSE(f.folder.exists("list.m3u.velmot"));
}

TEST(Dialogs, CancellingSaveOrLoadChangesNothing)
{
    ImportFixture f;
    AddTrack(*f.player, "/a.mp3");
    f.state().CurrentIndex = 0;
    SelectCurrentTrack(*f.player);
    SavePlaylistDialog(*f.player);
    LoadPlaylistDialog(*f.player);
    EXPECT_EQ(f.tracks(), Items{"/a.mp3"});
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 0);
    // The fixture's own list is the only playlist in the folder, so the cancelled save wrote no
    // file.
    EXPECT_EQ(QDir(f.folder.dir()).entryList({"*.velmot"}), QStringList{"playlist.velmot"});
}

TEST(Dialogs, FailedReadsAndWritesAreReported)
{
    ImportFixture f;
    AddTrack(*f.player, "/a.mp3");
    // The folders on the way do not exist and saving does not make them, so the write fails.
    f.dialogs.SaveAnswers.push_back(f.folder.path("no/such/folder/x.velmot"));
    Guarded([&] { SavePlaylistDialog(*f.player); });
    EXPECT_EQ(f.tracks(), Items{"/a.mp3"});

    f.dialogs.OpenAnswers.push_back(QStringList{f.folder.path("gone.velmot")});
    Guarded([&] { LoadPlaylistDialog(*f.player); });
    EXPECT_EQ(f.tracks(), Items{"/a.mp3"}) << "a playlist that cannot be read replaces nothing";
    ASSERT_EQ(f.boxes.Errors.size(), 2);
    EXPECT_TRUE(f.boxes.Errors[0].contains("x.velmot"));
    EXPECT_TRUE(f.boxes.Errors[1].contains("gone.velmot"));
}

}  // namespace
