#include "mainwindow/KeyCommands.h"

#include "app/Player.h"
#include "app/WindowCommands.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/PlaylistCommands.h"
#include "playlist/TrackImport.h"
#include "playlist/Tracks.h"

#include <QtGlobal>

namespace {

enum class Shift : uint8_t { Any, Held, NotHeld };

struct KeyRow {
    int key;                                 // a Qt::Key
    Shift shift;
    bool (*condition)(const PlayerState &);  // null: always
    void (*command)(Player &);
};

bool HasTracks(const PlayerState &s) { return TrackCount(s) > 0; }
bool HasCurrentFile(const PlayerState &s) { return !s.CurrentFile.isEmpty(); }

void Previous(Player &p) { StepBack(p); }
void Next(Player &p) { StepForward(p); }

// The first row that matches the key acts; a key matches one row at most,
// but for Shift. Ctrl acts on its own key-down: held, it shows and hides the
// playlist window over and over.
const KeyRow KeyRows[] = {
    {Qt::Key_Left, Shift::Any, HasTracks, Previous},
    {Qt::Key_Up, Shift::Any, HasTracks, Previous},
    {Qt::Key_Right, Shift::Any, HasTracks, Next},
    {Qt::Key_Down, Shift::Any, HasTracks, Next},
    {Qt::Key_Control, Shift::Any, nullptr, TogglePlaylistWindow},
    {Qt::Key_F5, Shift::Any, nullptr, SortPlaylist},
    {Qt::Key_F6, Shift::Any, HasTracks, MixPlaylist},
    {Qt::Key_F2, Shift::Held, nullptr, SavePlaylistDialog},
    {Qt::Key_Insert, Shift::Held, nullptr, LoadPlaylistDialog},
    {Qt::Key_Insert, Shift::NotHeld, nullptr, AddTracksDialog},
    // Shift+Delete clears without deleting too.
    {Qt::Key_Delete, Shift::Held, nullptr, ClearPlaylist},
    {Qt::Key_Delete, Shift::NotHeld, nullptr, DeleteSelectedTrack},
    {Qt::Key_Return, Shift::Any, HasCurrentFile, PlayOrStop},
    {Qt::Key_Enter, Shift::Any, HasCurrentFile, PlayOrStop},
};

bool Answers(Shift shift, bool held)
{
    switch (shift) {
    case Shift::Any: return true;
    case Shift::Held: return held;
    case Shift::NotHeld: return !held;
    }
    return false;
}

}  // namespace

void KeyDown(Player &player, int key, Qt::KeyboardModifiers modifiers)
{
    // The volume keys are those of every window.
    if (VolumeKey(player, key)) return;
    const bool shift = modifiers & Qt::ShiftModifier;
    for (const KeyRow &row : KeyRows) {
        if (row.key != key || !Answers(row.shift, shift)) continue;
        if (!row.condition || row.condition(player.State)) row.command(player);
        return;
    }
}
