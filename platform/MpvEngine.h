#pragma once
// The media engine on libmpv. Each open media gets an engine, but the mpv
// core goes on from one to the next (see MpvEngineFactory). On X11 mpv draws
// the picture itself into the panel's native window; elsewhere it is rendered
// through the render API into a texture that VideoPanel draws. Either output
// is set up at the first picture: until then no OpenGL is loaded.
#include "platform/MediaEngine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QOffscreenSurface>
#include <QOpenGLFramebufferObject>
#include <QOpenGLContext>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;
struct mpv_node;
struct mpv_event_property;

class VideoPanel;
class QNetworkAccessManager;


// mpv gives up on a connection that has said nothing for this long, as mpv
// does by itself: a station that falls silent for a while and then goes on
// plays on. An open has its own, shorter limit (MediaEngine::OpenTimeoutMs).
inline constexpr int NetworkTimeoutSeconds = 60;

class MpvEngineFactory;

// Takes descriptors 0 to 2 with /dev/null where the program was started
// without them, so that no file or connection opened later gets one: mpv's
// probe of video outputs may close descriptor 0. Called first in main().
void ReserveStandardDescriptors();

// Owns an mpv core: destroying it stops the core's threads.
struct CoreDeleter {
    void operator()(mpv_handle *h) const;
};
using CoreHandle = std::unique_ptr<mpv_handle, CoreDeleter>;

// Owns the render context and the frame it draws into. Both live in the
// factory's GL context, which must be current when they go, and both must go
// before the core: MpvCore declares this after its CoreHandle.
struct RendererHandle {
    explicit RendererHandle(MpvEngineFactory &factory) : factory(factory) {}
    ~RendererHandle();
    MpvEngineFactory &factory;
    mpv_render_context *context = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
};

// Holds each file that has a picture where mpv has read what it holds but
// started no decoder yet (its "on_preloaded" hook), until the engine has the
// picture's output ready: the video is then decoded once, straight into its
// window, instead of first into nothing and again once the window is there.
// Files of sound alone go on at once, from the gate's own thread.
class PictureGate {
public:
    // Joins the gate's thread, which ends with the core.
    ~PictureGate();
    // Watches the core's file starts through a client of its own.
    void Start(mpv_handle *core);
    // Called, from the gate's thread, when a file is held; none: nothing is
    // held, as no one would let it go.
    void SetNotify(std::function<void()> notify);
    // mpv's playlist entry held, 0 for none.
    int64_t HeldEntry();
    // Lets a held file go on.
    void Release();

private:
    void Watch();
    mpv_handle *client_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::function<void()> notify_;
    uint64_t hook_ = 0;  // mpv's id of the hook held, 0 for none
    int64_t entry_ = 0;
};

// A core and the render context made for it, which stay together from engine to engine.
struct MpvCore {
    explicit MpvCore(MpvEngineFactory &factory) : renderer(factory) {}
    // A file held at the gate goes on, so that the core can end.
    ~MpvCore() { gate.Release(); }
    PictureGate gate;   // its thread ends with the core: destroyed after it
    CoreHandle handle;
    RendererHandle renderer;  // destroyed before the core
    QByteArray output = "null";  // mpv's video output as last set
    qint64 window = 0;           // the native window it draws into, 0 for none
};

class MpvEngine : public QObject, public MediaEngine {
public:
    // Takes the core over from whatever used it before.
    MpvEngine(MpvEngineFactory &factory, std::unique_ptr<MpvCore> mpvCore);
    // Gives the core back to the factory, paused; an open still under way is stopped.
    ~MpvEngine() override;

    int32_t Query(Part) override { return 0; }
    int32_t BeginOpen(const QByteArray &path) override;
    int32_t OpenOutcome() override;
    bool IsLive() override;
    int32_t Queue(const QByteArray &path) override;
    void ClearQueue() override;
    int32_t QueuedOutcome() override;
    bool Ended() override;
    QString StreamTitle() override;
    TrackTags Tags() override;
    int32_t Run() override { return SetFlag("pause", false); }
    int32_t Pause() override { return SetFlag("pause", true); }
    int32_t Stop() override;
    double Duration() override;
    double Position() override;
    int32_t SetPosition(double seconds) override;
    int32_t SetVolume(int32_t hundredthsDb) override;
    int32_t AttachVideo(QWidget *panel) override;
    void SetVideoRect(const QRect &rect) override;
    void TakeEvents() override;
    QString FailureText(int32_t result) const override;
    void NextTickWithin(int ms) override;

    // The core, for reading what it reports (tests, diagnostics).
    mpv_handle *Core() const { return core_->handle.get(); }

private:
    int32_t SetFlag(const char *name, bool value);
    void Command(std::initializer_list<const char *> args);
    void Handle(const mpv_event &event);
    void DrainEvents();
    // A drain of the events on this thread, posted once until it runs.
    void PostDrain();
    void RenderPending(bool force);
    // One of the answers asked after the load (LoadAnswers); `ok`: mpv had one.
    void TakeAnswer(uint64_t what, const mpv_event_property &answer, bool ok);
    // Whether mpv's playlist entry `id` is ours and has not failed yet: the
    // file we loaded, or an entry of the list it turned out to be.
    bool Ours(int64_t id) const;
    // A new entry of ours starts: what was learnt of the one before goes.
    void StartEntry(int64_t id);
    void Ask(uint64_t what, const char *property, int format);
    // The open is over once all that was asked after the load has come.
    void SettleOpen();
    void FailOpen(int32_t result);
    // An entry of ours could not be loaded: the open goes on with what else
    // it may be (an XSPF list), or fails.
    void EntryFailed(int32_t result);
    // mpv does not read XSPF lists: the list's content is read here, from
    // the file or with one request of our own, and its tracks loaded.
    void ReadXspf();
    void LoadEntries(const QList<QByteArray> &entries);
    // mpv's loadfile ("replace" or "append"): the id of the entry it made,
    // 0 when it does not say, or mpv's error (negative).
    int64_t LoadFile(const QByteArray &target, const char *how);
    void ListenForFrames();
    // False when mpv has that output on that window already.
    bool SetOutput(const QByteArray &output, qint64 window);
    // mpv's output on the panel's window: the one it chose before, else the
    // best it finds.
    void OpenNativeOutput(qint64 window);
    void ReadPictureAgain();
    // A file of ours held at the gate: its open ends here, and it stays held
    // until its picture's output is set (AttachVideo), or a moment at most.
    void TakeHeldFile();
    void LetHeldFileGo();
    bool AtEnd() const;
    mpv_handle *core() const { return core_->handle.get(); }

    MpvEngineFactory &factory_;
    std::unique_ptr<MpvCore> core_;
    QPointer<VideoPanel> panel_;
    QRect videoRect_;
    bool native_ = false;  // mpv draws into the panel's native window

    // Set from mpv's threads: events wait in the core's queue; a drain is
    // posted to this thread; until when (ms, steady clock) a tick of the
    // player will come to take them, 0 while none is planned.
    std::atomic<bool> eventsQueued_{false};
    std::atomic<bool> drainPosted_{false};
    std::atomic<int64_t> tickDueMs_{0};
    std::atomic<bool> frameQueued_{false};

    // Filled from mpv's events on this thread only.
    double duration_ = 0;
    double position_ = 0;
    double seekTarget_ = 0;     // of the last seek
    QElapsedTimer seekClock_;   // since the last seek, until mpv reports a position near its target
    bool eof_ = false;          // mpv has sent the last of the media to the outputs
    QElapsedTimer eofClock_;    // since eof_
    bool paused_ = false;       // mpv's pause, ours or its own at the end
    bool seekedToEnd_ = false;  // nothing is left to hear
    // mpv's playlist entries that are ours and have not failed: the one
    // loadfile made, then, when it was a playlist (M3U, PLS, XSPF), the
    // entries mpv read from it in its place, each with the number of lists it
    // is in. mpv goes on from one that fails to the next by itself.
    struct ListEntry {
        int64_t id;
        int depth;
    };
    std::vector<ListEntry> entries_;
    bool started_ = false;      // mpv began loading an entry of ours; earlier events were someone else's
    int64_t entry_ = 0;         // mpv's playlist entry playing or loading now
    bool reusable_ = true;      // the core has not shut down
    enum class Opening { None, Pending, Over };
    // Read by mpv's wake-up call too: while an open is pending its news is drained at once.
    std::atomic<Opening> opening_{Opening::None};
    int32_t openResult_ = 0;    // once Over
    int32_t lastFailure_ = 0;   // of a list's entry that failed before the last
    QElapsedTimer openClock_;   // since BeginOpen
    bool loaded_ = false;
    // The answers asked for after the load, by bit (the Observed tag).
    uint32_t answersDue_ = 0;
    bool hasAudio_ = false;
    bool hasPicture_ = false;
    bool seekable_ = true;
    bool sizeKnown_ = true;     // the media's size in bytes is known (a live stream has none)
    QString title_;             // the stream's own title (ICY)
    TrackTags tags_;            // the media's tags
    bool embeddedPicture_ = false;  // its track list has a picture of the file's own (album art)
    QByteArray path_;           // what BeginOpen was given
    bool expanded_ = false;     // our entries are those of a list
    bool xspfTried_ = false;
    QString detail_;            // mpv's first error message during the open, its reason in words
    QNetworkAccessManager *network_ = nullptr;  // made for an XSPF list, a child of the engine
    int64_t queuedEntry_ = 0;   // mpv's entry of the track queued to follow, 0 for none
    QByteArray queuedPath_;
    bool movedOn_ = false;      // mpv went on to the queued track: the open under way is its
    bool held_ = false;         // our file waits at the gate for its output (TakeHeldFile)
    int holds_ = 0;             // counts the holds, so that a late time limit knows its own
    int32_t volumePercentTimes1000_ = -1;
};

class MpvEngineFactory : public MediaEngineFactory {
public:
    // Options set on every core on top of the player's own, e.g. {"ao", "null"}.
    explicit MpvEngineFactory(QList<QPair<QByteArray, QByteArray>> extraOptions = {});
    ~MpvEngineFactory() override;

    // An engine on the core kept from the last one, else on a new core.
    std::unique_ptr<MediaEngine> Create(int32_t *result) override;
    // mpv draws into the video panel's window: a core that outlived the
    // window would draw into one that is gone.
    void ReleaseKept() override;
    // Loads libmpv and makes a core on a thread of its own; the next
    // Create takes it (waiting for it if it is not ready yet).
    void Prepare() override;
    void Idle() override;
    bool Ready() const override;
    void WhenNewsComes(std::function<void()> call) override { news_ = std::move(call); }
    // With a core of its own that writes the first picture through mpv's
    // image output, on a pool thread.
    void SaveEmbeddedPicture(const QByteArray &path, const QString &imageFile, QObject *context,
                             std::function<void(bool)> done) override;

    // The GL context the engines render in, made on the first call; null
    // where there is no OpenGL. Only used where mpv cannot draw into a window itself.
    QOpenGLContext *RenderContext();

private:
    std::unique_ptr<MpvCore> NewCore(int32_t *result);
    bool CreateRenderer(MpvCore &core);
    // A core whose engine is gone, for the next engine: it keeps its audio
    // output, so that what is still playing is not cut off by a new core and
    // the next track does not wait for the output to be opened again.
    void KeepCore(std::unique_ptr<MpvCore> core);

    QList<QPair<QByteArray, QByteArray>> extraOptions_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    bool triedGl_ = false;
    std::function<void()> news_;
    // Where the preparing thread's news is posted: gone with the factory.
    QObject newsContext_;
    std::unique_ptr<MpvCore> kept_;  // goes before the GL context its renderer lives in
    // The core Prepare makes, once its thread has been joined.
    std::thread preparing_;
    std::unique_ptr<MpvCore> prepared_;
    int32_t preparedResult_ = 0;
    std::atomic<bool> preparedDone_{false};  // the thread's work is over
    void TakePrepared();

    friend class MpvEngine;
    friend struct RendererHandle;
    bool MakeCurrent();
    void DoneCurrent();
};
