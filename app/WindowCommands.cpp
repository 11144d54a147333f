#include "app/WindowCommands.h"

#include "app/Player.h"

void ToggleMainWindow(Player &player)
{
    player.ShowMainWindow(!player.MainWindowShown());
}
