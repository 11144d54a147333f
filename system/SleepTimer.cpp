#include "system/SleepTimer.h"

#include "app/Player.h"

void SleepCountdown(Player &)
{
    // The sleep timer cannot be started yet.
}
