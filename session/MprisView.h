#pragma once
// What the desktop's media-player interface (MPRIS) shows of the player,
// read from the state. One record, so that a tick tells what changed by
// comparing two.
#include "app/PlayerState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct MprisView {
    PlaybackState Status = PlaybackState::Stopped;
    // The guards of the main window's buttons.
    bool CanPlay = false;        // the play button: a current file
    bool CanPause = false;       // something playing or paused
    bool CanGoNext = false;      // previous and next: a track in the list
    bool CanGoPrevious = false;
    bool CanSeek = false;        // media of a known length
    int32_t VolumeLevel = 0;     // 0-7
    bool Shuffle = false;        // play type random
    bool Loops = false;          // the play type goes on past the last track
    QByteArray File;             // the current track's path or address; empty for none
    QString Title;               // what a playing stream says it plays; empty for none
    TrackTags Tags;              // what the media's tags say of it
    int32_t Index = 0;           // its place in the list
    double Duration = 0;         // seconds, 0 unknown

    friend bool operator==(const MprisView &, const MprisView &) = default;
};

MprisView ViewOf(const PlayerState &state);

// "Playing", "Paused" or "Stopped".
QString StatusName(PlaybackState state);
// The eight volume levels spread over 0.0-1.0; a value between goes to the
// nearest level.
double VolumeOfLevel(int32_t level);
int32_t LevelOfVolume(double volume);
// A path as a file: URL, each byte that needs it percent-encoded (a Linux
// file name need not be UTF-8); a stream address as it is.
QString UrlOfTrack(const QByteArray &track);
// The track a URI names: the path of a file: URI as bytes, an http: or mms:
// address as it is. Empty for any other scheme.
QByteArray TrackOfUri(const QString &uri);
// The media types of the supported extensions, as shared-mime-info names them.
QStringList MimeTypesOf(const QList<QByteArray> &extensions);
