#include "video/IdleCursor.h"

#include "app/Player.h"

void UpdateIdleCursor(Player &)
{
    // The video window cannot go full screen yet.
}
