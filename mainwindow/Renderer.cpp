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
    // A track that is opening is stopped by the button as a playing one is.
    case Drawn::WhenNotPlaying: return s.PlayState != PlaybackState::Playing && !s.OpenPending;
    case Drawn::WhenPlaying: return s.PlayState == PlaybackState::Playing || s.OpenPending;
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
    PresentFrame(DrawPieces(PlayerPieces));
}

void MainWindow::DrawMenuScreen()
{
    PresentFrame(DrawPieces(MenuPieces));
}

void MainWindow::DrawAboutScreen()
{
    PresentFrame(DrawPieces(AboutPieces));
}

void MainWindow::DrawSettingsScreen()
{
    PresentFrame(DrawPieces(SettingsPieces));
}

// Every tick composes the frame from the state as a list of steps; only the
// steps that differ from the frame on the canvas are drawn, together with
// everything under and over them, clipped to where they differ. An idle
// frame is composed and compared, and nothing is drawn.
QRect MainWindow::DrawPieces(std::span<const Piece> pieces)
{
    ComposePieces(pieces, composedSteps_);
    const QRect whole(0, 0, FrameWidth, FrameHeight);
    // New contents in an image (another skin) change every copy from it.
    const qint64 skinKey = State.SkinBitmap.cacheKey(), menuKey = State.MenuBitmap.cacheKey();
    QRect changed;
    if (!drawnValid_ || composedSteps_.size() != drawnSteps_.size() || skinKey != drawnSkinKey_ ||
        menuKey != drawnMenuKey_) {
        changed = whole;
    } else {
        for (size_t i = 0; i < composedSteps_.size(); ++i)
            if (!(composedSteps_[i] == drawnSteps_[i]))
                changed |= composedSteps_[i].bounds | drawnSteps_[i].bounds;
        changed &= whole;
    }
    std::swap(composedSteps_, drawnSteps_);
    drawnValid_ = true;
    drawnSkinKey_ = skinKey;
    drawnMenuKey_ = menuKey;
    if (changed.isEmpty()) return {};
    if (changed != whole) Canvas.setClipRect(changed);
    for (const DrawStep &step : drawnSteps_)
        if (step.bounds.intersects(changed)) DrawStepAt(step, changed);
    Canvas.setClipping(false);
    SetTextColor(textPen_.color());
    return changed;
}

void MainWindow::DrawStepAt(const DrawStep &step, const QRect &area)
{
    switch (step.kind) {
    case DrawStep::Kind::Copy:
        BlockCopy(Canvas, Spot{step.bounds.x(), step.bounds.y()}, *step.image, Spot{step.from.x(), step.from.y()}, step.bounds.width(),
                  step.bounds.height());
        break;
    case DrawStep::Kind::Outline:
        SetTextColor(QColor(step.color));
        Canvas.drawRect(step.bounds.x(), step.bounds.y(), step.bounds.width() - 1, step.bounds.height() - 1);
        break;
    case DrawStep::Kind::Text: {
        SetTextColor(QColor(step.color));
        const ShapedWords &shaped = ShapedFor(step.piece);
        const bool clipped = step.piece->words == Words::Name;
        if (clipped) Canvas.setClipRect(NameArea & area);
        // The runs are placed from the line's top, which lies one ascent above the baseline.
        const QPointF top(step.piece->at.x, step.piece->at.y + textAscent_ - shaped.ascent);
        for (const QGlyphRun &run : shaped.runs) Canvas.drawGlyphRun(top, run);
        if (clipped) Canvas.setClipRect(area);
        break;
    }
    }
}

void MainWindow::ComposePieces(std::span<const Piece> pieces, std::vector<DrawStep> &steps)
{
    steps.clear();
    const QRgb textColor = textRgb_;
    for (const Piece &p : pieces) {
        const bool hovered = p.hover.Contains(State.MouseX, State.MouseY);
        if (!isDrawn(p, State, hovered)) continue;
        const QImage &image = p.image == FromImage::Skin ? State.SkinBitmap : State.MenuBitmap;
        const auto copy = [&](Spot at, Spot from) {
            DrawStep step;
            step.bounds = QRect(at.x, at.y, p.w, p.h);
            step.image = &image;
            step.from = QPoint(from.x, from.y);
            steps.push_back(std::move(step));
        };
        switch (p.kind) {
        case PieceKind::Copy: {
            Spot from = looksLit(p, State, hovered) ? p.lit : p.normal;
            if (p.byArt) from.x += TileSize * State.ArtIndex;
            copy(p.at, from);
            break;
        }
        case PieceKind::Cells:
            for (int i = 0; i < p.count; ++i)
                copy(Spot{p.at.x + CellPitch * i, p.at.y}, i + 1 <= State.*p.level ? p.lit : p.normal);
            break;
        case PieceKind::Outline: {
            DrawStep step;
            step.kind = DrawStep::Kind::Outline;
            // A one-pixel pen draws the rectangle's far edges one pixel out.
            step.bounds = QRect(p.at.x, p.at.y, p.w + 1, p.h + 1);
            step.color = textColor;
            steps.push_back(std::move(step));
            break;
        }
        case PieceKind::Text:
            switch (p.words) {
            case Words::Language:
                AddWords(steps, p, State.Texts[looksLit(p, State, false) ? p.textOn : p.text], textColor);
                break;
            case Words::Name:
                AddWords(steps, p, ShownName(State), textColor);
                break;
            case Words::Time: {
                // Written in place: an idle frame allocates nothing.
                QChar time[TimeTextLength];
                WriteTimeText(State.PositionDays, State.DurationDays, State.Live, time);
                AddWords(steps, p, QStringView(time, TimeTextLength), textColor);
                break;
            }
            case Words::Extension:
                // An empty list (a filter without extensions) shows nothing.
                if (State.AssocIndex >= 0 && State.AssocIndex < State.Extensions.size())
                    AddWords(steps, p, ShownText(State.Extensions[State.AssocIndex]), textColor);
                break;
            case Words::AboutName:
            case Words::AboutPlace:
                // The about lines are black on every skin.
                AddWords(steps, p, p.words == Words::AboutName ? AboutName : AboutPlace, qRgb(0, 0, 0));
                break;
            }
            break;
        }
    }
}

MainWindow::ShapedWords &MainWindow::ShapedFor(const Piece *piece)
{
    for (size_t i = 0; i < shapedPieces_.size(); ++i)
        if (shapedPieces_[i] == piece) return shapedWords_[i];
    shapedPieces_.push_back(piece);
    return shapedWords_.emplace_back();
}

void MainWindow::AddWords(std::vector<DrawStep> &steps, const Piece &p, QStringView words, QRgb color)
{
    // Shaping a text costs more than the rest of a frame: each piece keeps its
    // words' glyphs, and shapes them again only when the words change.
    ShapedWords &shaped = ShapedFor(&p);
    if (QStringView(shaped.words) != words) {
        shaped.words = words.toString();
        shaped.serial += 1;
        QTextLayout layout(shaped.words, Canvas.font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        shaped.ascent = line.isValid() ? line.ascent() : 0;
        shaped.runs = layout.glyphRuns();
        shaped.ink = QRectF();
        for (const QGlyphRun &run : shaped.runs) shaped.ink |= run.boundingRect();
        shaped.boundsAscent = -1;
    }
    if (shaped.boundsAscent != textAscent_) {
        // The pixels the glyphs may touch: their boxes, a pixel more for smoothing.
        QRect bounds;
        if (!shaped.ink.isEmpty())
            bounds = shaped.ink.translated(p.at.x, p.at.y + textAscent_ - shaped.ascent).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (p.words == Words::Name) bounds &= NameArea;
        shaped.bounds = bounds;
        shaped.boundsAscent = textAscent_;
    }
    DrawStep step;
    step.kind = DrawStep::Kind::Text;
    step.bounds = shaped.bounds;
    step.piece = &p;
    step.wordsSerial = shaped.serial;
    step.color = color;
    steps.push_back(step);
}
