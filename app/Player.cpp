#include "app/Player.h"

#include "app/ErrorReport.h"
#include "app/Settings.h"
#include "mainwindow/MainWindow.h"
#include "playback/PlaybackControl.h"
#include "platform/IniFile.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBoxes.h"
#include "playlist/DefaultPlaylist.h"
#include "playlist/PlaylistWindow.h"
#include "playlist/TrackImport.h"
#include "video/VideoWindow.h"

#include <QDir>
#include <QStandardPaths>

Locations LocateFolders(const QString &programDir)
{
    const QString dir = QDir(programDir).absolutePath() + QLatin1Char('/');
    if (QDir(dir + QStringLiteral("res")).exists()) return {dir, dir};
    Locations where;
    where.DataDir = QDir::cleanPath(dir + QStringLiteral("../share/velmot")) + QLatin1Char('/');
    where.ConfigDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velmot/");
    QDir().mkpath(where.ConfigDir);
    return where;
}

Player::Player(const Locations &where, const Services &services)
    : Boxes(services.boxes), Engines(services.engines), Dialogs(services.dialogs), Pointer(services.pointer),
      Saver(services.screenSaver), TimeOfDay(services.clock), Power(services.power),
      Urls(services.urls)
{
    State.AppDir = where.DataDir;
    State.ConfigDir = where.ConfigDir;
    SetErrorSink([this](const QString &text) { Boxes.ShowError(text, MessageCorner()); });
}

Player::~Player()
{
    SetErrorSink(nullptr);
}

bool Player::Start()
{
    // Without its settings, language and skins the main window cannot be
    // made; end here, before anything could overwrite what the user has. The
    // window is gone before the error shows, so nothing can tick or close it meanwhile.
    try {
        mainWindow = std::make_unique<MainWindow>(*this);
    } catch (const std::exception &e) {
        State.Ini.reset();
        ReportError(ErrorText(e));
        return false;
    }
    // A folder scan while the playlist loads lets the user play a track,
    // whose picture needs the video window's panel then.
    videoWindow = std::make_unique<VideoWindow>(*this);
    playlistWindow = std::make_unique<PlaylistWindow>(*this);
    // A playlist that cannot be read ends this step: the list window then
    // keeps its captions in the toolkit's words.
    Guarded([&] {
        LoadDefaultPlaylist(*this);
        ImportCommandLine(*this, Arguments);
        playlistWindow->SetCaptions(State.Texts);
    });
    // Said once the playlist is in: an end request while the box shows saves
    // the list this run has, never an empty one over the user's.
    if (!State.SettingsUnreadable.isEmpty())
        ReportError(State.SettingsUnreadable +
                    QStringLiteral(". velmot starts with its default settings and leaves the file as it is"));

    mainWindow->show();
    return true;
}

void Player::SaveAtClose()
{
    ReleaseMedia(State);
    // A settings file that cannot be written must not cost the user the playlist.
    if (SettingsWritable())
        Guarded([&] { WriteVisibility(State, PlaylistWindowShown(), MainWindowShown()); });
    else
        ReportError(QStringLiteral("Cannot replace file \"%1\": it could not be read when velmot started")
                        .arg(State.Ini->fileName()));
    Guarded([&] { SaveDefaultPlaylist(State); });
}

void Player::Shutdown()
{
    if (!mainWindow) return;
    // No tick runs while the windows go.
    mainWindow->StopTimers();
    if (playlistWindow && SettingsWritable()) Guarded([&] { WritePlaylistSize(State, playlistWindow->size()); });
    mainWindow->ReleaseBitmaps();
    if (SettingsWritable()) {
        WindowPlaces places;
        places.main = mainWindow->pos();
        if (playlistWindow) {
            places.playlist = playlistWindow->pos();
            places.playlistState = playlistWindow->StateName();
        }
        Guarded([&] { WriteRemainingSettings(State, places); });
    }
    State.Ini.reset();
    ReleaseMedia(State);
    Engines.ReleaseKept();
    videoWindow.reset();
    playlistWindow.reset();
    mainWindow.reset();
}

bool Player::SettingsWritable() const
{
    // The values of a file that could not be read are not in this run: writing
    // this run's would replace the user's.
    return State.Ini && State.SettingsUnreadable.isEmpty();
}

bool Player::Closed() const
{
    return mainWindow && mainWindow->IsClosed();
}

void Player::RaiseMainWindow()
{
    if (!mainWindow) return;
    if (mainWindow->isMinimized()) mainWindow->showNormal();
    else mainWindow->show();
    mainWindow->raise();
    mainWindow->activateWindow();
}

// ---- What the operations need of the windows

void Player::ReplacingTracks(const std::function<void()> &replace)
{
    if (playlistWindow) playlistWindow->ReplacingTracks(replace);
    else replace();
}

void Player::RemovingTrack(int row, const std::function<void()> &remove)
{
    if (playlistWindow) playlistWindow->RemovingTrack(row, remove);
    else remove();
}

void Player::TracksAppended()
{
    if (playlistWindow) playlistWindow->TracksAppended();
}

void Player::ShowSelectedTrack()
{
    if (playlistWindow) playlistWindow->ShowSelectedTrack();
}

int Player::SelectedRow() const
{
    return playlistWindow ? playlistWindow->SelectedRow() : -1;
}

int Player::ShownRows() const
{
    return playlistWindow ? playlistWindow->ShownRows() : 0;
}

bool Player::MainWindowShown() const
{
    return mainWindow && mainWindow->isVisible();
}

void Player::ShowMainWindow(bool shown)
{
    if (mainWindow) mainWindow->setVisible(shown);
}

bool Player::PlaylistWindowShown() const
{
    return playlistWindow && playlistWindow->isVisible();
}

void Player::ShowPlaylistWindow(bool shown)
{
    if (playlistWindow) playlistWindow->setVisible(shown);
}

bool Player::VideoWindowShown() const
{
    return videoWindow && videoWindow->isVisible();
}

void Player::ShowVideoWindow(bool shown)
{
    if (videoWindow) videoWindow->setVisible(shown);
}

void Player::HideVideoPointer(bool hidden)
{
    if (videoWindow) videoWindow->HidePointer(hidden);
}

QWidget *Player::VideoSurface() const
{
    return videoWindow ? videoWindow->videoPanel : nullptr;
}

QPoint Player::MessageCorner() const
{
    return mainWindow ? mainWindow->pos() : QPoint(State.MainLeft, State.MainTop);
}

void Player::ApplyCaptions()
{
    if (videoWindow) videoWindow->SetCaptions(State.Texts);
    if (playlistWindow) playlistWindow->SetCaptions(State.Texts);
}

void Player::SetTitles(const QString &main, const QString &playlist, const QString &video)
{
    // Each window redraws its title only when the text changed.
    if (mainWindow) mainWindow->setWindowTitle(main);
    if (playlistWindow) playlistWindow->setWindowTitle(playlist);
    if (videoWindow) videoWindow->setWindowTitle(video);
}

void Player::CloseProgram()
{
    if (mainWindow) mainWindow->RequestClose();
}

// ---- The application object

VelmotApplication::VelmotApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("velmot"));
    setApplicationVersion(QStringLiteral(VELMOT_VERSION));
    setQuitOnLastWindowClosed(false);
}

bool VelmotApplication::notify(QObject *receiver, QEvent *event)
{
    // The last resort: velmot's own handlers report their errors before they
    // reach the toolkit, whose frames are not built to be unwound.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportError(ErrorText(e));
    }
    return false;
}
