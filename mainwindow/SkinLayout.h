#pragma once
// Where things are: in a skin file (res/pl<N>.bmp), in res/menu.bmp and on the
// 530 x 139 window. The renderer reads the files by these numbers and the
// skin generator draws the files to them, so both always agree.

struct Spot {
    int x, y;
};

// Sizes of the pieces.
inline constexpr int FrameWidth = 530, FrameHeight = 139;
inline constexpr int SkinWidth = 530, SkinHeight = 578;   // the smallest complete skin
inline constexpr int MenuWidth = 530, MenuHeight = 197;   // the smallest complete res/menu.bmp
inline constexpr int ButtonSize = 36;                     // round buttons
inline constexpr int TileSize = 68;                       // pictures and the menu's big buttons
inline constexpr int LinkSize = 58;                       // the about screen's link buttons
inline constexpr int CellWidth = 5, CellHeight = 8, CellPitch = 7;
inline constexpr int IndicatorWidth = 13, IndicatorHeight = 9;
inline constexpr int VolumeCells = 7, ProgressCells = 50;

// The skin file.
namespace SkinSource {
inline constexpr Spot PlayerBackground{0, 0}, MenuBackground{0, 300}, SettingsBackground{0, 439};
inline constexpr int NormalRow = 160, HoveredRow = 196;  // 36 x 36 buttons: normal above hovered
inline constexpr int Play = 0, Pause = 36, Previous = 72, Next = 108, AddTracks = 144,
                     Playlist = 180, Menu = 216, VolumeDown = 252, VolumeUp = 288,
                     SettingsBack = 398, Playing = 434, MenuBack = 470;  // x of each column
inline constexpr Spot Associate{324, 196}, AssociateHovered{360, 196};
inline constexpr Spot VolumeCell{324, 160}, VolumeCellLit{324, 168};
inline constexpr Spot ProgressCell{329, 160}, ProgressCellLit{329, 168};
inline constexpr Spot Circle{334, 160}, CircleOn{334, 169};
inline constexpr Spot Random{347, 160}, RandomOn{347, 169};
inline constexpr Spot Video{360, 160}, VideoHovered{360, 169};
inline constexpr int PictureRow = 232;                 // picture k at x = 68 k
inline constexpr Spot SleepHovered{272, 232}, SettingsHovered{340, 232}, AboutHovered{408, 232};
inline constexpr Spot TextColor{529, 299};
}  // namespace SkinSource

// res/menu.bmp.
namespace MenuSource {
inline constexpr Spot AboutBackground{0, 0};
inline constexpr Spot Back{0, 139}, BackHovered{36, 139};
inline constexpr Spot LeftLink{72, 139}, LeftLinkHovered{188, 139};
inline constexpr Spot RightLink{130, 139}, RightLinkHovered{246, 139};
}  // namespace MenuSource

// The window.
namespace Screen {
// Player screen.
inline constexpr Spot PlayerPicture{40, 64};
inline constexpr Spot VolumeDown{10, 13}, VolumeUp{103, 13};
inline constexpr Spot VideoIndicator{467, 52}, CircleIndicator{482, 52}, RandomIndicator{497, 52};
inline constexpr int ButtonRow = 99;  // y of the transport buttons
inline constexpr int PlayX = 171, PauseX = 220, PreviousX = 269, NextX = 318, AddTracksX = 367,
                     PlaylistX = 416, MenuX = 465;
inline constexpr Spot VolumeBar{51, 27}, ProgressBar{162, 70};
inline constexpr Spot NameText{162, 20}, TimeText{162, 50};
// Menu screen.
inline constexpr Spot MenuPicture{26, 35};
inline constexpr Spot SleepTile{131, 35}, SettingsTile{236, 35}, AboutTile{341, 35};
inline constexpr Spot SleepText{134, 37};
inline constexpr Spot Back{465, 51};  // back button of the menu, about and settings screens
// About screen.
inline constexpr Spot LeftLink{242, 74}, RightLink{321, 74};
inline constexpr Spot AboutLine1{242, 7}, AboutLine2{242, 30};
// Settings screen: three selector boxes, each 116 x 35, with its label to the right.
inline constexpr Spot ExtensionBox{16, 5}, VideoBox{16, 44}, LanguageBox{16, 83};
inline constexpr int SelectorWidth = 116, SelectorHeight = 35;
inline constexpr Spot Associate{336, 5};
inline constexpr Spot ExtensionText{23, 15}, ExtensionLabel{140, 15};
inline constexpr Spot VideoText{23, 54}, VideoLabel{140, 54};
inline constexpr Spot LanguageText{23, 93}, LanguageLabel{140, 93};
}  // namespace Screen
