#pragma once
// What each screen draws, in drawing order: one row per piece. The renderer
// walks a table with one loop; reading a table is reading the screen.
#include "app/PlayerState.h"
#include "mainwindow/HitRects.h"
#include "mainwindow/SkinLayout.h"

#include <cstdint>
#include <iterator>

enum class PieceKind : uint8_t {
    Copy,     // a block from the skin or the about image
    Cells,    // `count` cells on the cell pitch, lit up to the level
    Outline,  // a one-pixel rectangle in the text colour
    Text,     // a text, its top-left corner at `at`
};

enum class FromImage : uint8_t { Skin, Menu };

// When a piece shows its second source (`lit`) instead of `normal`.
enum class Look : uint8_t {
    Fixed,             // never
    Hovered,           // the mouse is inside `hover`
    HoveredWithVideo,  // the same, but only while the media shows a picture
    CircleOn,          // PlayType is PlayTypeCircle
    RandomOn,          // PlayType is PlayTypeRandom
    FlagOn,            // the flag `flag` is set (texts: textOn instead of text)
};

// When a piece is drawn at all.
enum class Drawn : uint8_t { Always, WhenHovered, WhenNotPlaying, WhenPlaying };

enum class Words : uint8_t {
    Language,    // Texts[text], or Texts[textOn] under Look::FlagOn
    Name,        // the shown file name
    Time,        // position / duration
    Extension,   // the selected extension, Extensions[AssocIndex]
    AboutName,   // the about screen's first line
    AboutPlace,  // and its second
};

struct Piece {
    PieceKind kind = PieceKind::Copy;
    Spot at{};
    int w = 0, h = 0;
    FromImage image = FromImage::Skin;
    Spot normal{}, lit{};
    HitRect hover{};
    Look look = Look::Fixed;
    Drawn drawn = Drawn::Always;
    bool byArt = false;                          // the source moves right by 68 per ArtIndex
    int count = 0;                               // cells
    int32_t PlayerState::*level = nullptr;       // cells lit: those with number <= level
    Words words = Words::Language;
    Text text = Text::LanguageName, textOn = Text::LanguageName;
    bool PlayerState::*flag = nullptr;           // for Look::FlagOn
    bool black = false;                          // text in black instead of the skin's colour
};

namespace Pieces {
using namespace SkinSource;

constexpr Spot normal(int x) { return {x, NormalRow}; }
constexpr Spot hovered(int x) { return {x, HoveredRow}; }
constexpr Piece button(Spot at, int column, HitRect r)
{
    return {.at = at, .w = ButtonSize, .h = ButtonSize, .normal = normal(column), .lit = hovered(column),
            .hover = r, .look = Look::Hovered};
}
constexpr Piece background(FromImage image, Spot from)
{
    return {.at = {0, 0}, .w = FrameWidth, .h = FrameHeight, .image = image, .normal = from};
}
constexpr Piece only(Drawn when, Piece p)
{
    p.drawn = when;
    return p;
}
constexpr Piece words(Spot at, Words w) { return {.kind = PieceKind::Text, .at = at, .words = w}; }
constexpr Piece texts(Spot at, Text text) { return {.kind = PieceKind::Text, .at = at, .text = text}; }
constexpr Piece switchText(Spot at, bool PlayerState::*flag)
{
    return {.kind = PieceKind::Text, .at = at, .look = Look::FlagOn, .text = Text::Off, .textOn = Text::On,
            .flag = flag};
}
}  // namespace Pieces

// ---- Player screen
inline constexpr Piece PlayerPieces[] = {
    Pieces::background(FromImage::Skin, SkinSource::PlayerBackground),
    {.at = Screen::PlayerPicture, .w = TileSize, .h = TileSize, .normal = {0, SkinSource::PictureRow}, .byArt = true},
    {.at = Screen::VideoIndicator, .w = IndicatorWidth, .h = IndicatorHeight, .normal = SkinSource::Video,
     .lit = SkinSource::VideoHovered, .hover = Hit::VideoIndicator, .look = Look::HoveredWithVideo},
    {.at = Screen::CircleIndicator, .w = IndicatorWidth, .h = IndicatorHeight, .normal = SkinSource::Circle,
     .lit = SkinSource::CircleOn, .look = Look::CircleOn},
    {.at = Screen::RandomIndicator, .w = IndicatorWidth, .h = IndicatorHeight, .normal = SkinSource::Random,
     .lit = SkinSource::RandomOn, .look = Look::RandomOn},
    Pieces::button(Screen::VolumeDown, SkinSource::VolumeDown, Hit::VolumeDown),
    Pieces::button(Screen::VolumeUp, SkinSource::VolumeUp, Hit::VolumeUp),
    // The play button has two faces: play, and while playing the one that stops.
    Pieces::only(Drawn::WhenNotPlaying, Pieces::button({Screen::PlayX, Screen::ButtonRow}, SkinSource::Play,
                                                       Hit::Play)),
    Pieces::only(Drawn::WhenPlaying, Pieces::button({Screen::PlayX, Screen::ButtonRow}, SkinSource::Playing,
                                                    Hit::Play)),
    Pieces::button({Screen::PauseX, Screen::ButtonRow}, SkinSource::Pause, Hit::Pause),
    Pieces::button({Screen::PreviousX, Screen::ButtonRow}, SkinSource::Previous, Hit::Previous),
    Pieces::button({Screen::NextX, Screen::ButtonRow}, SkinSource::Next, Hit::Next),
    Pieces::button({Screen::AddTracksX, Screen::ButtonRow}, SkinSource::AddTracks, Hit::AddTracks),
    Pieces::button({Screen::PlaylistX, Screen::ButtonRow}, SkinSource::Playlist, Hit::Playlist),
    Pieces::button({Screen::MenuX, Screen::ButtonRow}, SkinSource::Menu, Hit::Menu),
    {.kind = PieceKind::Cells, .at = Screen::VolumeBar, .w = CellWidth, .h = CellHeight,
     .normal = SkinSource::VolumeCell, .lit = SkinSource::VolumeCellLit, .count = VolumeCells,
     .level = &PlayerState::VolumeLevel},
    {.kind = PieceKind::Cells, .at = Screen::ProgressBar, .w = CellWidth, .h = CellHeight,
     .normal = SkinSource::ProgressCell, .lit = SkinSource::ProgressCellLit, .count = ProgressCells,
     .level = &PlayerState::Progress},
    Pieces::words(Screen::NameText, Words::Name),
    Pieces::words(Screen::TimeText, Words::Time),
};

// ---- Menu screen
inline constexpr Piece MenuPieces[] = {
    Pieces::background(FromImage::Skin, SkinSource::MenuBackground),
    {.at = Screen::MenuPicture, .w = TileSize, .h = TileSize, .normal = {0, SkinSource::PictureRow}, .byArt = true},
    Pieces::button(Screen::Back, SkinSource::MenuBack, Hit::Back),
    // Corners (23, 32) and (97, 106), the far ones exclusive.
    {.kind = PieceKind::Outline, .at = {23, 32}, .w = 97 - 1 - 23, .h = 106 - 1 - 32, .hover = Hit::PictureLook,
     .drawn = Drawn::WhenHovered},
    {.at = Screen::SleepTile, .w = TileSize, .h = TileSize, .normal = SkinSource::SleepHovered,
     .hover = Hit::SleepLook, .drawn = Drawn::WhenHovered},
    // After the hovered tile, so the state stays readable on it.
    Pieces::switchText(Screen::SleepText, &PlayerState::SleepActive),
    {.at = Screen::SettingsTile, .w = TileSize, .h = TileSize, .normal = SkinSource::SettingsHovered,
     .hover = Hit::SettingsLook, .drawn = Drawn::WhenHovered},
    {.at = Screen::AboutTile, .w = TileSize, .h = TileSize, .normal = SkinSource::AboutHovered,
     .hover = Hit::AboutLook, .drawn = Drawn::WhenHovered},
};

// ---- About screen: the same under every skin, its two lines always black.
inline constexpr Piece AboutPieces[] = {
    Pieces::background(FromImage::Menu, MenuSource::AboutBackground),
    {.at = Screen::Back, .w = ButtonSize, .h = ButtonSize, .image = FromImage::Menu, .normal = MenuSource::Back,
     .lit = MenuSource::BackHovered, .hover = Hit::Back, .look = Look::Hovered},
    {.at = Screen::LeftLink, .w = LinkSize, .h = LinkSize, .image = FromImage::Menu,
     .normal = MenuSource::LeftLink, .lit = MenuSource::LeftLinkHovered, .hover = Hit::LeftLink,
     .look = Look::Hovered},
    {.at = Screen::RightLink, .w = LinkSize, .h = LinkSize, .image = FromImage::Menu,
     .normal = MenuSource::RightLink, .lit = MenuSource::RightLinkHovered, .hover = Hit::RightLink,
     .look = Look::Hovered},
    {.kind = PieceKind::Text, .at = Screen::AboutLine1, .words = Words::AboutName, .black = true},
    {.kind = PieceKind::Text, .at = Screen::AboutLine2, .words = Words::AboutPlace, .black = true},
};

// ---- Settings screen
inline constexpr Piece SettingsPieces[] = {
    Pieces::background(FromImage::Skin, SkinSource::SettingsBackground),
    Pieces::button(Screen::Back, SkinSource::SettingsBack, Hit::Back),
    {.at = Screen::Associate, .w = ButtonSize, .h = ButtonSize, .normal = SkinSource::Associate,
     .lit = SkinSource::AssociateHovered, .hover = Hit::Associate, .look = Look::Hovered},
    Pieces::words(Screen::ExtensionText, Words::Extension),
    Pieces::texts(Screen::ExtensionLabel, Text::ExtensionLabel),
    Pieces::switchText(Screen::VideoText, &PlayerState::AutoShowVideo),
    Pieces::texts(Screen::VideoLabel, Text::VideoSwitchLabel),
    Pieces::texts(Screen::LanguageText, Text::LanguageName),
    Pieces::texts(Screen::LanguageLabel, Text::LanguageLabel),
};
