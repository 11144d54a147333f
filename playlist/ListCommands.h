#pragma once
// What a double click and Enter on the playlist window's list play.
class Player;

// A double click: plays the selected track from its start; on the track that
// plays, stops it, but a playing stream plays on.
void PlayClickedTrack(Player &player);
// Enter: plays the selected track from its start; on the track that plays
// (a stream too), stops it. Nothing selected, nothing happens.
void PlaySelectedTrack(Player &player);
