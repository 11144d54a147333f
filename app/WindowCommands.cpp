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
    player.State.VideoHideDue = false;
    // Also when it is not up: a show still waiting for a dialog is called off.
    player.ShowVideoWindow(false);
}

void HideVideoWindowWhenDue(Player &player)
{
    if (player.State.VideoHideDue && !player.State.OpenPending) HideVideoWindow(player);
}
