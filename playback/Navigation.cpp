#include "playback/Navigation.h"

#include "app/PlayerState.h"

void SkipFailed(PlayerState &)
{
    // Nothing can fail to open before there is playback.
}
