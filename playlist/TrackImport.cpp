#include "playlist/TrackImport.h"

#include "app/ErrorReport.h"
#include "app/Player.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"
#include "platform/UserDialogs.h"
#include "playlist/Collation.h"
#include "playlist/FolderOrder.h"
#include "playlist/PathNames.h"
#include "playlist/PlaylistFile.h"
#include "playlist/Tracks.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {
// Pending events wait no longer than this during a scan: handling them
// costs a system call, too much to pay after each of 100 000 files, and a
// millisecond is far below what a person or a frame (30 ms) notices.
constexpr qint64 ScanEventsEveryMs = 1;
// The list window hears of a scan's new tracks this often.
constexpr qint64 ScanPublishEveryMs = 40;

QByteArray ChildPath(const QByteArray &folder, const QByteArray &name)
{
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith('/')) path.append('/');
    return path.append(name);
}

// A name the playlist file cannot hold (a line break or a NUL in it) is
// left out where it comes in, and the user is told which and why.
bool Storable(const QByteArray &path)
{
    if (FitsPlaylist(path)) return true;
    QByteArray shown = path;
    shown.replace('\0', "\\0").replace('\r', "\\r").replace('\n', "\\n");
    std::fprintf(stderr, "velmot: \"%s\" is left out: a name with a line break cannot be kept in the playlist\n",
                 shown.constData());
    return false;
}

// The playlist entry and the all-files entry of the save and load dialogs.
QStringList PlaylistFilters(const PlayerState &s)
{
    return QtNameFilters(s.Texts[Text::PlaylistFilter] + QStringLiteral("|*.velmot;|") +
                         s.Texts[Text::AllFilesFilter] + QStringLiteral("|*.*"));
}

// A file of a drop, the command line or a scan: supported extensions only,
// playlist files expanded into their lines; a stream address whatever it
// ends with. Existence is not tested.
void ImportFile(Player &player, const QByteArray &path)
{
    if (!Storable(path)) return;
    // A station's address seldom ends like a file: what it sends decides.
    if (IsStreamUrl(path)) {
        AddTrack(player, path);
        return;
    }
    const QByteArray *ext = SupportedExtension(player.State.Extensions, FileExtensionView(path));
    if (!ext) return;
    if (*ext != ".velmot") AddTrack(player, path);
    // A FIFO or a device named like a playlist is no playlist.
    else if (!IsSpecialFile(path)) AppendPlaylistFile(player, path);
}

// What one folder scan keeps: the folders it entered, and its order.
struct Scan {
    QSet<FolderIdentity> entered;
    PersonOrder order{true};
    QList<QByteArray> unreadable;  // folders met that could not be read
};

void AfterScanEntry(Player &player)
{
    PlayerState &s = player.State;
    const qint64 now = s.ScanClock.elapsed();
    if (now >= s.ScanPublishDue) {
        player.TracksAppended();
        s.ScanPublishDue = now + ScanPublishEveryMs;
    }
    if (now >= s.ScanEventsDue) {
        // Counted from now: after a command that took long, the next entry
        // looks again at once.
        s.ScanEventsDue = now + ScanEventsEveryMs;
        // Keeps the windows and timers alive during a long scan; any command
        // may run here, and the scan goes on appending after it.
        QCoreApplication::processEvents();
    }
}

void ScanFolder(Player &player, const QByteArray &folder, Scan &scan)
{
    // A folder reached again through a link is not entered again: no endless scan.
    const std::optional<FolderIdentity> identity = IdentityOf(folder);
    if (!identity || scan.entered.contains(*identity)) return;
    scan.entered.insert(*identity);

    bool readable = true;
    QList<FolderEntry> entries = ListFolder(folder, &readable);
    if (!readable) scan.unreadable.append(folder);
    SortFolderEntries(entries, scan.order);
    for (const FolderEntry &entry : entries) {
        const QByteArray path = ChildPath(folder, entry.Name);
        if (entry.IsFolder) ScanFolder(player, path, scan);
        else ImportFile(player, path);
        AfterScanEntry(player);
    }
}

// One text for every folder a scan could not read; the first few are named.
QString UnreadableFoldersText(const QList<QByteArray> &folders)
{
    constexpr int Named = 5;
    QStringList names;
    for (const QByteArray &folder : folders.first(std::min<qsizetype>(folders.size(), Named)))
        names << QLatin1Char('"') + QFile::decodeName(folder) + QLatin1Char('"');
    QString text = folders.size() == 1 ? QStringLiteral("Cannot read folder %1").arg(names[0])
                                       : QStringLiteral("Cannot read %1 folders: %2").arg(folders.size()).arg(names.join(QStringLiteral(", ")));
    if (folders.size() > Named) text += QStringLiteral(", ...");
    return text + QStringLiteral(". The tracks of the others were added");
}

// Whether the current file is the one heard (or about to be): it stays the
// current one while tracks come into the list, so that the name and the
// desktop's metadata are of what plays.
bool CurrentFileInUse(const PlayerState &s)
{
    return s.PlayState != PlaybackState::Stopped || s.OpenPending;
}

// Takes the file of the (new) CurrentIndex and selects it, unless a track is heard.
void TakeAndSelect(Player &player)
{
    if (CurrentFileInUse(player.State)) return;
    TakeCurrentFile(player.State);
    SelectCurrentTrack(player);
}
}  // namespace

void ImportPath(Player &player, const QByteArray &path)
{
    // Skipped like an unsupported file, before it reaches the file system.
    if (!Storable(path)) return;
    if (IsExistingFolder(path)) {
        ImportFolder(player, path);
        return;
    }
    // A file named on its own is told when it is left out; a folder's other
    // files (pictures, texts) go unsaid.
    if (!IsStreamUrl(path) && !SupportedExtension(player.State.Extensions, FileExtensionView(path)))
        std::fprintf(stderr, "velmot: \"%s\" is left out: its type is not among those velmot plays\n",
                     path.constData());
    ImportFile(player, path);
}

void ImportFolder(Player &player, const QByteArray &folder)
{
    PlayerState &s = player.State;
    // Each scan keeps its own record: a drop during a scan is a scan of its own.
    Scan scan;
    if (s.ScanDepth == 0) {
        s.ScanClock.start();
        s.ScanPublishDue = ScanPublishEveryMs;
        s.ScanEventsDue = 0;  // the first entry already lets waiting commands in
    }
    // However the scan ends, the list hears of every track it added.
    ++s.ScanDepth;
    try {
        ScanFolder(player, folder, scan);
    } catch (...) {
        --s.ScanDepth;
        player.TracksAppended();
        throw;
    }
    --s.ScanDepth;
    player.TracksAppended();
    // Told once, after the scan: what it found is in the list.
    if (!scan.unreadable.isEmpty()) throw UnreadableFolders(UnreadableFoldersText(scan.unreadable));
}

void AppendPlaylistFile(Player &player, const QByteArray &path)
{
    AppendTracks(player, ImportedLines(ReadPlaylistFile(path), path));
}

void AppendPlaylistFile(Player &player, const QString &fileName)
{
    AppendPlaylistFile(player, QFile::encodeName(fileName));
}

void ImportDrop(Player &player, const QList<QByteArray> &paths)
{
    // A folder that cannot be read is told after the whole drop, once; a
    // playlist that cannot be read ends the drop.
    QStringList errors;
    for (const QByteArray &path : paths) {
        try {
            ImportPath(player, path);
        } catch (const UnreadableFolders &e) {
            errors << e.text();
        }
    }
    const auto tell = [&] {
        if (!errors.isEmpty()) throw FileError(errors.join(QStringLiteral(". ")));
    };
    if (player.State.Tracks.isEmpty()) return tell();
    TakeAndSelect(player);
    tell();
}

void ImportCommandLine(Player &player, const QList<QByteArray> &arguments)
{
    PlayerState &s = player.State;
    if (arguments.isEmpty()) return;
    QList<QByteArray> kept = s.Tracks;
    ReplaceTracks(player, {});
    // A playlist that cannot be read adds nothing and the other arguments
    // still count. Its error is shown once the list is settled: the program
    // may be ended while the box waits, and must not save a list half made.
    QStringList errors;
    for (const QByteArray &argument : arguments) {
        if (!Storable(argument)) continue;
        try {
            // Absolute, so that the saved default playlist works from any folder.
            // A name that is not there (yet) is kept with its full path too.
            ImportPath(player, IsStreamUrl(argument) ? argument : AbsolutePath(argument));
        } catch (const std::exception &e) {
            errors.append(ErrorText(e));
        }
    }
    // Arguments that all came to nothing must not cost the user the list
    // the next exit saves.
    const bool contributed = !s.Tracks.isEmpty();
    if (!contributed) ReplaceTracks(player, std::move(kept));
    s.CurrentIndex = 0;
    SelectCurrentTrack(player);
    if (contributed) s.PendingStart = true;
    else if (!s.Tracks.isEmpty()) TakeCurrentFile(s);
    for (const QString &error : errors) ReportError(error);
}

void AddTracksDialog(Player &player)
{
    PlayerState &s = player.State;
    FileDialogRequest request;
    request.Title = s.Texts[Text::AddTracksTitle];
    request.Filters = QtNameFilters(s.Texts[Text::MediaFilesFilter] + QLatin1Char('|') +
                                    QString::fromUtf8(s.ExtensionFilter) + QLatin1Char('|') +
                                    s.Texts[Text::AllFilesFilter] + QStringLiteral("|*.*"));
    request.MultipleFiles = true;

    // Taken before the dialog shows, and kept when the user cancels. With no
    // row selected (after the last row was deleted) the first added track
    // becomes the current one, as it does in an empty list.
    const int selected = player.ShownRows() > 0 ? player.SelectedRow() : 0;
    if (selected >= 0) s.CurrentIndex = selected;
    const std::optional<QStringList> files = player.Dialogs.OpenFiles(request);
    if (!files) return;
    const int firstAdded = TrackCount(s);
    for (const QString &file : *files) {
        const QByteArray path = QFile::encodeName(file);
        if (!Storable(path)) continue;
        // Whatever the user chose is added: the all-files entry lets any file through.
        if (AsciiLower(FileExtension(path)) == ".velmot") AppendPlaylistFile(player, path);
        else AddTrack(player, path);
    }
    if (selected < 0 && TrackCount(s) > firstAdded) s.CurrentIndex = firstAdded;
    if (selected >= 0 || TrackCount(s) > firstAdded) TakeAndSelect(player);
    if (!player.PlaylistWindowShown()) player.ShowPlaylistWindow(true);
}

void SavePlaylistDialog(Player &player)
{
    FileDialogRequest request;
    request.Title = player.State.Texts[Text::SavePlaylist];
    request.Filters = PlaylistFilters(player.State);
    request.DefaultSuffix = QStringLiteral("velmot");
    const std::optional<QString> chosen = player.Dialogs.SaveFile(request);
    if (!chosen) return;
    QByteArray path = QFile::encodeName(*chosen);
    if (FileExtension(path).isEmpty()) path += ".velmot";
    WritePlaylistFile(QFile::decodeName(path), player.State.Tracks);
}

void LoadPlaylistDialog(Player &player)
{
    PlayerState &s = player.State;
    FileDialogRequest request;
    request.Title = s.Texts[Text::LoadPlaylistTitle];
    request.Filters = PlaylistFilters(s);
    const std::optional<QStringList> chosen = player.Dialogs.OpenFiles(request);
    if (!chosen) return;
    // Read whole first: a file that cannot be read leaves the playlist as it is.
    // Lines become tracks as they are: a line naming a playlist stays one track.
    const QByteArray path = QFile::encodeName(chosen->first());
    QList<QByteArray> loaded = ImportedLines(ReadPlaylistFile(path), path);
    ReplaceTracks(player, std::move(loaded));
    s.CurrentIndex = 0;
    // Whatever plays is not of the new list: next plays its first track.
    s.PlayingIndex = -1;
    SelectCurrentTrack(player);
    if (!s.Tracks.isEmpty() && !CurrentFileInUse(s)) TakeCurrentFile(s);
}
