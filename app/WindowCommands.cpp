#include "app/WindowCommands.h"

#include "app/Player.h"

void ToggleMainWindow(Player &player)
{
    player.ShowMainWindow(!player.MainWindowShown());
}

void TogglePlaylistWindow(Player &player)
{
    player.ShowPlaylistWindow(!player.PlaylistWindowShown());
}

void ToggleVideoWindow(Player &player)
{
    player.ShowVideoWindow(!player.VideoWindowShown());
}

void HideVideoWindow(Player &player)
{
    if (player.VideoWindowShown()) player.ShowVideoWindow(false);
}
