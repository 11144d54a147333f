#pragma once
// The next track joins the playing one without a gap: while a track plays,
// the engine already holds the one that follows it by the play type, chosen
// as the end of the track would choose it, and moves on to it by itself.
class Player;

// Keeps the engine's queued track right: queued once the playing track's
// length is known, chosen again when the list, the play type or the playing
// track changed since; nothing for a stream, a picture, or a play type that
// does not go on. On each media tick.
void QueueNextTrack(Player &player);
// The engine has moved on to the queued track: the state moves as the end
// of the track and the start of the next would have moved it (index, name,
// selection, picture, time). A queued track that failed is passed over as a
// failed open is. On each media tick, before the position is read.
void TakeQueuedTrack(Player &player);
