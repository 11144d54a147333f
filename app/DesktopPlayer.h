#pragma once
// The composition root: the player with its three windows. The one place
// that knows them all; it fills in the calls of PlayerWindows, through
// which the player's core reaches them.
#include "app/Player.h"

#include <memory>

class MainWindow;
class PlaylistWindow;
class VideoWindow;

class DesktopPlayer final : public Player {
public:
    DesktopPlayer(const Locations &where, const Services &services);
    ~DesktopPlayer() override;

    // The windows; empty before the start and after the shutdown.
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<PlaylistWindow> playlistWindow;
    std::unique_ptr<VideoWindow> videoWindow;
};
