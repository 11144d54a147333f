#pragma once
// The one record through which the three windows, the two timers and every
// command cooperate. Handlers read and write the fields directly; nothing
// keeps a second copy of a field.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <random>

class IniFile;
class MediaEngine;

// Colours are stored as 0x00BBGGRR, the form the settings file has always used.
using ColorRef = uint32_t;

inline constexpr int TextCount = 35;
inline constexpr const char *DefaultExtensionFilter =
    "*.velmot;*.mkv;*.mp3;*.wma;*.wav;*.vob;*.avi;*.mpg;*.mp4;*.mov;*.mpeg;*.flv;*.wmv;*.qt;";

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
    MediaEngine *VideoWindow = nullptr;    // the picture in the video window
    MediaEngine *BasicAudio = nullptr;     // volume
    MediaEngine *MediaPosition = nullptr;  // duration, position, seeking
    int32_t LastResult = 0;              // result of the last open step; 0 = usable media, 1 = nothing opened yet
    bool OpenFailed = false;             // the last render failed; the frame tick skips to the next track
    int32_t VideoAttachResult = 1;       // 0 = the current media shows a picture in the video window
    uint8_t PlayState = 0;               // 0 stopped, 1 playing, 2 paused
    double Duration = 0;                 // seconds, length of the current media (0 unknown)
    double Position = 0;                 // seconds, playback position
    double DurationDays = 0;             // Duration / 86400, for display
    double PositionDays = 0;             // Position / 86400, for display
    int32_t Progress = 0;                // lit progress cells, 0-50
    uint8_t ArtIndex = 0;                // which of the skin's four pictures is shown, 0-3

    // --- Playlist cursor and play order ---
    int32_t CurrentIndex = 0;            // selection of both track lists; may lie outside them
    QByteArray CurrentFile;              // path or stream address the play commands act on (bytes)
    int32_t PlayingIndex = 0;            // index of the track last started; previous/next count from it
    QByteArray PlayType;                 // "CIRCLE" (in order, wrapping) or "RANDOM"
    bool PendingStart = false;           // the command line added tracks: the media tick starts playing once
    QByteArray ExtensionFilter = DefaultExtensionFilter;  // supported types as a dialog filter, lower case
    QList<QByteArray> Extensions;        // the supported extensions, each with its dot

    // --- Volume ---
    int32_t VolumeLevel = 0;             // 0-7; the media tick turns it into the audio volume

    // --- Main window ---
    uint8_t ActiveScreen = 0;            // 0 slide, 1 player, 2 menu, 3 about, 4 settings
    uint8_t TransitionTarget = 1;        // screen shown when the slide ends
    int32_t TransitionOffset = 0;        // slide offset in pixels, counts down from 139
    int32_t MouseX = 0, MouseY = 0;      // last pointer position over the main window's client area
    bool ScrollNames = true;             // long names scroll (true) or are cut with "..."
    int32_t ScrollPos = 1;               // 1-based first character of the shown part of a scrolled name
    int32_t ScrollTicks = 0;             // frame ticks since the name last scrolled
    int32_t SkinIndex = 1;               // active skin, res/pl<N>.bmp
    int32_t SkinCount = 3;               // highest skin number
    QImage FrameBitmap;                  // 530 x 139, composed every frame tick
    QImage SkinBitmap;                   // the active skin
    QImage MenuBitmap;                   // the about screen's artwork
    QImage SlideBitmap;                  // 530 x 278, two frames stacked for the slide
    int32_t AssocIndex = 0;              // index into Extensions shown on the settings screen
    int32_t MainLeft = 0, MainTop = 0;   // main window position at start
    int32_t MainVisibleSetting = 0;      // saved visibility: 0 hide after start, 1 show, else leave
    bool StartupApplied = false;         // the first frame tick has applied MainVisibleSetting

    // --- Language ---
    std::array<QString, TextCount> Texts;  // the interface texts of the active language
    int32_t LanguageIndex = 1;           // active language, res/lang<N>.txt
    int32_t LanguageCount = 2;           // highest language number

    // --- Playlist window settings ---
    int32_t PlaylistLeft = 0, PlaylistTop = 0;
    int32_t PlaylistWidth = 0, PlaylistHeight = 0;  // client size
    QByteArray PlaylistState;            // "WSNORMAL", "WSMINIMIZED" or "WSMAXIMIZED" (or what the file said)
    ColorRef PlaylistColor = 0;          // list background
    ColorRef PlaylistTextColor = 0xFFFFFF;  // list text

    // --- Video window ---
    bool AutoShowVideo = true;           // show the video window when a media with a picture opens
    bool FullScreen = false;
    int32_t SavedLeft = 0, SavedTop = 0, SavedWidth = 0, SavedHeight = 0;  // bounds before full screen
    bool CursorShown = true;             // the player has not hidden the mouse cursor
    int32_t IdleTicks = 0;
    int32_t IdleX = 0, IdleY = 0;        // cursor position at the last idle check
    int32_t LastCursorX = 0, LastCursorY = 0;  // cursor position at the last tick while hidden

    // --- Sleep timer ---
    bool SleepActive = false;
    int32_t SleepSeconds = 0;            // 0-10800 seconds left before power-off
    int16_t LastSecond = 0;              // second of the minute at the last countdown step

    // --- Application ---
    QString AppDir;                      // folder of the data files (res/), ends in "/"
    QString ConfigDir;                   // folder of config.ini and playlist.velmot, ends in "/"
    std::unique_ptr<IniFile> Ini;        // the settings file; made at start, freed by the main window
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
