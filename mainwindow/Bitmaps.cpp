#include "mainwindow/Bitmaps.h"

#include "app/PlayerState.h"

void CreateBitmaps(PlayerState &)
{
    // The skins are drawn by the skin generator, which the build does not have yet.
}
