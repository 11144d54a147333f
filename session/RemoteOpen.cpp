#include "session/RemoteOpen.h"

#include "app/ErrorReport.h"
#include "app/Player.h"
#include "playback/PlaybackControl.h"
#include "playlist/TrackImport.h"

namespace {
// How soon a request that had to wait (for the start or a folder scan) looks again.
constexpr int BusyRetryMs = 50;
}  // namespace

void OpenLikeCommandLine(Player &player, const QList<QByteArray> &arguments)
{
    PlayerState &s = player.State;
    const int index = s.CurrentIndex;
    const int selected = s.SelectedTrack;
    const QByteArray file = s.CurrentFile;
    Guarded([&] { ImportCommandLine(player, arguments); });
    if (!s.PendingStart) {
        // Nothing came in: the track in hand stays, as does what the list selects.
        s.CurrentIndex = index;
        s.CurrentFile = file;
        s.SelectedTrack = selected;
        player.ShowSelectedTrack();
        return;
    }
    // The new first track starts from its beginning on the next media tick;
    // until then the old one must not go on sounding, nor a paused one resume.
    if (s.PendingStart && s.PlayState != PlaybackState::Stopped) StopPlayback(player);
}

RemoteOpen::RemoteOpen(Player &player) : player_(player)
{
    runner_.setSingleShot(true);
    connect(&runner_, &QTimer::timeout, this, &RemoteOpen::RunWaiting);
}

void RemoteOpen::Open(QList<QByteArray> arguments, bool raise)
{
    waiting_.append({std::move(arguments), raise});
    if (!runner_.isActive()) runner_.start(0);
}

bool RemoteOpen::Accepting() const
{
    return !player_.Closed();
}

void RemoteOpen::RunWaiting()
{
    // Not before the player has started, nor inside a folder scan, whose
    // list would go on growing into the replaced one.
    if (!player_.HasMainWindow() || player_.State.ScanDepth > 0) {
        runner_.start(BusyRetryMs);
        return;
    }
    while (!waiting_.isEmpty() && !player_.Closed()) {
        const Request request = waiting_.takeFirst();
        if (!request.Arguments.isEmpty()) {
            OpenLikeCommandLine(player_, request.Arguments);
            // The new list is kept soon, as one dropped on the window is.
            player_.ChangeLikely();
        }
        if (request.Raise) player_.RaiseMainWindow();
    }
    if (!waiting_.isEmpty() && !player_.Closed()) runner_.start(BusyRetryMs);
}
