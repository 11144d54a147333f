#pragma once
// The media engine the player drives: one open media at a time, built in
// steps. Every operation answers with a result code, 0 for success and
// anything else for failure, so that the player can tell each step apart.
#include "platform/TrackTags.h"
#include <QByteArray>
#include <QRect>
#include <QString>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

class MediaEngine {
public:
    // The parts of an engine the player asks for one by one after creating it.
    enum class Part { Control, Events, VideoWindow, Audio, Position };

    virtual ~MediaEngine() = default;

    virtual int32_t Query(Part part) = 0;

    // What OpenOutcome answers while the open goes on.
    static constexpr int32_t OpenPending = INT32_MIN;
    // Starts loading a file or a stream address and returns at once: 0 when
    // the load is under way, else why it could not even begin. Nothing waits
    // for the network or the disk here.
    virtual int32_t BeginOpen(const QByteArray &path) = 0;
    // How the open begun last ended: OpenPending while it goes on, 0 when the
    // media is ready to run, else the failure. An open that has had no
    // answer for OpenTimeoutMs has failed. The player asks on its ticks.
    virtual int32_t OpenOutcome() = 0;
    static constexpr int OpenTimeoutMs = 10000;
    // What a failed step's result means, for a person: "file not found",
    // "unrecognized file format", ...
    virtual QString FailureText(int32_t result) const { return QStringLiteral("error %1").arg(result); }
    virtual int32_t Run() = 0;
    virtual int32_t Pause() = 0;
    // Pauses and rewinds to 0; the media stays loaded.
    virtual int32_t Stop() = 0;
    // Seconds; 0 when unknown, and for a live stream, which has no end. The
    // position equals the duration once the end was reached.
    virtual double Duration() = 0;
    // A stream without an end (a radio station): only the time it has played counts.
    virtual bool IsLive() { return false; }
    // The media has played to its end: how a live stream's end is known.
    virtual bool Ended() { return Duration() > 0 && Position() >= Duration(); }
    // What a stream says it plays now (a station's song title); empty when it says nothing.
    virtual QString StreamTitle() { return {}; }
    // What the media's own tags say of it; empty fields where they say nothing.
    virtual TrackTags Tags() { return {}; }

    // The track to play after this one without a gap: the engine holds it
    // and moves on to it by itself at the end. Replaces what was queued;
    // non-zero when it cannot be queued.
    virtual int32_t Queue(const QByteArray &path) { (void)path; return 1; }
    // Nothing is to follow any more.
    virtual void ClearQueue() {}
    // Whether the engine has moved on to the queued track: OpenPending while
    // it has not (or still loads it), 0 once it plays it and its length is
    // known, else why it could not be played. The engine then stands for
    // the queued track.
    virtual int32_t QueuedOutcome() { return OpenPending; }
    virtual double Position() = 0;
    virtual int32_t SetPosition(double seconds) = 0;
    // Hundredths of a decibel, -10000 (silence) to 0 (full).
    virtual int32_t SetVolume(int32_t hundredthsDb) = 0;
    // Shows the picture in `panel`; non-zero when the media has no picture to show.
    virtual int32_t AttachVideo(QWidget *panel) = 0;
    // The picture's rectangle within the panel.
    virtual void SetVideoRect(const QRect &rect) = 0;
    // The player calls this on each of its ticks: what the engine heard since
    // comes in then, with no wake-up of its own. Without ticks (a stopped
    // timer, a test that drives the engine alone) the engine takes it in as
    // it comes.
    virtual void TakeEvents() {}
    // The player's next tick comes within `ms`; negative when none is
    // planned (it sleeps). News that comes before the tick waits for it;
    // news with no tick planned is taken in as it comes, which wakes the player.
    virtual void NextTickWithin(int ms) { (void)ms; }
};

class QObject;

class MediaEngineFactory {
public:
    virtual ~MediaEngineFactory() = default;
    // A new engine, or null with the failure code in *result.
    virtual std::unique_ptr<MediaEngine> Create(int32_t *result) = 0;
    // Ends what the factory keeps for the next engine, before the windows
    // its pictures went to are destroyed.
    virtual void ReleaseKept() {}
    // A first open may come soon (the list has tracks): what it needs is
    // made ready in the background, so that it need not wait for it.
    virtual void Prepare() {}
    // Nothing is going to be opened for a while (a pass over the list found
    // nothing to play): what was kept for the next open may go.
    virtual void Idle() {}
    // False while what Prepare makes is not ready yet: a Create now would
    // wait for it.
    virtual bool Ready() const { return true; }
    // `call` runs, on the interface thread, when news the player waits for
    // comes: an engine's open ends (or its picture waits for the player,
    // AttachVideo), or what Prepare makes is ready. The player takes it at
    // once instead of at its next tick.
    virtual void WhenNewsComes(std::function<void()> call) { (void)call; }
    // Writes the picture a media file carries (its cover) to `imageFile` as
    // PNG, off the interface thread; `done` runs in `context`'s thread with
    // whether it was written.
    virtual void SaveEmbeddedPicture(const QByteArray &path, const QString &imageFile, QObject *context,
                                     std::function<void(bool)> done)
    {
        (void)path, (void)imageFile, (void)context;
        done(false);
    }
};
