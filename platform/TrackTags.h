#pragma once
// A track's tags, as the media file carries them (ID3, Vorbis comments, ...).
#include <QString>

struct TrackTags {
    QString Title, Artist, Album;
    int TrackNumber = 0;  // 0: none
    bool EmbeddedPicture = false;  // the file carries a picture of its own (a cover)
    friend bool operator==(const TrackTags &, const TrackTags &) = default;
};
