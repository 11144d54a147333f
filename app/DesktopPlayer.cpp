/*
 * Fills each call the player's core makes on its windows with a lambda that captures this object
 * and looks the window up at the moment of the call. Player::Start runs the three Make calls, main
 * window first, and DestroyWindows empties the pointers again at shutdown or when an early step of
 * the start fails. Before and after that, a query answers with a default or the place held in
 * State, and a command on a window does nothing, so callers need not check first.
 */
#include "app/DesktopPlayer.h"

#include "app/Settings.h"
#include "mainwindow/MainWindow.h"
#include "platform/ToolkitLanguage.h"
#include "playlist/PlaylistWindow.h"
#include "video/VideoWindow.h"

#include <QGuiApplication>

DesktopPlayer::DesktopPlayer(const Locations &where, const Services &services) : Player(where, services)
{
    // ---- Made at the start, let go at the end
    MakeMainWindow = [this] { mainWindow = std::make_unique<MainWindow>(*this); };
    MakeVideoWindow = [this] { videoWindow = std::make_unique<VideoWindow>(*this); };
    MakePlaylistWindow = [this] { playlistWindow = std::make_unique<PlaylistWindow>(*this); };
    HasMainWindow = [this] { return bool(mainWindow); };
    MainWindowClosed = [this] { return mainWindow && mainWindow->IsClosed(); };
    Places = [this] {
        WindowPlaces places;
        // Wayland tells a program nothing of where its windows are: the
        // places read at the start are kept, not made-up ones.
        const bool told = QGuiApplication::platformName() != QLatin1String("wayland");
        places.main = mainWindow && told ? mainWindow->pos() : QPoint(State.MainLeft, State.MainTop);
        places.playlist = QPoint(State.PlaylistLeft, State.PlaylistTop);
        places.video = QRect(State.VideoLeft, State.VideoTop, State.VideoWidth, State.VideoHeight);
        if (videoWindow) {
            const QRect video = videoWindow->NormalPlace();
            // The size is known on every platform, only the corner is not: on Wayland, a window
            // now 800 by 600 with 50, 40 in State is reported as 50, 40, 800, 600.
            places.video = QRect(told ? video.topLeft() : places.video.topLeft(), video.size());
        }
        if (playlistWindow) {
            if (told) places.playlist = playlistWindow->pos();
            places.playlistState = playlistWindow->StateName();
        }
        return places;
    };
    // Without the window the size is invalid, which SaveNow and Shutdown test before they write
    // it.
    PlaylistClientSize = [this] { return playlistWindow ? playlistWindow->size() : QSize(); };
    ReleaseMainImages = [this] {
        if (mainWindow) mainWindow->ReleaseBitmaps();
    };
    DestroyWindows = [this] {
        videoWindow.reset();
        playlistWindow.reset();
        mainWindow.reset();
    };

    // ---- The list
    ReplacingTracks = [this](const std::function<void()> &replace) {
        // The change to the list is inside the function passed in, so it has to run with or
        // without a window; with one, the window is handed the function and runs it among its own
        // row updates.
        if (playlistWindow) playlistWindow->ResetRows(replace);
        else replace();
    };
    RemovingTrack = [this](int row, const std::function<void()> &remove) {
        if (playlistWindow) playlistWindow->RemoveRow(row, remove);
        else remove();
    };
    TracksAppended = [this] {
        if (playlistWindow) playlistWindow->AppendRows();
    };
    ShowSelectedTrack = [this] {
        if (playlistWindow) playlistWindow->ShowSelection();
    };
    // No row is -1, since 0 is the first row.
    SelectedRow = [this] { return playlistWindow ? playlistWindow->SelectedListRow() : -1; };
    ShownRows = [this] { return playlistWindow ? playlistWindow->ListedRows() : 0; };

    // ---- The main window's picture
    DrawFrame = [this] {
        if (mainWindow) mainWindow->RenderFrame();
    };
    SlideTo = [this](MainScreen target, const QImage &source, int sourceRow) {
        if (mainWindow) mainWindow->StartSlide(target, source, sourceRow);
    };
    ShowSkin = [this] {
        if (mainWindow) mainWindow->LoadSkin();
    };
    MainWindowSeen = [this] { return mainWindow && mainWindow->isVisible() && !mainWindow->isMinimized(); };

    // ---- The windows
    MainWindowShown = [this] { return mainWindow && mainWindow->isVisible(); };
    ShowMainWindow = [this](bool shown) {
        if (mainWindow) mainWindow->setVisible(shown);
    };
    RaiseMainWindow = [this] {
        if (!mainWindow) return;
        // A plain show() would leave a minimized window minimized.
        if (mainWindow->isMinimized()) mainWindow->showNormal();
        else mainWindow->show();
        mainWindow->raise();
        mainWindow->activateWindow();
    };
    PlaylistWindowShown = [this] { return playlistWindow && playlistWindow->isVisible(); };
    ShowPlaylistWindow = [this](bool shown) {
        if (playlistWindow) playlistWindow->setVisible(shown);
    };
    VideoWindowShown = [this] { return videoWindow && videoWindow->isVisible(); };
    ShowVideoWindow = [this](bool shown) {
        if (videoWindow) videoWindow->setVisible(shown);
    };
    HideVideoPointer = [this](bool hidden) {
        if (videoWindow) videoWindow->HidePointer(hidden);
    };
    VideoSurface = [this]() -> QWidget * { return videoWindow ? videoWindow->videoPanel : nullptr; };
    // The error sink asks for this corner to place its box, so it needs an answer even when the
    // start fails before there is a main window.
    MessageCorner = [this] { return mainWindow ? mainWindow->pos() : QPoint(State.MainLeft, State.MainTop); };
    ApplyCaptions = [this] {
        // The toolkit's language changes even when no window exists yet; the captions follow for
        // those that do.
        UseToolkitLanguage(State.LanguageLocale);
        if (videoWindow) videoWindow->SetCaptions(State.Texts);
        if (playlistWindow) playlistWindow->SetCaptions(State.Texts);
    };
    SetTitles = [this](const QString &main, const QString &playlist, const QString &video) {
        // Each window redraws its title only when the text changed.
        if (mainWindow) mainWindow->setWindowTitle(main);
        if (playlistWindow) playlistWindow->setWindowTitle(playlist);
        if (videoWindow) videoWindow->setWindowTitle(video);
    };
    CloseProgram = [this] {
        if (mainWindow) mainWindow->RequestClose();
    };
}

// The windows are members here and go right after this body, while Beat belongs to the base class
// and outlives them. After a normal Shutdown it is already stopped, and a second Stop returns at
// once.
DesktopPlayer::~DesktopPlayer()
{
    // The heartbeat never ticks into windows that are gone.
    Beat.Stop();
}
