#include "system/SleepTimer.h"

#include "app/PlayerState.h"

void SleepCountdown(PlayerState &)
{
    // The sleep timer cannot be started yet.
}
