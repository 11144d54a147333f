#include "app/Player.h"

#include "app/ErrorReport.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "playback/PlaybackControl.h"
#include "platform/IniFile.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBoxes.h"
#include "platform/PowerControl.h"
#include "playlist/DefaultPlaylist.h"
#include "playlist/TrackImport.h"

#include <QDir>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>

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

namespace {

// The one generator of the run, seeded once.
void SeedGenerator(PlayerState &s)
{
    const auto seed = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    s.Rng.seed(static_cast<std::mt19937::result_type>(seed));
}

// What the state holds before the settings file is read.
void SetPresets(PlayerState &s)
{
    s.LaunchCount = 0;
    s.LastResult = 1;
    s.CurrentFile.clear();
    s.SkinIndex = 1;
    s.PlayType = PlayTypeCircle;
    s.ArtIndex = uint8_t(Random(s, 4));
    s.VolumeLevel = 4;
    s.Progress = 0;
    s.ActiveScreen = MainScreen::Player;
    s.MainLeft = 100;
    s.MainTop = 100;
    s.StartupApplied = false;
}

void OpenSettingsFile(PlayerState &s)
{
    s.Ini = std::make_unique<IniFile>(s.ConfigDir + QStringLiteral("config.ini"));
}

}  // namespace

Player::Player(const Locations &where, const Services &services)
    : Boxes(services.boxes), Engines(services.engines), Dialogs(services.dialogs), Pointer(services.pointer),
      Saver(services.screenSaver), TimeOfDay(services.clock), Power(services.power),
      Urls(services.urls), Beat(*this)
{
    State.AppDir = where.DataDir;
    State.ConfigDir = where.ConfigDir;
    SetErrorSink([this](const QString &text) {
        Boxes.ShowError(text, MessageCorner ? MessageCorner() : QPoint(State.MainLeft, State.MainTop));
    });
    saveSoon_.setSingleShot(true);
    QObject::connect(&saveSoon_, &QTimer::timeout, &Beat, [this] { SaveNow(); });
    // The outcome of an open (and a picture that waits for its window, and
    // an engine made ready for the first open) is taken on a beat at once:
    // a track sounds as soon as it can.
    Engines.WhenNewsComes([this] { Beat.BeatNow(); });
}

Player::~Player()
{
    Engines.WhenNewsComes(nullptr);
    SetErrorSink(nullptr);
}

bool Player::Start()
{
    SeedGenerator(State);
    SetPresets(State);
    // Without its settings, language and skin the main window cannot be
    // made; end here, before anything could overwrite what the user has.
    // What was made goes before the error shows, so nothing can tick or
    // close it meanwhile.
    try {
        OpenSettingsFile(State);
        ReadMainSettings(State);
        LoadLanguage(State);
        // The playlist window's default place derives from the main window's.
        ReadPlaylistWindowSettings(State, QPoint(State.MainLeft, State.MainTop));
        MakeMainWindow();
    } catch (const std::exception &e) {
        DestroyWindows();
        State.Ini.reset();
        ReportError(ErrorText(e));
        return false;
    }
    // The ticks run from here on; they arrive once events are processed,
    // which a folder scan of the command line does.
    Beat.Start();
    // A folder scan while the playlist loads lets the user play a track,
    // whose picture needs the video window's panel then.
    MakeVideoWindow();
    State.PlaylistVisibleSetting = ReadPlaylistVisible(State);
    MakePlaylistWindow();
    // A playlist that cannot be read ends this step: the list window then
    // keeps its captions in the toolkit's words.
    Guarded([&] {
        LoadDefaultPlaylist(*this);
        ImportCommandLine(*this, Arguments);
        ApplyCaptions();
    });
    // Said once the playlist is in: an end request while the box shows saves
    // the list this run has, never an empty one over the user's.
    if (!State.SettingsUnreadable.isEmpty())
        ReportError(State.SettingsUnreadable +
                    QStringLiteral(". velmot starts with its default settings and leaves the file as it is"));

    ShowMainWindow(true);
    return true;
}

void Player::ChangeLikely()
{
    if (!saveSoon_.isActive()) saveSoon_.start(SaveAfterChangeMs);
}

void Player::SaveNow()
{
    if (!HasMainWindow() || MainWindowClosed()) return;
    // A list half made by a scan is not the user's: it is written once whole.
    if (State.ScanDepth > 0) {
        ChangeLikely();
        return;
    }
    // Told on standard error only: the close says it in a box, once.
    const auto quietly = [](const auto &write) {
        try {
            write();
            return true;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "velmot: %s\n", e.what());
            return false;
        }
    };
    if (SettingsWritable()) {
        const QSize playlistSize = PlaylistClientSize();
        const WindowPlaces places = Places();
        quietly([&] {
            WriteVisibility(State, PlaylistWindowShown(), MainWindowShown());
            if (playlistSize.isValid()) WritePlaylistSize(State, playlistSize);
            WriteRemainingSettings(State, places);
        });
    }
    // A list that could not be read at the start is never replaced.
    if (!State.DefaultPlaylistUnreadable && (!tracksSaved_ || savedTracks_ != State.Tracks)) {
        if (quietly([&] { SaveDefaultPlaylist(State); })) {
            savedTracks_ = State.Tracks;
            tracksSaved_ = true;
        }
    }
}

void Player::SaveAtClose()
{
    saveSoon_.stop();
    ReleaseMedia(State);
    // A settings file that cannot be written must not cost the user the
    // playlist; it is told once, not again by each write of the close.
    if (SettingsWritable())
        settingsRefusedAtClose_ = !Guarded([&] { WriteVisibility(State, PlaylistWindowShown(), MainWindowShown()); });
    else
        ReportError(QStringLiteral("Cannot replace file \"%1\": it could not be read when velmot started")
                        .arg(State.Ini->fileName()));
    Guarded([&] { SaveDefaultPlaylist(State); });
}

void Player::Shutdown()
{
    saveSoon_.stop();
    if (!HasMainWindow()) return;
    // No tick runs while the windows go.
    Beat.Stop();
    const QSize playlistSize = PlaylistClientSize();
    const bool writable = SettingsWritable() && !settingsRefusedAtClose_;
    ReleaseMainImages();
    if (writable) {
        const WindowPlaces places = Places();
        Guarded([&] {
            if (playlistSize.isValid()) WritePlaylistSize(State, playlistSize);
            WriteRemainingSettings(State, places);
        });
    }
    State.Ini.reset();
    ReleaseMedia(State);
    // The machine may sleep again.
    if (State.SleepHeld) Power.HoldSleep(false);
    State.SleepHeld = false;
    Engines.ReleaseKept();
    DestroyWindows();
}

bool Player::SettingsWritable() const
{
    // The values of a file that could not be read are not in this run: writing
    // this run's would replace the user's.
    return State.Ini && State.SettingsUnreadable.isEmpty();
}
