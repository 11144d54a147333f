/*
 * Turns a mouse press on the main window into commands by way of one table per screen. MouseDown
 * picks the table of the active screen and runs the command of each row whose button, rectangle
 * and condition all fit. The commands either change PlayerState directly, which a later frame then
 * shows, or hand over to the player, the playlist and playback code, or the URL opener. The
 * pointer's place comes from the state, where the window's mouse moves record it, and not from the
 * press itself.
 */
#include "mainwindow/MouseCommands.h"

#include "app/Language.h"
#include "app/Player.h"
#include "app/StepChoice.h"
#include "app/WindowCommands.h"
#include "mainwindow/HitRects.h"
#include "mainwindow/SkinLayout.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "platform/UrlOpener.h"
#include "playlist/TrackImport.h"
#include "playlist/Tracks.h"
#include "system/FileAssociation.h"
#include "system/SleepTimer.h"

#include <QUrl>
#include <span>

namespace {

enum class Press : uint8_t { Left, Right, Any };

// One rule of a screen's table. The condition may be null, but the command is called without a
// test, so each row must name one.
struct MouseRow {
    HitRect rect;
    Press press;
    bool (*condition)(const PlayerState &);  // null: always
    void (*command)(Player &);
};

// ---- Conditions
bool HasPicture(const PlayerState &s) { return s.VideoAttachResult == 0; }
bool HasMedia(const PlayerState &s) { return s.LastResult == 0; }
bool HasCurrentFile(const PlayerState &s) { return !s.CurrentFile.isEmpty(); }
// Asks for a file as well as the playing state, so the Pause row does nothing once CurrentFile has
// been cleared.
bool IsPlaying(const PlayerState &s) { return HasCurrentFile(s) && s.PlayState == PlaybackState::Playing; }
bool HasTracks(const PlayerState &s) { return TrackCount(s) > 0; }

// ---- Commands of the rows
void Slide(Player &p, MainScreen to, const QImage &from, int row) { p.SlideTo(to, from, row); }
// The name scrolls from its start on the screen slid to.
void RestartName(PlayerState &s)
{
    s.ScrollPos = 1;
    s.ScrollTicks = 0;
}
void ShowMenu(Player &p) { Slide(p, MainScreen::Menu, p.State.SkinBitmap, SkinSource::MenuBackground.y); }
void ShowSettings(Player &p)
{
    Slide(p, MainScreen::Settings, p.State.SkinBitmap, SkinSource::SettingsBackground.y);
    RestartName(p.State);
}
void ShowPlayer(Player &p)
{
    Slide(p, MainScreen::Player, p.State.SkinBitmap, SkinSource::PlayerBackground.y);
    RestartName(p.State);
}
// The background comes from MenuBitmap here, while the other three screens slide in from the skin,
// so the row counts within that image.
void ShowAbout(Player &p)
{
    Slide(p, MainScreen::About, p.State.MenuBitmap, MenuSource::AboutBackground.y);
    RestartName(p.State);
}
void ToggleNameScrolling(Player &p)
{
    // Switching either way puts the name back to its start; unlike RestartName, this leaves
    // ScrollTicks running.
    p.State.ScrollNames = !p.State.ScrollNames;
    p.State.ScrollPos = 1;
}
void PlayInCircle(Player &p) { p.State.PlayType = PlayTypeCircle; }
void PlayAtRandom(Player &p) { p.State.PlayType = PlayTypeRandom; }
// A cell of a bar from the pointer: the gap after a cell belongs to it.
int32_t CellAtPointer(const PlayerState &s, Spot bar) { return (s.MouseX - bar.x) / CellPitch + 1; }
// Cells count from 1: a press on the bar's first pixel gives 0 / CellPitch + 1 = 1, and one
// CellPitch further right gives 2. A press on the bar therefore cannot set the volume to 0.
void SetVolumeFromBar(Player &p) { p.State.VolumeLevel = CellAtPointer(p.State, Screen::VolumeBar); }
void SeekToPointer(Player &p) { SeekToCell(p, CellAtPointer(p.State, Screen::ProgressBar)); }
void ToggleAutoShowVideo(Player &p) { p.State.AutoShowVideo = !p.State.AutoShowVideo; }

// ---- The screens' tables, tested from top to bottom

const MouseRow PlayerRows[] = {
    {Hit::Menu, Press::Left, nullptr, ShowMenu},
    {Hit::FileName, Press::Left, nullptr, ToggleNameScrolling},
    {Hit::VideoIndicator, Press::Left, HasPicture, ToggleVideoWindow},
    {Hit::CircleIndicator, Press::Left, nullptr, PlayInCircle},
    {Hit::RandomIndicator, Press::Left, nullptr, PlayAtRandom},
    {Hit::Playlist, Press::Left, nullptr, TogglePlaylistWindow},
    {Hit::VolumeBar, Press::Left, nullptr, SetVolumeFromBar},
    {Hit::VolumeDown, Press::Left, nullptr, LowerVolume},
    {Hit::VolumeUp, Press::Left, nullptr, RaiseVolume},
    {Hit::ProgressBar, Press::Left, HasMedia, SeekToPointer},
    {Hit::AddTracks, Press::Left, nullptr, AddTracksDialog},
    {Hit::Play, Press::Left, HasCurrentFile, PlayOrStop},
    {Hit::Pause, Press::Left, IsPlaying, PausePlayback},
    {Hit::Previous, Press::Left, HasTracks, StepBack},
    {Hit::Next, Press::Left, HasTracks, StepForward},
};

// Sleep and Picture each have two rows with the same rectangle, told apart by the button alone; a
// middle click matches neither.
const MouseRow MenuRows[] = {
    {Hit::Settings, Press::Left, nullptr, ShowSettings},
    {Hit::Back, Press::Left, nullptr, ShowPlayer},
    {Hit::About, Press::Left, nullptr, ShowAbout},
    {Hit::Sleep, Press::Left, nullptr, ExtendSleepTimer},
    {Hit::Sleep, Press::Right, nullptr, CancelSleepTimer},
    {Hit::Picture, Press::Left, nullptr, PreviousSkin},
    {Hit::Picture, Press::Right, nullptr, NextSkin},
};

const MouseRow AboutRows[] = {
    {Hit::RightLink, Press::Left, nullptr, OpenUserGuide},
    {Hit::LeftLink, Press::Left, nullptr, OpenSettingsFolder},
    {Hit::Back, Press::Left, nullptr, ShowMenu},
};

// The video switch takes any button, the middle one too; the two selectors step back on the left
// button and forward on the right.
const MouseRow SettingsRows[] = {
    {Hit::Back, Press::Left, nullptr, ShowMenu},
    {Hit::VideoSwitch, Press::Any, nullptr, ToggleAutoShowVideo},
    {Hit::ExtensionSelector, Press::Left, nullptr, SelectPreviousExtension},
    {Hit::ExtensionSelector, Press::Right, nullptr, SelectNextExtension},
    {Hit::Associate, Press::Left, nullptr, AssociateExtension},
    {Hit::LanguageSelector, Press::Left, nullptr, SelectPreviousLanguage},
    {Hit::LanguageSelector, Press::Right, nullptr, SelectNextLanguage},
};

// The spans point at tables that live as long as the program, so MouseDown can go on walking one
// after a command has changed the screen. An empty span makes the press do nothing.
std::span<const MouseRow> RowsOf(MainScreen screen)
{
    switch (screen) {
    case MainScreen::Player: return PlayerRows;
    case MainScreen::Menu: return MenuRows;
    case MainScreen::About: return AboutRows;
    case MainScreen::Settings: return SettingsRows;
    default: return {};  // a slide, or a screen that does not exist
    }
}

bool Answers(Press press, Qt::MouseButton button)
{
    switch (press) {
    case Press::Left: return button == Qt::LeftButton;
    case Press::Right: return button == Qt::RightButton;
    case Press::Any: return true;
    }
    return false;
}

// Steps the skin and shows it; a skin that cannot be read leaves the one shown.
void StepSkin(Player &player, int step)
{
    // Both directions share this path: the step is -1 or +1, and showing the skin is passed to
    // StepChoice as a callback.
    PlayerState &s = player.State;
    StepChoice(s.SkinIndex, s.SkinCount, step, [&] { player.ShowSkin(); });
}

}  // namespace

void MouseDown(Player &player, Qt::MouseButton button)
{
    // A reference to the live state, not a copy: a row's condition sees what the commands of
    // earlier rows in the same press have changed.
    const PlayerState &s = player.State;
    // One screen and one place for the whole press, whatever a command changes.
    const std::span<const MouseRow> rows = RowsOf(s.ActiveScreen);
    // After the pointer has left the window both are -1, which lies outside the rectangles, so a
    // press without a new move finds no row.
    const int x = s.MouseX, y = s.MouseY;
    // The walk does not stop at the first match. Where two rows fit the same press, both commands
    // run in table order, so a new row that overlaps an old one adds to it instead of replacing
    // it.
    for (const MouseRow &row : rows) {
        if (!Answers(row.press, button) || !row.rect.Contains(x, y)) continue;
        if (row.condition && !row.condition(s)) continue;
        row.command(player);
    }
}

void OpenUserGuide(Player &player)
{
    // The path is joined without a separator, so AppDir has to end in one; the same goes for
    // ConfigDir in OpenSettingsFolder.
    player.Urls.Open(QUrl::fromLocalFile(player.State.AppDir + QStringLiteral("res/guide.html")));
}

void OpenSettingsFolder(Player &player)
{
    // The folder, with the settings file picked out in it.
    player.Urls.ShowInFileManager(QUrl::fromLocalFile(player.State.ConfigDir + QStringLiteral("config.ini")));
}

void PreviousSkin(Player &player)
{
    StepSkin(player, -1);
}

void NextSkin(Player &player)
{
    StepSkin(player, +1);
}
