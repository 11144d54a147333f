// Track import: drops, folder scans, the command line and the three
// playlist dialogs.
#include "app/Player.h"
#include "app/PlayerState.h"
#include "platform/FolderListing.h"
#include "platform/UserDialogs.h"
#include "playlist/Collation.h"
#include "playlist/FolderOrder.h"
#include "playlist/PathNames.h"
#include "playlist/PlayForm.h"
#include "playlist/PlaylistFile.h"

#include <QCoreApplication>
#include <QFile>

namespace {
// Pending events wait no longer than this during a scan: handling them
// costs a system call, too much to pay after each of 100 000 files, and a
// millisecond is far below what a person or a frame (30 ms) notices.
constexpr qint64 ScanEventsEveryMs = 1;
// The view hears of a scan's new tracks this often.
constexpr qint64 ScanPublishEveryMs = 40;

QByteArray ChildPath(const QByteArray &folder, const QByteArray &name)
{
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!folder.endsWith('/')) path.append('/');
    return path.append(name);
}

// The playlist entry and the all-files entry of the save and load dialogs.
QStringList PlaylistFilters(const PlayerState &s)
{
    return QtNameFilters(s.Texts[11] + QStringLiteral("|*.velmot;|") + s.Texts[12] + QStringLiteral("|*.*"));
}
}  // namespace

// What one folder scan keeps: the folders it entered, and its order.
struct TplayForm::Scan {
    QSet<FolderIdentity> entered;
    PersonOrder order{true};
};

void TplayForm::ImportPath(const QByteArray &path)
{
    if (IsExistingFolder(path)) {
        GetAllFiles(path);
        return;
    }
    ImportFile(path);
}

// A file of a drop, the command line or a scan: supported extensions only,
// playlist files expanded into their lines. Existence is not tested.
void TplayForm::ImportFile(const QByteArray &path)
{
    const QByteArray *ext = SupportedExtension(State.Extensions, FileExtensionView(path));
    if (!ext) return;
    if (*ext == ".velmot") AppendPlaylistFile(path);
    else AddTrack(path);
}

void TplayForm::GetAllFiles(const QByteArray &folder)
{
    // Each scan keeps its own record: a drop during a scan is a scan of its own.
    Scan scan;
    if (scanDepth_ == 0) {
        scanClock_.start();
        publishDue_ = ScanPublishEveryMs;
        eventsDue_ = 0;  // the first entry already lets waiting commands in
    }
    ++scanDepth_;
    try {
        ScanFolder(folder, scan);
    } catch (...) {
        --scanDepth_;
        NameModel->Publish();
        throw;
    }
    --scanDepth_;
    NameModel->Publish();
}

void TplayForm::ScanFolder(const QByteArray &folder, Scan &scan)
{
    // A folder reached again through a link is not entered again: no endless scan.
    const std::optional<FolderIdentity> identity = IdentityOf(folder);
    if (!identity || scan.entered.contains(*identity)) return;
    scan.entered.insert(*identity);

    QList<FolderEntry> entries = ListFolder(folder);
    SortFolderEntries(entries, scan.order);
    for (const FolderEntry &entry : entries) {
        const QByteArray path = ChildPath(folder, entry.Name);
        if (entry.IsFolder) ScanFolder(path, scan);
        else ImportFile(path);
        AfterScanEntry();
    }
}

void TplayForm::AfterScanEntry()
{
    const qint64 now = scanClock_.elapsed();
    if (now >= publishDue_) {
        NameModel->Publish();
        publishDue_ = now + ScanPublishEveryMs;
    }
    if (now >= eventsDue_) {
        // Counted from now: after a command that took long, the next entry
        // looks again at once.
        eventsDue_ = now + ScanEventsEveryMs;
        // Keeps the windows and timers alive during a long scan; any command
        // may run here, and the scan goes on appending after it.
        QCoreApplication::processEvents();
    }
}

void TplayForm::WMDropFiles(const QList<QByteArray> &paths)
{
    for (const QByteArray &path : paths) ImportPath(path);
    if (ListBox1.Items.isEmpty()) return;
    TakeCurrentFile();
    SelectIndex();
}

void TplayForm::ImportCommandLine(const QList<QByteArray> &arguments)
{
    if (arguments.isEmpty()) return;
    ReplaceTracks({});
    for (const QByteArray &argument : arguments) {
        // Absolute, so that the saved default playlist works from any folder.
        ImportPath(IsExisting(argument) ? AbsolutePath(argument) : argument);
    }
    State.CurrentIndex = 0;
    SelectIndex();
    if (!ListBox1.Items.isEmpty()) State.PendingStart = true;
}

void TplayForm::AddTracksDialog()
{
    FileDialogRequest request;
    request.Title = State.Texts[14];
    request.Filters = QtNameFilters(State.Texts[15] + QLatin1Char('|') + QString::fromUtf8(State.ExtensionFilter) +
                                    QLatin1Char('|') + State.Texts[12] + QStringLiteral("|*.*"));
    request.MultipleFiles = true;

    // Taken before the dialog shows, and kept when the user cancels.
    State.CurrentIndex = NameModel->rowCount() > 0 ? ListBox2Selection() : 0;
    const std::optional<QStringList> files = TheProgram().Dialogs.OpenFiles(request);
    if (!files) return;
    for (const QString &file : *files) {
        const QByteArray path = QFile::encodeName(file);
        // Whatever the user chose is added: the all-files entry lets any file through.
        if (AsciiLower(FileExtension(path)) == ".velmot") AppendPlaylistFile(path);
        else AddTrack(path);
    }
    TakeCurrentFile();
    SelectIndex();
    if (!isVisible()) show();
}

void TplayForm::SavePlaylistDialog()
{
    FileDialogRequest request;
    request.Title = State.Texts[9];
    request.Filters = PlaylistFilters(State);
    request.DefaultSuffix = QStringLiteral("velmot");
    const std::optional<QString> chosen = TheProgram().Dialogs.SaveFile(request);
    if (!chosen) return;
    QByteArray path = QFile::encodeName(*chosen);
    if (FileExtension(path).isEmpty()) path += ".velmot";
    WritePlaylistFile(QFile::decodeName(path), ListBox1.Items);
}

void TplayForm::LoadPlaylistDialog()
{
    FileDialogRequest request;
    request.Title = State.Texts[13];
    request.Filters = PlaylistFilters(State);
    const std::optional<QStringList> chosen = TheProgram().Dialogs.OpenFiles(request);
    if (!chosen) return;
    ReplaceTracks({});
    // Lines become tracks as they are: a line naming a playlist stays one track.
    ReplaceTracks(ReadPlaylistFile(chosen->first()));
    State.CurrentIndex = 0;
    SelectIndex();
    if (!ListBox1.Items.isEmpty()) TakeCurrentFile();
}
