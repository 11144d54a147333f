// Pictures of the main window's screens, composed exactly as the window shows
// them: the README's pictures, and every hovered look for checking a skin.
//   velmot_shots RES_FOLDER OUT_FOLDER [--hover]
// Writes skin<N>.png (the four screens of skin N, one under another) and,
// with --hover, skin<N>-<screen>-hover.png with every hover look of a screen.
#include "app/DesktopPlayer.h"
#include "app/NameScroll.h"
#include "platform/FakeMediaEngine.h"
#include "platform/ScriptedDialogs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SkinLayout.h"
#include "platform/MessageBoxes.h"
#include "platform/Clock.h"
#include "platform/PointerPosition.h"
#include "platform/PowerControl.h"
#include "platform/UrlOpener.h"
#include "platform/ScreenSaver.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A pointer position to picture: the screen counts from 1 to 4 as the loops in main do, and x and
// y are pixels inside one frame.
struct Hover {
    int screen, x, y;
};

// A point inside each hover rectangle of each screen.
const Hover Hovers[] = {
    {1, 470, 55}, {1, 25, 30},   {1, 120, 30},  {1, 188, 116}, {1, 237, 116}, {1, 286, 116},
    {1, 335, 116}, {1, 384, 116}, {1, 433, 116}, {1, 482, 116}, {2, 60, 70},   {2, 165, 70},
    {2, 270, 70},  {2, 375, 70},  {2, 482, 68},  {3, 482, 68},  {3, 270, 100}, {3, 350, 100},
    {4, 482, 68},  {4, 353, 22},
};

// Puts the player into one fixed playing state before a picture, so the fields set here never
// depend on the frame drawn before. It also moves the pointer away, so a caller that wants a hover
// look must set MouseX and MouseY afterwards.
void showcase(PlayerState &s)
{
    s.CurrentFile = "/home/me/Music/Nightfall Ensemble - Lanterns Over The Harbour (live).flac";
    s.PlayState = PlaybackState::Playing;
    s.VolumeLevel = 5;
    s.Progress = 21;
    // Times are fractions of a day: 163 seconds is 2:43 and 392 seconds is 6:32.
    s.PositionDays = 163.0 / 86400;
    s.DurationDays = 392.0 / 86400;
    s.VideoAttachResult = 0;
    s.ArtIndex = 0;
    s.ScrollPos = 1;
    s.ScrollTicks = 0;
    s.MouseX = s.MouseY = -1;
    RefreshShownName(s);
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so the variable must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmot_shots RES_FOLDER OUT_FOLDER [--hover]\n");
        return 2;
    }
    const QString res = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString out = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    const bool hovers = argc > 3 && QByteArray(argv[3]) == "--hover";
    QDir().mkpath(out);

    // The player runs on a copy of the resources in a temporary folder, which is deleted at the
    // end. Like the fakes below, the folder is declared before the player and therefore destroyed
    // after it.
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QDir().mkpath(root + "res");
    // Files directly in the folder are copied, subfolders are not.
    for (const QString &name : QDir(res).entryList(QDir::Files)) QFile::copy(res + name, root + "res/" + name);
    RecordingMessageBoxes boxes;
    FakeMediaEngineFactory engines;  // the pictures need no media
    ScriptedDialogs dialogs;
    FakePointerPosition pointer;
    FakeScreenSaver screenSaver;
    FakeClock clock;
    FakePowerControl power;
    FakeUrlOpener urls;
    DesktopPlayer player(Locations{root, root}, Services{boxes, engines, dialogs, pointer, screenSaver, clock, power, urls});
    if (!player.Start()) {
        std::fprintf(stderr, "velmot_shots: %s\n", qPrintable(boxes.Errors.join('\n')));
        return 1;
    }
    MainWindow &window = *player.mainWindow;
    player.Beat.Stop();
    PlayerState &s = player.State;

    // Order matters: showcase() resets the pointer to -1, so the wanted position is set after it
    // and before rendering. The copy is deep, because the next call renders into FrameBitmap
    // again.
    const auto frame = [&](int screen, int x, int y) {
        showcase(s);
        s.ActiveScreen = MainScreen(screen);
        s.MouseX = x;
        s.MouseY = y;
        window.RenderFrame();
        return s.FrameBitmap.copy();
    };
    constexpr int Gap = 6;
    for (int skin = 1; skin <= s.SkinCount; ++skin) {
        s.SkinIndex = skin;
        window.LoadSkin();
        // Four frames leave three gaps: frame n starts at (n - 1) * (FrameHeight + 6), and the
        // white fill shows between them.
        QImage sheet(FrameWidth, 4 * FrameHeight + 3 * Gap, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        for (int screen = 1; screen <= 4; ++screen)
            p.drawImage(0, (screen - 1) * (FrameHeight + Gap), frame(screen, -1, -1));
        p.end();
        sheet.save(out + QStringLiteral("skin%1.png").arg(skin));
        if (!hovers) continue;
        for (int screen = 1; screen <= 4; ++screen) {
            QList<QImage> shots;
            for (const Hover &h : Hovers)
                if (h.screen == screen) shots.append(frame(screen, h.x, h.y));
            // Here a gap follows the last shot too: the ten hover points of screen 1 give a
            // picture ten times FrameHeight + 6 high.
            QImage all(FrameWidth, int(shots.size()) * (FrameHeight + Gap), QImage::Format_RGB32);
            all.fill(Qt::white);
            QPainter q(&all);
            for (int i = 0; i < shots.size(); ++i) q.drawImage(0, i * (FrameHeight + Gap), shots[i]);
            q.end();
            all.save(out + QStringLiteral("skin%1-screen%2-hover.png").arg(skin).arg(screen));
        }
    }
    window.close();
    player.Shutdown();
    return 0;
}
