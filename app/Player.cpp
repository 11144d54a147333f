#include "app/Player.h"

#include "app/ErrorReport.h"
#include "app/Errors.h"
#include "mainwindow/MainForm.h"
#include "playback/PlaybackControl.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "playlist/PlayForm.h"
#include "video/CinemaForm.h"

#include <QDir>
#include <QStandardPaths>

Locations LocateFolders(const QString &programDir)
{
    const QString dir = QDir(programDir).absolutePath() + QLatin1Char('/');
    if (QDir(dir + QStringLiteral("res")).exists()) return {dir, dir};
    Locations where;
    where.DataDir = QDir::cleanPath(dir + QStringLiteral("../share/velmot")) + QLatin1Char('/');
    where.ConfigDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velmot/");
    QDir().mkpath(where.ConfigDir);
    return where;
}

Player::Player(const Locations &where, MessageBoxes &boxes, MediaEngineFactory &engines, UserDialogs &dialogs)
    : Boxes(boxes), Engines(engines), Dialogs(dialogs)
{
    State.AppDir = where.DataDir;
    State.ConfigDir = where.ConfigDir;
    SetErrorSink([this](const QString &text) {
        Boxes.ShowError(text, mainForm ? mainForm->pos() : QPoint(State.MainLeft, State.MainTop));
    });
}

Player::~Player()
{
    SetErrorSink(nullptr);
}

bool Player::Start()
{
    mainForm = std::make_unique<TmainForm>(State);
    mainForm->AttachPlayer(this);
    // Without its settings, language and skins the main window cannot run;
    // end here, before anything could overwrite what the user has. The window
    // goes before the error is shown, so that nothing can tick or close it meanwhile.
    QString failure;
    try {
        mainForm->FormCreate();
    } catch (const VelmotError &e) {
        failure = e.text();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isNull()) {
        mainForm.reset();
        State.Ini.reset();
        ReportError(failure);
        return false;
    }

    playForm = std::make_unique<TplayForm>(State, *mainForm);
    playForm->AttachPlayer(this);
    // A folder scan in the playlist's creation lets the user play a track
    // before the video window's creation; the track needs its panel then.
    cinemaForm = std::make_unique<TcinemaForm>(State);
    cinemaForm->AttachPlayer(this);
    mainForm->SetWindows(playForm.get(), cinemaForm.get());
    Guarded([&] { playForm->FormCreate(); });
    Guarded([&] { cinemaForm->FormCreate(); });

    mainForm->show();
    return true;
}

void Player::Shutdown()
{
    if (!mainForm) return;
    // No tick runs while the windows go.
    mainForm->Timer1.stop();
    mainForm->Timer2.stop();
    if (playForm) Guarded([&] { playForm->FormDestroy(); });
    Guarded([&] { mainForm->FormDestroy(); });
    ReleaseMedia(State);
    cinemaForm.reset();
    mainForm->SetWindows(nullptr, nullptr);
    playForm.reset();
    mainForm.reset();
}

VelmotApplication::VelmotApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("velmot"));
    setApplicationVersion(QStringLiteral(VELMOT_VERSION));
    setQuitOnLastWindowClosed(false);
}

bool VelmotApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const VelmotError &e) {
        ReportError(e.text());
    } catch (const std::exception &e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
