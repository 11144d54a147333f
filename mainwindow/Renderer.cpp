// The four screens: each frame is the screen's table drawn from top to bottom.
#include "mainwindow/MainWindow.h"

#include "app/PlayerState.h"
#include "mainwindow/Bitmaps.h"
#include "mainwindow/FrameTexts.h"
#include "mainwindow/HitRects.h"
#include "mainwindow/ScreenTables.h"
#include "playlist/PathNames.h"

#include <QTextLayout>

namespace {

const QString AboutName = QStringLiteral("velmot " VELMOT_VERSION);
const QString AboutPlace = QStringLiteral("Made in Berlin, 2026");
// Where the scrolled name may draw: the line from its start to the box's edge.
const QRect NameArea(Screen::NameText.x, Screen::NameText.y, Hit::FileName.right - Screen::NameText.x, 14);

bool looksLit(const Piece &p, const PlayerState &s, bool hovered)
{
    switch (p.look) {
    case Look::Fixed: return false;
    case Look::Hovered: return hovered;
    case Look::HoveredWithVideo: return hovered && s.VideoAttachResult == 0;
    case Look::CircleOn: return s.PlayType == PlayTypeCircle;
    case Look::RandomOn: return s.PlayType == PlayTypeRandom;
    case Look::FlagOn: return s.*p.flag;
    }
    return false;
}

bool isDrawn(const Piece &p, const PlayerState &s, bool hovered)
{
    switch (p.drawn) {
    case Drawn::Always: return true;
    case Drawn::WhenHovered: return hovered;
    case Drawn::WhenNotPlaying: return s.PlayState != PlaybackState::Playing;
    case Drawn::WhenPlaying: return s.PlayState == PlaybackState::Playing;
    }
    return false;
}

}  // namespace

void MainWindow::RenderFrame()
{
    switch (State.ActiveScreen) {
    case MainScreen::Slide: DrawSlideFrame(); break;
    case MainScreen::Player: DrawPlayerScreen(); break;
    case MainScreen::Menu: DrawMenuScreen(); break;
    case MainScreen::About: DrawAboutScreen(); break;
    case MainScreen::Settings: DrawSettingsScreen(); break;
    default: break;  // nothing to show
    }
}

void MainWindow::DrawPlayerScreen()
{
    DrawPieces(PlayerPieces);
    PresentFrame();
}

void MainWindow::DrawMenuScreen()
{
    DrawPieces(MenuPieces);
    PresentFrame();
}

void MainWindow::DrawAboutScreen()
{
    DrawPieces(AboutPieces);
    PresentFrame();
}

void MainWindow::DrawSettingsScreen()
{
    DrawPieces(SettingsPieces);
    PresentFrame();
}

void MainWindow::DrawPieces(std::span<const Piece> pieces)
{
    for (const Piece &p : pieces) {
        const bool hovered = p.hover.Contains(State.MouseX, State.MouseY);
        if (!isDrawn(p, State, hovered)) continue;
        const QImage &image = p.image == FromImage::Skin ? State.SkinBitmap : State.MenuBitmap;
        switch (p.kind) {
        case PieceKind::Copy: {
            Spot from = looksLit(p, State, hovered) ? p.lit : p.normal;
            if (p.byArt) from.x += TileSize * State.ArtIndex;
            BlockCopy(Canvas, p.at, image, from, p.w, p.h);
            break;
        }
        case PieceKind::Cells:
            for (int i = 0; i < p.count; ++i)
                BlockCopy(Canvas, Spot{p.at.x + CellPitch * i, p.at.y}, image,
                          i + 1 <= State.*p.level ? p.lit : p.normal, p.w, p.h);
            break;
        case PieceKind::Outline:
            Canvas.drawRect(p.at.x, p.at.y, p.w, p.h);
            break;
        case PieceKind::Text:
            DrawWords(p);
            break;
        }
    }
}

void MainWindow::DrawWords(const Piece &p)
{
    const QPoint baseline(p.at.x, p.at.y + textAscent_);
    // Shaping a text costs more than the rest of a frame: each piece keeps its
    // words' glyphs, and shapes them again only when the words change.
    const auto draw = [&](const QString &words) {
        ShapedWords &shaped = shapedWords_[&p];
        if (shaped.words != words) {
            shaped.words = words;
            QTextLayout layout(words, Canvas.font());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            shaped.ascent = line.isValid() ? line.ascent() : 0;
            shaped.runs = layout.glyphRuns();
        }
        // The runs are placed from the line's top, which lies one ascent above the baseline.
        for (const QGlyphRun &run : shaped.runs)
            Canvas.drawGlyphRun(QPointF(baseline.x(), baseline.y() - shaped.ascent), run);
    };
    switch (p.words) {
    case Words::Language:
        draw(State.Texts[looksLit(p, State, false) ? p.textOn : p.text]);
        break;
    case Words::Name:
        // 44 wide characters (Chinese, say) would run past the name's box.
        Canvas.setClipRect(NameArea);
        draw(ShownName(State));
        Canvas.setClipping(false);
        break;
    case Words::Time:
        draw(TimeText(State.PositionDays, State.DurationDays));
        break;
    case Words::Extension:
        // An empty list (a filter without extensions) shows nothing.
        if (State.AssocIndex >= 0 && State.AssocIndex < State.Extensions.size())
            draw(ShownText(State.Extensions[State.AssocIndex]));
        break;
    case Words::AboutName:
    case Words::AboutPlace:
        // The about lines are black on every skin; then the skin's colour is back.
        SetTextColor(Qt::black);
        draw(p.words == Words::AboutName ? AboutName : AboutPlace);
        SetTextColor(SkinTextColor(State.SkinBitmap));
        break;
    }
}
