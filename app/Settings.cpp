/*
 * Carries the settings between config.ini and PlayerState. The readers go through ReadPass, which
 * takes one snapshot of the file per step, and give each key a default. A failed read is
 * remembered in SettingsUnreadable, so the steps after it run on defaults as well. The writers
 * turn fields and window places into text and hand each group of keys to one Write call. state.Ini
 * must be set before the first step.
 */
#include "app/Settings.h"

#include "platform/Errors.h"
#include "app/PlayerState.h"
#include "platform/IniFile.h"
#include "playlist/PathNames.h"

namespace {
const QByteArray Start = "START";
const QByteArray Options = "OPTIONS";

QByteArray Number(int32_t value)
{
    return QByteArray::number(value);
}

// One reading of the file for all the keys a step reads. A file that could
// not be read at the first step reads as empty at every later one.
IniValues ReadPass(PlayerState &state)
{
    // Without this test, a file that became readable between two steps would mix its values with
    // the defaults already taken.
    if (!state.SettingsUnreadable.isEmpty()) return {};
    try {
        return state.Ini->Read();
    } catch (const FileError &e) {
        // The error text doubles as the flag tested above.
        state.SettingsUnreadable = e.text();
        return {};
    }
}
}  // namespace

void ReadMainSettings(PlayerState &state)
{
    const IniValues ini = ReadPass(state);
    // Lowered before it is parsed, so Extensions comes out in lower case; the lowered filter is
    // also what goes back to the file.
    state.ExtensionFilter = AsciiLower(ini.ReadString(Start, "EXT_OPEN_VELMOT", DefaultExtensionFilter));
    state.Extensions = ParseExtensions(state.ExtensionFilter);

    state.MainVisibleSetting = ini.ReadInteger(Start, "MAIN_WINDOW_VISIBLE", 0);
    // A missing key gives 0, so a first run counts as 1. The raised number reaches the file only
    // through WriteRemainingSettings.
    state.LaunchCount = ini.ReadInteger(Start, "START_VELMOT", 0);
    state.VolumeLevel = ini.ReadInteger(Start, "VOLUME", 4);
    // A counter at its largest stays there rather than turn negative.
    if (state.LaunchCount < INT32_MAX) state.LaunchCount += 1;
    state.MainLeft = ini.ReadInteger(Start, "LEFT_MAIN_WINDOW", 100);
    state.MainTop = ini.ReadInteger(Start, "TOP_MAIN_WINDOW", 100);

    state.SkinIndex = ini.ReadInteger(Options, "SKIN_MAIN_WINDOW", 1);
    state.SkinCount = ini.ReadInteger(Options, "SKIN_MAIN_WINDOW_MAX", 3);
    state.LanguageIndex = ini.ReadInteger(Options, "LANGUAGE", 1);
    state.LanguageCount = ini.ReadInteger(Options, "LANGUAGE_MAX", 2);
    // With no saved colours the list is black on white: these defaults replace the field
    // initialisers, which are the other way round.
    state.PlaylistColor = ColorRef(ini.ReadInteger(Options, "PLAYLIST_WINDOW_COLOR", 0xFFFFFF));
    state.PlaylistTextColor = ColorRef(ini.ReadInteger(Options, "PLAYLIST_WINDOW_TEXT_COLOR", 0));
    state.AutoShowVideo = ini.ReadBool(Options, "START_VIDEO_CANVAS", true);
    // Upper case, to match PlayTypeCircle and its siblings; an unknown word is kept and written
    // back.
    state.PlayType = AsciiUpper(ini.ReadString(Options, "PLAY_TYPE", PlayTypeCircle));
    state.ScrollNames = ini.ReadBool(Options, "FILE_NAME_RUN", true);

    state.VideoLeft = ini.ReadInteger(Start, "LEFT_VIDEO_WINDOW", 0);
    state.VideoTop = ini.ReadInteger(Start, "TOP_VIDEO_WINDOW", 0);
    state.VideoWidth = ini.ReadInteger(Start, "WIDTH_VIDEO_WINDOW", 640);
    state.VideoHeight = ini.ReadInteger(Start, "HEIGHT_VIDEO_WINDOW", 480);
    // A size no screen could show, or none at all, is the first run's.
    const auto usable = [](int32_t length) { return length >= MinVideoLength && length <= MaxVideoLength; };
    // One bad side resets both, so the shape stays sensible: 1920 x 20 becomes 640 x 480, not 1920
    // x 480. The limits themselves, 64 and 16384, pass.
    if (!usable(state.VideoWidth) || !usable(state.VideoHeight)) {
        state.VideoWidth = 640;
        state.VideoHeight = 480;
    }
}

void ReadPlaylistWindowSettings(PlayerState &state, QPoint mainWindowPos)
{
    const IniValues ini = ReadPass(state);
    // With the main window at 100,100 and nothing saved, the list opens at 95,290.
    state.PlaylistLeft = ini.ReadInteger(Start, "LEFT_PLAYLIST_WINDOW", mainWindowPos.x() - 5);
    state.PlaylistTop = ini.ReadInteger(Start, "TOP_PLAYLIST_WINDOW", mainWindowPos.y() + 190);
    state.PlaylistWidth = ini.ReadInteger(Start, "WIDTH_PLAYLIST_WINDOW", 530);
    state.PlaylistHeight = ini.ReadInteger(Start, "HEIGHT_PLAYLIST_WINDOW", 320);
    state.PlaylistState = AsciiUpper(ini.ReadString(Start, "PLAYLIST_WINDOW_STATE", "WSNORMAL"));
}

int32_t ReadPlaylistVisible(PlayerState &state)
{
    // Reads the file afresh and only returns the value; storing it is left to the caller.
    return ReadPass(state).ReadInteger(Start, "PLAYLIST_VISIBLE", 0);
}

void WriteVisibility(PlayerState &state, bool playlistShown, bool mainShown)
{
    // 0 and 1 are the hide and show cases that MainVisibleSetting knows.
    state.Ini->Write({
        {Start, "PLAYLIST_VISIBLE", Number(playlistShown ? 1 : 0)},
        {Start, "MAIN_WINDOW_VISIBLE", Number(mainShown ? 1 : 0)},
    });
}

void WritePlaylistSize(PlayerState &state, QSize clientSize)
{
    state.Ini->Write({
        {Start, "WIDTH_PLAYLIST_WINDOW", Number(clientSize.width())},
        {Start, "HEIGHT_PLAYLIST_WINDOW", Number(clientSize.height())},
    });
}

void WriteRemainingSettings(PlayerState &state, const WindowPlaces &places)
{
    // The playlist's size and both visibility keys are absent because the two writers above store
    // them. Colours go out as decimal numbers, 0xFFFFFF as 16777215, which ReadMainSettings casts
    // back to ColorRef.
    state.Ini->Write({
        {Start, "EXT_OPEN_VELMOT", state.ExtensionFilter},
        {Start, "START_VELMOT", Number(state.LaunchCount)},
        {Start, "LEFT_MAIN_WINDOW", Number(places.main.x())},
        {Start, "TOP_MAIN_WINDOW", Number(places.main.y())},
        {Start, "LEFT_PLAYLIST_WINDOW", Number(places.playlist.x())},
        {Start, "TOP_PLAYLIST_WINDOW", Number(places.playlist.y())},
        {Start, "VOLUME", Number(state.VolumeLevel)},
        {Start, "PLAYLIST_WINDOW_STATE", places.playlistState},
        {Start, "LEFT_VIDEO_WINDOW", Number(places.video.x())},
        {Start, "TOP_VIDEO_WINDOW", Number(places.video.y())},
        {Start, "WIDTH_VIDEO_WINDOW", Number(places.video.width())},
        {Start, "HEIGHT_VIDEO_WINDOW", Number(places.video.height())},

        {Options, "SKIN_MAIN_WINDOW", Number(state.SkinIndex)},
        {Options, "SKIN_MAIN_WINDOW_MAX", Number(state.SkinCount)},
        {Options, "LANGUAGE", Number(state.LanguageIndex)},
        {Options, "LANGUAGE_MAX", Number(state.LanguageCount)},
        {Options, "PLAYLIST_WINDOW_COLOR", Number(int32_t(state.PlaylistColor))},
        {Options, "PLAYLIST_WINDOW_TEXT_COLOR", Number(int32_t(state.PlaylistTextColor))},
        {Options, "START_VIDEO_CANVAS", Number(state.AutoShowVideo ? 1 : 0)},
        {Options, "PLAY_TYPE", state.PlayType},
        {Options, "FILE_NAME_RUN", Number(state.ScrollNames ? 1 : 0)},
    });
}
