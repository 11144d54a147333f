#pragma once
// The media engine the player drives: one open media at a time, built in
// steps. Every operation answers with a result code, 0 for success and
// anything else for failure, so that the player can tell each step apart.
#include <QByteArray>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

class MediaEngine {
public:
    // The parts of an engine the player asks for one by one after creating it.
    enum class Part { Control, Events, VideoWindow, Audio, Position };

    virtual ~MediaEngine() = default;

    virtual int32_t Query(Part part) = 0;
    // Loads a file or a stream address and returns once it is ready or has failed.
    virtual int32_t RenderFile(const QByteArray &path) = 0;
    // What a failed step's result means, for a person: "file not found",
    // "unrecognized file format", ...
    virtual QString FailureText(int32_t result) const { return QStringLiteral("error %1").arg(result); }
    virtual int32_t Run() = 0;
    virtual int32_t Pause() = 0;
    // Pauses and rewinds to 0; the media stays loaded.
    virtual int32_t Stop() = 0;
    // Seconds; 0 when unknown. The position equals the duration once the end was reached.
    virtual double Duration() = 0;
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

class MediaEngineFactory {
public:
    virtual ~MediaEngineFactory() = default;
    // A new engine, or null with the failure code in *result.
    virtual std::unique_ptr<MediaEngine> Create(int32_t *result) = 0;
    // Ends what the factory keeps for the next engine, before the windows
    // its pictures went to are destroyed.
    virtual void ReleaseKept() {}
};
