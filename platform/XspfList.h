#pragma once
// XSPF playlists ("XML shareable playlist format"), which mpv does not read
// itself: the tracks' locations, for the engine to load in their place.
#include <QByteArray>
#include <QList>
#include <QUrl>

// The <location> of each <track>, in order, as addresses or paths mpv can
// load. Relative locations are resolved against `listAddress` (a URL, or a
// file: URL for a file). A list fetched from the network names only network
// addresses: a local file or any other scheme it names is left out, as mpv
// leaves it out of the M3U and PLS lists it reads. Empty when `content` is
// not an XSPF playlist.
QList<QByteArray> XspfLocations(const QByteArray &content, const QUrl &listAddress);

// Whether `content` begins like an XSPF playlist (after an XML declaration).
bool LooksLikeXspf(const QByteArray &content);
