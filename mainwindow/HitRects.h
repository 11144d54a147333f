#pragma once
// The rectangles of the main window that answer to the mouse, each named
// once, for the hover looks and the clicks alike.
#include "app/PlayerState.h"

struct HitRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // the empty default never holds
    // Strictly inside, so the border lines belong to no rectangle.
    constexpr bool Contains(int x, int y) const { return InRect(left, top, right, bottom, x, y); }
};

namespace Hit {
// Player screen.
inline constexpr HitRect VolumeDown{10, 13, 45, 48}, VolumeUp{103, 13, 138, 48};
inline constexpr HitRect VolumeBar{51, 27, 97, 34}, ProgressBar{162, 70, 509, 77};
inline constexpr HitRect FileName{163, 22, 513, 32};
inline constexpr HitRect VideoIndicator{467, 52, 479, 60}, CircleIndicator{482, 52, 494, 60},
    RandomIndicator{497, 52, 509, 60};
inline constexpr HitRect Play{171, 99, 206, 134}, Pause{220, 99, 255, 134}, Previous{269, 99, 304, 134},
    Next{318, 99, 353, 134}, AddTracks{367, 99, 402, 134}, Playlist{416, 99, 451, 134}, Menu{465, 99, 500, 134};
// The back button of the menu, about and settings screens.
inline constexpr HitRect Back{465, 51, 500, 86};
// Menu screen: the buttons answer inside their tiles; their looks, a pixel beyond.
inline constexpr HitRect Picture{26, 35, 93, 102}, Sleep{131, 35, 198, 102}, Settings{236, 35, 303, 102},
    About{341, 35, 408, 102};
inline constexpr HitRect PictureLook{25, 34, 94, 103}, SleepLook{130, 34, 199, 103},
    SettingsLook{235, 34, 304, 103}, AboutLook{340, 34, 409, 103};
// About screen.
inline constexpr HitRect LeftLink{242, 74, 299, 131}, RightLink{321, 74, 379, 131};
// Settings screen.
inline constexpr HitRect ExtensionSelector{16, 5, 132, 40}, VideoSwitch{16, 44, 132, 79},
    LanguageSelector{16, 83, 132, 118}, Associate{336, 5, 371, 40};
}  // namespace Hit
