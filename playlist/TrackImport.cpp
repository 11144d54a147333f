// Track import: drops, folder scans, the command line and the three
// playlist dialogs.
#include "app/Player.h"
#include "app/PlayerState.h"
#include "platform/FolderListing.h"
#include "platform/UserDialogs.h"
#include "playlist/FolderOrder.h"
#include "playlist/PathNames.h"
#include "playlist/PlayForm.h"
#include "playlist/PlaylistFile.h"

#include <QCoreApplication>
#include <QFile>

namespace {
QByteArray ChildPath(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The playlist entry and the all-files entry of the save and load dialogs.
QStringList PlaylistFilters(const PlayerState &s)
{
    return QtNameFilters(s.Texts[11] + QStringLiteral("|*.velmot;|") + s.Texts[12] + QStringLiteral("|*.*"));
}
}  // namespace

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
    const QByteArray ext = AsciiLower(FileExtension(path));
    if (!IsSupportedExtension(State.Extensions, ext)) return;
    if (ext == ".velmot") AppendPlaylistFile(path);
    else AddTrack(path);
}

void TplayForm::GetAllFiles(const QByteArray &folder)
{
    // Each scan keeps its own record: a drop during a scan is a scan of its own.
    QSet<QByteArray> entered;
    if (scanDepth_ == 0) publishClock_.start();
    ++scanDepth_;
    try {
        ScanFolder(folder, entered);
    } catch (...) {
        --scanDepth_;
        NameModel->Publish();
        throw;
    }
    --scanDepth_;
    NameModel->Publish();
}

void TplayForm::ScanFolder(const QByteArray &folder, QSet<QByteArray> &entered)
{
    // A folder reached again through a link is not entered again: no endless scan.
    const QByteArray identity = FolderIdentity(folder);
    if (identity.isEmpty() || entered.contains(identity)) return;
    entered.insert(identity);

    QList<FolderEntry> entries = ListFolder(folder);
    SortFolderEntries(entries);
    for (const FolderEntry &entry : entries) {
        const QByteArray path = ChildPath(folder, entry.Name);
        if (entry.IsFolder) ScanFolder(path, entered);
        else ImportFile(path);
        if (publishClock_.hasExpired(40)) {
            NameModel->Publish();
            publishClock_.start();
        }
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
