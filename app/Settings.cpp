#include "app/Settings.h"

#include "app/PlayerState.h"
#include "platform/IniFile.h"
#include "playlist/PathNames.h"

namespace {
const QByteArray Start = "START";
const QByteArray Options = "OPTIONS";
}  // namespace

void ReadMainSettings(PlayerState &state)
{
    IniFile &ini = *state.Ini;
    state.ExtensionFilter = AsciiLower(ini.ReadString(Start, "EXT_OPEN_VELMOT", DefaultExtensionFilter));
    state.Extensions = ParseExtensions(state.ExtensionFilter);

    state.MainVisibleSetting = ini.ReadInteger(Start, "MAIN_WINDOW_VISIBLE", 0);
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
    state.PlaylistColor = ColorRef(ini.ReadInteger(Options, "PLAYLIST_WINDOW_COLOR", 0xFFFFFF));
    state.PlaylistTextColor = ColorRef(ini.ReadInteger(Options, "PLAYLIST_WINDOW_TEXT_COLOR", 0));
    state.AutoShowVideo = ini.ReadBool(Options, "START_VIDEO_CANVAS", true);
    state.PlayType = AsciiUpper(ini.ReadString(Options, "PLAY_TYPE", PlayTypeCircle));
    state.ScrollNames = ini.ReadBool(Options, "FILE_NAME_RUN", true);
}

void ReadPlaylistWindowSettings(PlayerState &state, QPoint mainWindowPos)
{
    IniFile &ini = *state.Ini;
    state.PlaylistLeft = ini.ReadInteger(Start, "LEFT_PLAYLIST_WINDOW", mainWindowPos.x() - 5);
    state.PlaylistTop = ini.ReadInteger(Start, "TOP_PLAYLIST_WINDOW", mainWindowPos.y() + 190);
    state.PlaylistWidth = ini.ReadInteger(Start, "WIDTH_PLAYLIST_WINDOW", 530);
    state.PlaylistHeight = ini.ReadInteger(Start, "HEIGHT_PLAYLIST_WINDOW", 320);
    state.PlaylistState = AsciiUpper(ini.ReadString(Start, "PLAYLIST_WINDOW_STATE", "WSNORMAL"));
}

int32_t ReadPlaylistVisible(PlayerState &state)
{
    return state.Ini->ReadInteger(Start, "PLAYLIST_VISIBLE", 0);
}

void WriteVisibility(PlayerState &state, bool playlistShown, bool mainShown)
{
    state.Ini->WriteInteger(Start, "PLAYLIST_VISIBLE", playlistShown ? 1 : 0);
    state.Ini->WriteInteger(Start, "MAIN_WINDOW_VISIBLE", mainShown ? 1 : 0);
}

void WritePlaylistSize(PlayerState &state, QSize clientSize)
{
    state.Ini->WriteInteger(Start, "WIDTH_PLAYLIST_WINDOW", clientSize.width());
    state.Ini->WriteInteger(Start, "HEIGHT_PLAYLIST_WINDOW", clientSize.height());
}

void WriteRemainingSettings(PlayerState &state, const WindowPlaces &places)
{
    IniFile &ini = *state.Ini;
    ini.WriteString(Start, "EXT_OPEN_VELMOT", state.ExtensionFilter);
    ini.WriteInteger(Start, "START_VELMOT", state.LaunchCount);
    ini.WriteInteger(Start, "LEFT_MAIN_WINDOW", places.main.x());
    ini.WriteInteger(Start, "TOP_MAIN_WINDOW", places.main.y());
    ini.WriteInteger(Start, "LEFT_PLAYLIST_WINDOW", places.playlist.x());
    ini.WriteInteger(Start, "TOP_PLAYLIST_WINDOW", places.playlist.y());
    ini.WriteInteger(Start, "VOLUME", state.VolumeLevel);
    ini.WriteString(Start, "PLAYLIST_WINDOW_STATE", places.playlistState);

    ini.WriteInteger(Options, "SKIN_MAIN_WINDOW", state.SkinIndex);
    ini.WriteInteger(Options, "SKIN_MAIN_WINDOW_MAX", state.SkinCount);
    ini.WriteInteger(Options, "LANGUAGE", state.LanguageIndex);
    ini.WriteInteger(Options, "LANGUAGE_MAX", state.LanguageCount);
    ini.WriteInteger(Options, "PLAYLIST_WINDOW_COLOR", int32_t(state.PlaylistColor));
    ini.WriteInteger(Options, "PLAYLIST_WINDOW_TEXT_COLOR", int32_t(state.PlaylistTextColor));
    ini.WriteBool(Options, "START_VIDEO_CANVAS", state.AutoShowVideo);
    ini.WriteString(Options, "PLAY_TYPE", state.PlayType);
    ini.WriteBool(Options, "FILE_NAME_RUN", state.ScrollNames);
}
