#pragma once
// The one record through which the three windows, the two timers and every
// command cooperate. Handlers read and write the fields directly; nothing
// keeps a second copy of a field.
#include "platform/TrackTags.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <random>

class IniFile;
class MediaEngine;

// Colours are stored as 0x00BBGGRR, the form the settings file has always used.
using ColorRef = uint32_t;

// The interface texts of a language file, line by line.
enum class Text : uint8_t {
    LanguageName,          // settings screen: inside the language selector
    LanguageLabel,         // settings screen: beside the language selector
    ExtensionLabel,        // settings screen: beside the extension selector
    VideoSwitchLabel,      // settings screen: beside the video-window switch
    Off,                   // state word: sleep timer, video-window switch
    On,
    AssociateQuestion,     // "Make velmot the player for " + extension
    AssociateQuestionEnd,  // + " files?"
    AssociateDone,         // extension + " files now open with velmot."
    SavePlaylist,          // the playlist menu item and the save dialog's title
    Unused,                // kept so that the lines keep their numbers
    PlaylistFilter,        // file dialogs: playlist files
    AllFilesFilter,        // file dialogs: all files
    LoadPlaylistTitle,
    AddTracksTitle,
    MediaFilesFilter,      // the add-tracks dialog: media files
    PlaylistCaption,       // the playlist window's title
    VideoCaption,          // the video window's title
    NoEngine,              // the media engine could not be made
    NoControl,             // ... or lacked one of its parts
    NoEvents,
    NoVideoOutput,
    NoAudioOutput,
    NoPosition,
    PauseItem,             // the video window's menu
    FullScreenItem,
    AddTracksItem,         // the playlist window's menu
    DeleteTrackItem,
    LoadPlaylistItem,
    SortItem,
    MixItem,
    ClearItem,
    OptionsMenu,
    TextColorItem,
    BackgroundColorItem,
    Count
};
inline constexpr int TextCount = 35;
static_assert(int(Text::Count) == TextCount, "a language file has 35 lines");

// The texts of the active language, read by name or by line number.
struct InterfaceTexts : std::array<QString, TextCount> {
    using std::array<QString, TextCount>::operator[];
    QString &operator[](Text t) { return (*this)[size_t(t)]; }
    const QString &operator[](Text t) const { return (*this)[size_t(t)]; }
};

// What the current media is doing.
enum class PlaybackState : uint8_t { Stopped = 0, Playing = 1, Paused = 2 };

// The main window's screens; during a slide the frame moves from one to another.
enum class MainScreen : uint8_t { Slide = 0, Player = 1, Menu = 2, About = 3, Settings = 4 };

// The two play orders, as the settings file writes them. PlayType stays text:
// whatever the file said comes back as it was written.
inline constexpr char PlayTypeCircle[] = "CIRCLE";  // in order, wrapping at the end
inline constexpr char PlayTypeRandom[] = "RANDOM";
inline constexpr char PlayTypeOnce[] = "ONCE";     // in order, stopping after the last (set from the desktop's media controls)
// The first fourteen are the original list, so that a selection counted
// from its start stays where it was; then what a Linux music and film
// library holds.
inline constexpr const char *DefaultExtensionFilter =
    "*.velmot;*.mkv;*.mp3;*.wma;*.wav;*.vob;*.avi;*.mpg;*.mp4;*.mov;*.mpeg;*.flv;*.wmv;*.qt;"
    "*.flac;*.ogg;*.oga;*.opus;*.m4a;*.aac;*.mka;*.webm;*.m4v;*.ts;*.3gp;*.ape;*.wv;"
    // Other players' lists and stations' addresses: each is one entry, whose
    // first playable track plays.
    "*.m3u;*.m3u8;*.pls;*.xspf;";

struct PlayerState {
    PlayerState();
    ~PlayerState();
    PlayerState(const PlayerState &) = delete;
    PlayerState &operator=(const PlayerState &) = delete;

    // --- Media: written by playback control and the playback monitor ---
    std::unique_ptr<MediaEngine> Graph;  // the open media, owned; empty before the first open
    // The parts of Graph obtained so far; null when not (yet) held.
    MediaEngine *MediaControl = nullptr;   // run, pause, stop
    MediaEngine *MediaEvent = nullptr;     // obtained with the media, never called
    MediaEngine *PictureOutput = nullptr;  // the picture, drawn into the video window's panel
    MediaEngine *BasicAudio = nullptr;     // volume
    MediaEngine *MediaPosition = nullptr;  // duration, position, seeking
    int32_t LastResult = 0;              // result of the last open step; 0 = usable media, 1 = nothing opened yet
    bool OpenPending = false;            // Graph is opening CurrentFile; the frame tick takes the outcome (SettleOpen)
    bool OpenFailed = false;             // the last render failed; the frame tick skips to the next track
    int32_t TriesLeft = 0;               // entries the pass under way may still try: each user action and track end gives one pass through the list
    int32_t PassDirection = +1;          // the pass goes on forward (+1) or back (-1) after a failure
    // Under the random order, the entries the pass under way has tried, so that
    // a pass that draws again after a failure tries each entry once; empty until
    // the pass's first failure. UntriedInPass counts the others, so that a
    // draw knows without a look through the list that one is left.
    std::vector<bool> TriedInPass;
    int32_t UntriedInPass = 0;
    QString PlayFailure;                 // "name: why" of the last entry that could not play; shown for the name while stopped, until something plays
    int32_t VideoAttachResult = 1;       // 0 = the current media shows a picture in the video window
    PlaybackState PlayState = PlaybackState::Stopped;  // written by playback control, navigation and the media tick
    double Duration = 0;                 // seconds, length of the current media (0 unknown)
    double Position = 0;                 // seconds, playback position
    double DurationDays = 0;             // Duration / 86400, for display
    double PositionDays = 0;             // Position / 86400, for display
    int32_t Progress = 0;                // lit progress cells, 0-50
    bool Live = false;                   // the media is a stream without an end: only its time played shows
    // The track the engine holds to follow the playing one without a gap
    // (playback/Gapless), and what its choice was made from; -1 for none.
    int32_t QueuedIndex = -1;
    QByteArray QueuedFile;
    QByteArray QueuedPlayType;
    qsizetype QueuedListSize = 0;
    int32_t QueuedAfter = -1;            // the PlayingIndex it follows
    QString StreamTitle;                 // what the playing stream says it plays (a station's song), else empty
    TrackTags Tags;                      // what the playing media's tags say of it
    uint8_t ArtIndex = 0;                // which of the skin's four pictures is shown, 0-3

    // --- The playlist, its cursor and play order ---
    QList<QByteArray> Tracks;            // paths or stream addresses (bytes), in playing order; the list window shows them
    int32_t SelectedTrack = -1;          // the row selected in the list window, -1 for none; set with the selection
    int32_t CurrentIndex = 0;            // the track the play commands start; may lie outside Tracks
    QByteArray CurrentFile;              // path or stream address the play commands act on (bytes)
    int32_t PlayingIndex = 0;            // index of the track last started; previous/next count from it. Moves with
                                         // that track when the list is sorted or shuffled or a row above it goes;
                                         // -1 after the list was cleared or loaded
    QByteArray PlayType;                 // PlayTypeCircle or PlayTypeRandom (or what the file said)
    bool PendingStart = false;           // the command line added tracks: the media tick starts playing once
    QByteArray ExtensionFilter = DefaultExtensionFilter;  // supported types as a dialog filter, lower case
    QList<QByteArray> Extensions;        // the supported extensions, each with its dot
    bool DefaultPlaylistUnreadable = false;  // there at start but not readable: never replaced at the close

    // --- Folder scans: written by track import ---
    int32_t ScanDepth = 0;               // scans running, one inside another (a drop during a scan)
    QElapsedTimer ScanClock;             // since the outermost scan began
    qint64 ScanPublishDue = 0;           // ms on ScanClock when the list next hears of new tracks
    qint64 ScanEventsDue = 0;            // ms on ScanClock when pending events are next let in

    // --- Volume ---
    int32_t VolumeLevel = 0;             // 0-7; the media tick turns it into the audio volume

    // --- Main window ---
    MainScreen ActiveScreen = MainScreen::Slide;  // the screen drawn
    MainScreen TransitionTarget = MainScreen::Player;  // screen shown when the slide ends
    int32_t TransitionOffset = 0;        // slide offset in pixels, counts down from 139
    int32_t MouseX = 0, MouseY = 0;      // last pointer position over the main window's client area
    bool ScrollNames = true;             // long names scroll (true) or are cut with "..."
    int32_t ScrollPos = 1;               // 1-based first character of the shown part of a scrolled name
    int32_t ScrollTicks = 0;             // frame ticks since the name last scrolled
    QByteArray ShownNameSource;          // the CurrentFile that ShownNameText was decoded from
    QString ShownNameText;               // its display name, as far as it is ever shown; or PlayFailure, or StreamTitle
    enum class NameFrom { Path, Failure, StreamTitle } ShownNameFrom = NameFrom::Path;  // what ShownNameText shows
    int32_t SkinIndex = 1;               // active skin, res/pl<N>.bmp
    int32_t SkinCount = 3;               // highest skin number
    QImage FrameBitmap;                  // 530 x 139, composed every frame tick
    QImage SkinBitmap;                   // the active skin
    QImage MenuBitmap;                   // the about screen's artwork
    QImage SlideBitmap;                  // 530 x 278, two frames stacked for the slide
    int32_t AssocIndex = 0;              // index into Extensions shown on the settings screen
    int32_t MainLeft = 0, MainTop = 0;   // main window position at start
    int32_t MainVisibleSetting = 0;      // saved visibility: 0 hide after start, 1 show, else leave
    int32_t PlaylistVisibleSetting = 0;  // the playlist window's, the same way; read as it is made
    bool StartupApplied = false;         // the first frame tick has applied MainVisibleSetting

    // --- Language ---
    InterfaceTexts Texts;                // the interface texts of the active language
    int32_t LanguageIndex = 1;           // active language, res/lang<N>.txt
    QString LanguageLocale;              // its locale, from res/lang<N>.locale ("de"); empty when none is named
    int32_t LanguageCount = 2;           // highest language number

    // --- Playlist window settings ---
    int32_t PlaylistLeft = 0, PlaylistTop = 0;
    int32_t PlaylistWidth = 0, PlaylistHeight = 0;  // client size
    QByteArray PlaylistState;            // "WSNORMAL", "WSMINIMIZED" or "WSMAXIMIZED" (or what the file said)
    ColorRef PlaylistColor = 0;          // list background
    ColorRef PlaylistTextColor = 0xFFFFFF;  // list text

    // --- Video window ---
    bool AutoShowVideo = true;           // show the video window when a media with a picture opens
    // A track with a picture ended and the next one opens: the video window
    // goes only if that one has none. A window hidden and shown again is
    // placed anew by a Wayland compositor, and takes the keyboard.
    bool VideoHideDue = false;
    // Its place (frame) and client size as saved; read at start, 0,0 640 x 480 when never saved.
    int32_t VideoLeft = 0, VideoTop = 0, VideoWidth = 640, VideoHeight = 480;
    bool FullScreen = false;             // written only by the video window's full-screen switch; kept while hidden
    // The window's outer bounds (frame included) in screen pixels before full screen.
    int32_t SavedLeft = 0, SavedTop = 0, SavedWidth = 0, SavedHeight = 0;
    bool FullScreenHoldsSaver = false;   // full screen came by a double-click or the menu: the screen saver is held off
    std::optional<uint32_t> ScreenSaverHold;  // the desktop's cookie while the hold is taken
    bool CursorShown = true;             // the player has not hidden the mouse cursor over the video
    int32_t IdleTicks = 0;               // frame ticks since the last idle check, 0-50
    int32_t IdleX = 0, IdleY = 0;        // pointer position at the last idle check
    int32_t LastCursorX = 0, LastCursorY = 0;  // pointer position at the last tick while hidden

    // --- Sleep timer ---
    bool SleepActive = false;
    bool SleepHeld = false;              // the machine is held awake: a track plays
    int32_t SleepSeconds = 0;            // 0-10800 seconds left before power-off
    int16_t LastSecond = 0;              // second of the minute at the last countdown step

    // --- Application ---
    QString AppDir;                      // folder of the data files (res/), ends in "/"
    QString ConfigDir;                   // folder of config.ini and playlist.velmot, ends in "/"
    std::unique_ptr<IniFile> Ini;        // the settings file; opened first at the start, freed at shutdown
    // Why the settings file, there at start, could not be read; empty when it
    // could. While set the run uses the default settings and never writes the file.
    QString SettingsUnreadable;
    int32_t LaunchCount = 0;             // number of starts

    std::mt19937 Rng;                    // the one generator, seeded once at start-up
};

// Random(n): 0 .. n-1 from the process's generator; every index can come up.
int32_t Random(PlayerState &state, int32_t n);

// The shared hit test: strictly inside, so the border lines lie outside.
constexpr bool InRect(int left, int top, int right, int bottom, int x, int y)
{
    return left < x && x < right && top < y && y < bottom;
}
