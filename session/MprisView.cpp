#include "session/MprisView.h"

#include "platform/MediaEngine.h"
#include "playback/PlaybackControl.h"
#include "playlist/Tracks.h"

#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>
#include <cmath>

MprisView ViewOf(const PlayerState &s)
{
    MprisView v;
    // A track that opens shows the playing look in the main window, and is
    // playing to the desktop too: its play button would begin the open again.
    v.Status = s.OpenPending ? PlaybackState::Playing : s.PlayState;
    const bool hasFile = !s.CurrentFile.isEmpty();
    v.CanPlay = hasFile;
    v.CanPause = hasFile && s.PlayState != PlaybackState::Stopped;
    v.CanGoNext = v.CanGoPrevious = TrackCount(s) > 0;
    const bool media = s.LastResult == 0 && s.MediaPosition;
    // From the engine: the media tick learns a new track's length only at its next run.
    v.Duration = media ? s.MediaPosition->Duration() : 0;
    v.CanSeek = v.Duration > 0;
    v.VolumeLevel = s.VolumeLevel;
    v.Shuffle = s.PlayType == PlayTypeRandom;
    v.Loops = s.PlayType == PlayTypeRandom || s.PlayType == PlayTypeCircle;
    v.File = s.CurrentFile;
    if (s.PlayState != PlaybackState::Stopped) v.Title = s.StreamTitle;
    v.Tags = s.Tags;
    v.Index = s.CurrentIndex;
    return v;
}

QString StatusName(PlaybackState state)
{
    switch (state) {
    case PlaybackState::Playing: return QStringLiteral("Playing");
    case PlaybackState::Paused: return QStringLiteral("Paused");
    case PlaybackState::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

double VolumeOfLevel(int32_t level)
{
    return std::clamp(level, 0, 7) / 7.0;
}

int32_t LevelOfVolume(double volume)
{
    if (!std::isfinite(volume)) return volume > 0 ? 7 : 0;
    return int32_t(std::lround(std::clamp(volume, 0.0, 1.0) * 7));
}

QString UrlOfTrack(const QByteArray &track)
{
    if (IsStreamUrl(track)) return QString::fromUtf8(track);
    return QStringLiteral("file://") + QString::fromLatin1(track.toPercentEncoding("/"));
}

QByteArray TrackOfUri(const QString &uri)
{
    const QUrl url(uri);
    if (!url.isValid()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mms"))
        return uri.toUtf8();
    if (scheme != QLatin1String("file") || !url.host().isEmpty()) return {};
    // The path's bytes as they were encoded, not as UTF-8 would decode them.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QStringList MimeTypesOf(const QList<QByteArray> &extensions)
{
    // What a name's extension also stands for elsewhere (.ts is a Qt
    // translation too) is no type of the player's: sound, pictures and lists,
    // velmot's own among them once the package has told the system of it.
    const auto playable = [](const QString &name) {
        return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/")) ||
               name == QLatin1String("application/x-mpegurl") || name == QLatin1String("application/vnd.apple.mpegurl") ||
               name == QLatin1String("application/xspf+xml") || name == QLatin1String("application/x-velmot-playlist");
    };
    const QMimeDatabase types;
    QStringList names;
    for (const QByteArray &ext : extensions) {
        for (const QMimeType &type : types.mimeTypesForFileName(QStringLiteral("x") + QString::fromLatin1(ext)))
            if (playable(type.name()) && !names.contains(type.name())) names.append(type.name());
    }
    return names;
}
