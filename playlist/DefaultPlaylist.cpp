#include "playlist/DefaultPlaylist.h"

#include "platform/Errors.h"
#include "app/Player.h"
#include "playlist/PlaylistFile.h"
#include "playlist/Tracks.h"

#include <QFileInfo>

QString DefaultPlaylistName(const PlayerState &state)
{
    return state.ConfigDir + QStringLiteral("playlist.velmot");
}

void LoadDefaultPlaylist(Player &player)
{
    PlayerState &s = player.State;
    const QString name = DefaultPlaylistName(s);
    // The first run has no default playlist yet: that is an empty playlist.
    QList<QByteArray> items;
    if (QFileInfo::exists(name)) {
        // One that is there but cannot be read must not be replaced by
        // whatever this run's list holds.
        s.DefaultPlaylistUnreadable = true;
        items = ReadPlaylistFile(name);
        s.DefaultPlaylistUnreadable = false;
    }
    ReplaceTracks(player, std::move(items));
    s.CurrentIndex = 0;
    SelectCurrentTrack(player);
    if (!s.Tracks.isEmpty()) TakeCurrentFile(s);
}

void SaveDefaultPlaylist(const PlayerState &state)
{
    if (state.DefaultPlaylistUnreadable)
        throw FileError(QStringLiteral("Cannot replace file \"%1\": it could not be read when velmot started")
                            .arg(DefaultPlaylistName(state)));
    WritePlaylistFile(DefaultPlaylistName(state), state.Tracks);
}
