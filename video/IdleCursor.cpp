#include "video/IdleCursor.h"

#include "app/PlayerState.h"

void UpdateIdleCursor(PlayerState &)
{
    // The video window cannot go full screen yet.
}
