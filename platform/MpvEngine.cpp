#include "platform/MpvEngine.h"

#include "platform/FileNames.h"
#include "platform/VideoPanel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QThread>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cmath>

namespace {

// Failure codes of our own, next to mpv's negative error codes.
constexpr int32_t NoPicture = 1;
constexpr int32_t NoStreams = 2;
constexpr int32_t OpenTimedOut = 3;
constexpr int32_t NotLoaded = 4;

// Tags of observed properties and of the answers to our own questions.
enum Observed : uint64_t { DurationProp = 1, TimePosProp, EofProp, PauseProp, TracksReply, DurationReply };

// After mpv has sent the last of a media out, the audio output still plays
// what it holds, and mpv pauses at the end (keep-open) once it has played it.
// Should that pause never come, the end counts after this long all the same.
constexpr qint64 DrainLimitMs = 2000;

void *GetProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// mpv's output on a native window: its GPU renderer, and where OpenGL is
// only emulated in software (which mpv finds and refuses), plain X11 images,
// cheaper there by far.
const char ProbedOutput[] = "gpu,x11";

// Which of the two mpv chose, the same for the whole run on one display:
// empty until mpv has chosen.
QByteArray &ChosenOutput()
{
    static QByteArray chosen;
    return chosen;
}

// When mpv's probe of GPU systems falls through to the console's display
// (drm), as it does where OpenGL is only emulated, its failed attempt closes
// file descriptor 0, whatever that is by then (mpv 0.35). The probe runs once
// in a run, on descriptor 0 that is standard input, which nothing here reads,
// or /dev/null (ReserveStandardDescriptors): never a file, socket or X11
// connection of the program's, or of mpv's.
void SpareDescriptorZero()
{
    if (::fcntl(0, F_GETFD) != -1) return;
    const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // Another thread took descriptor 0 meanwhile: it stays theirs.
    if (fd > 0) ::close(fd);
}

// A planned tick may come this much later than planned.
constexpr int64_t TickLateMs = 20;

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}



}  // namespace

void ReserveStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        // The lowest free descriptor: this one, as those below it are taken.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened != fd) {
            if (opened >= 0) ::close(opened);
            return;
        }
    }
}

void CoreDeleter::operator()(mpv_handle *h) const
{
    mpv_set_wakeup_callback(h, nullptr, nullptr);
    mpv_terminate_destroy(h);
}

// ---------------------------------------------------------------------------

MpvEngine::MpvEngine(MpvEngineFactory &factory, std::unique_ptr<MpvCore> mpvCore)
    : factory_(factory), core_(std::move(mpvCore))
{
    // Whatever is queued belongs to the engine that used the core before.
    while (mpv_wait_event(core(), 0)->event_id != MPV_EVENT_NONE) {
    }
    mpv_observe_property(core(), DurationProp, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(core(), TimePosProp, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(core(), EofProp, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(core(), PauseProp, "pause", MPV_FORMAT_FLAG);
    // mpv calls back from its own threads: only flags and a queued call happen
    // there. While a tick of the player is planned, it takes the events: a
    // playing file reports its position some fifteen times a second, and
    // waking the player for each cost more than all else it does meanwhile.
    mpv_set_wakeup_callback(
        core(),
        [](void *self) {
            auto *engine = static_cast<MpvEngine *>(self);
            engine->eventsQueued_ = true;
            if (SteadyMs() <= engine->tickDueMs_.load()) return;
            engine->PostDrain();
        },
        this);
    ListenForFrames();
}

void MpvEngine::ListenForFrames()
{
    if (!core_->renderer.context) return;
    mpv_render_context_set_update_callback(
        core_->renderer.context,
        [](void *self) {
            auto *engine = static_cast<MpvEngine *>(self);
            if (!engine->frameQueued_.exchange(true))
                QMetaObject::invokeMethod(engine, [engine] { engine->RenderPending(false); }, Qt::QueuedConnection);
        },
        this);
}

MpvEngine::~MpvEngine()
{
    if (panel_) panel_->ClearFrame();
    // No call reaches this engine from here on; those already queued go with it.
    mpv_set_wakeup_callback(core(), nullptr, nullptr);
    if (core_->renderer.context) mpv_render_context_set_update_callback(core_->renderer.context, nullptr, nullptr);
    for (uint64_t tag : {DurationProp, TimePosProp, EofProp, PauseProp}) mpv_unobserve_property(core(), tag);
    // After a failed open the core may still be busy with it: it goes, and the
    // next engine starts on a new one.
    if (!reusable_) return;
    // Silent until the next engine loads into it.
    SetFlag("pause", true);
    factory_.KeepCore(std::move(core_));
}

RendererHandle::~RendererHandle()
{
    if (!context) return;
    factory.MakeCurrent();
    mpv_render_context_free(context);
    frame.reset();
    factory.DoneCurrent();
}

void MpvEngine::Handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        // The first file mpv starts after this engine took the core is ours.
        if (started_) break;
        started_ = true;
        entry_ = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        duration_ = 0;
        position_ = 0;
        eof_ = false;
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        // Until then the values are those of the file played before; mpv
        // reports each of ours once it differs from what it reported.
        if (!started_) break;
        const auto *p = static_cast<const mpv_event_property *>(event.data);
        const bool has = p->format != MPV_FORMAT_NONE && p->data;
        switch (event.reply_userdata) {
        case DurationProp: duration_ = has ? *static_cast<double *>(p->data) : 0; break;
        case TimePosProp: if (has) position_ = *static_cast<double *>(p->data); break;
        case EofProp: {
            const bool eof = has && *static_cast<int *>(p->data);
            if (eof && !eof_) eofClock_.start();
            eof_ = eof;
            break;
        }
        case PauseProp: paused_ = has && *static_cast<int *>(p->data); break;
        }
        break;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        if (!loaded_) break;  // asked by an engine before this one
        const auto *p = static_cast<const mpv_event_property *>(event.data);
        const bool has = event.error >= 0 && p->format != MPV_FORMAT_NONE && p->data;
        if (event.reply_userdata == TracksReply) {
            if (has && p->format == MPV_FORMAT_NODE) ReadTracks(*static_cast<mpv_node *>(p->data));
            tracksKnown_ = true;
        } else if (event.reply_userdata == DurationReply) {
            if (has && p->format == MPV_FORMAT_DOUBLE) duration_ = *static_cast<double *>(p->data);
            durationKnown_ = true;
        }
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (!started_) break;
        loaded_ = true;
        // Asked, not read: the answers come through the event queue, so this
        // thread never waits on the core while a frame may be due.
        mpv_get_property_async(core(), TracksReply, "track-list", MPV_FORMAT_NODE);
        mpv_get_property_async(core(), DurationReply, "duration", MPV_FORMAT_DOUBLE);
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        // The end of the file played before ours, cut off by our load.
        if (!started_ || !end || end->playlist_entry_id != entry_) break;
        if (!loaded_) loadError_ = end->reason == MPV_END_FILE_REASON_ERROR ? end->error : NotLoaded;
        if (end->reason == MPV_END_FILE_REASON_ERROR) reusable_ = false;
        break;
    }
    case MPV_EVENT_SHUTDOWN:
        reusable_ = false;
        break;
    default:
        break;
    }
}

QString MpvEngine::FailureText(int32_t result) const
{
    switch (result) {
    case NoStreams: return QStringLiteral("no sound and no picture in it");
    case OpenTimedOut: return QStringLiteral("no answer in time");
    case NotLoaded: return QStringLiteral("it could not be loaded");
    default: break;
    }
    if (result < 0) return QString::fromUtf8(mpv_error_string(result));
    return MediaEngine::FailureText(result);
}

void MpvEngine::TakeEvents()
{
    if (eventsQueued_) DrainEvents();
}

void MpvEngine::NextTickWithin(int ms)
{
    tickDueMs_ = ms < 0 ? 0 : SteadyMs() + ms + TickLateMs;
    // News that came while the last tick was planning none is not left waiting.
    if (ms < 0 && eventsQueued_) PostDrain();
}

void MpvEngine::PostDrain()
{
    if (!drainPosted_.exchange(true))
        QMetaObject::invokeMethod(this, [this] { DrainEvents(); }, Qt::QueuedConnection);
}

void MpvEngine::DrainEvents()
{
    drainPosted_ = false;
    eventsQueued_ = false;
    for (;;) {
        const mpv_event *event = mpv_wait_event(core(), 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        Handle(*event);
    }
}

int32_t MpvEngine::RenderFile(const QByteArray &path)
{
    // The core goes on to the next engine only once this open has succeeded.
    reusable_ = false;
    // Load paused: playing starts with Run.
    SetFlag("pause", true);
    // The engine knows its schemes in lower case only; mms: goes out as MMS over HTTP.
    QByteArray target = path;
    if (target.left(5).toLower() == "http:") target = "http:" + target.mid(5);
    else if (target.left(6).toLower() == "https:") target = "https:" + target.mid(6);
    else if (target.left(4).toLower() == "mms:") target = "mmsh:" + target.mid(4);
    const char *args[] = {"loadfile", target.constData(), nullptr};
    if (const int rc = mpv_command(core(), args); rc < 0) return rc;

    const int seconds = IsStreamUrl(path) ? StreamOpenTimeoutSeconds + 1 : FileOpenTimeoutSeconds;
    const QDeadlineTimer deadline(seconds * 1000);
    while (loadError_ == 0 && !(loaded_ && tracksKnown_ && durationKnown_)) {
        if (deadline.hasExpired()) {
            Command({"stop"});
            return OpenTimedOut;
        }
        const mpv_event *event = mpv_wait_event(core(), 0.005);
        if (event->event_id != MPV_EVENT_NONE) Handle(*event);
        // mpv may want a first frame before it finishes loading.
        if (core_->renderer.context) RenderPending(false);
    }
    if (loadError_ != 0) {
        // mpv has ended the file it could not load: the core is idle again,
        // and the next try goes on with it instead of starting a new one.
        reusable_ = true;
        return loadError_ < 0 ? loadError_ : NotLoaded;
    }

    if (!hasAudio_ && !hasPicture_) {
        Command({"stop"});
        return NoStreams;
    }
    reusable_ = true;
    return 0;
}

void MpvEngine::ReadTracks(const mpv_node &tracks)
{
    if (tracks.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < tracks.u.list->num; ++i) {
            const mpv_node &track = tracks.u.list->values[i];
            if (track.format != MPV_FORMAT_NODE_MAP) continue;
            QByteArray type;
            bool albumArt = false;
            for (int k = 0; k < track.u.list->num; ++k) {
                const QByteArray key = track.u.list->keys[k];
                const mpv_node &value = track.u.list->values[k];
                if (key == "type" && value.format == MPV_FORMAT_STRING) type = value.u.string;
                if (key == "albumart" && value.format == MPV_FORMAT_FLAG) albumArt = value.u.flag;
            }
            if (type == "audio") hasAudio_ = true;
            if (type == "video" && !albumArt) hasPicture_ = true;
        }
    }
}

bool MpvEngine::AtEnd() const
{
    // Only once the audio output has played what it holds is the track heard
    // to its end: the next one loads into this core and would cut it off.
    return eof_ && (seekedToEnd_ || paused_ || eofClock_.hasExpired(DrainLimitMs));
}

double MpvEngine::Duration()
{
    if (eventsQueued_) DrainEvents();
    return duration_;
}

double MpvEngine::Position()
{
    if (eventsQueued_) DrainEvents();
    if (AtEnd()) return duration_;
    // A duration can be an estimate that the playing time overtakes: only the
    // end itself counts as the end.
    return duration_ > 0 ? std::min(position_, std::nextafter(duration_, 0.0)) : position_;
}

int32_t MpvEngine::SetFlag(const char *name, bool value)
{
    int flag = value ? 1 : 0;
    return mpv_set_property_async(core(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::Command(std::initializer_list<const char *> args)
{
    std::vector<const char *> list(args);
    list.push_back(nullptr);
    mpv_command_async(core(), 0, list.data());
}

int32_t MpvEngine::Stop()
{
    SetFlag("pause", true);
    return SetPosition(0);
}

int32_t MpvEngine::SetPosition(double seconds)
{
    // The engine answers later; the position is known now.
    position_ = seconds;
    eof_ = duration_ > 0 && seconds >= duration_;
    seekedToEnd_ = eof_;
    if (eof_) eofClock_.start();
    const QByteArray at = QByteArray::number(seconds, 'f', 6);
    const char *args[] = {"seek", at.constData(), "absolute+exact", nullptr};
    return mpv_command_async(core(), 0, args);
}

int32_t MpvEngine::SetVolume(int32_t hundredthsDb)
{
    // mpv's volume is a percentage on a cubic scale.
    const double percent =
        hundredthsDb <= -10000 ? 0.0 : 100.0 * std::cbrt(std::pow(10.0, hundredthsDb / 2000.0));
    const int32_t key = int32_t(std::lround(percent * 1000));
    if (key == volumePercentTimes1000_) return 0;  // ten ticks a second: only changes go out
    volumePercentTimes1000_ = key;
    return mpv_set_property_async(core(), 0, "volume", MPV_FORMAT_DOUBLE,
                                  const_cast<double *>(&percent));
}

bool MpvEngine::SetOutput(const QByteArray &output, qint64 window)
{
    if (core_->output == output && core_->window == window) return false;
    mpv_set_property(core(), "wid", MPV_FORMAT_INT64, &window);
    // A new output is opened for the picture playing now; one on another
    // window is closed first, as the same name would not open it again.
    if (core_->output == output) mpv_set_property_string(core(), "vo", "null");
    mpv_set_property_string(core(), "vo", output.constData());
    core_->output = output;
    core_->window = window;
    return true;
}

void MpvEngine::OpenNativeOutput(qint64 window)
{
    QByteArray &chosen = ChosenOutput();
    if (!chosen.isEmpty()) {
        if (SetOutput(chosen, window)) ReadPictureAgain();
        return;
    }
    SpareDescriptorZero();
    // The output is open, or failed, once the property is set.
    const bool opened = SetOutput(ProbedOutput, window);
    SpareDescriptorZero();
    char *current = mpv_get_property_string(core(), "current-vo");
    const QByteArray output(current ? current : "");
    mpv_free(current);
    if (QByteArray(ProbedOutput).split(',').contains(output)) chosen = output;
    if (opened) ReadPictureAgain();
}

void MpvEngine::ReadPictureAgain()
{
    // mpv refreshes the picture for a new output itself, but on a file it
    // has read to its end that refresh at times brings no frame, and the
    // output stays empty (mpv 0.35). An exact seek to where playback is
    // reads the picture there again.
    double at = 0;
    if (mpv_get_property(core(), "time-pos", MPV_FORMAT_DOUBLE, &at) < 0) return;
    const QByteArray position = QByteArray::number(at, 'f', 6);
    const char *args[] = {"seek", position.constData(), "absolute+exact", nullptr};
    mpv_command_async(core(), 0, args);
}

int32_t MpvEngine::AttachVideo(QWidget *panel)
{
    auto *videoPanel = qobject_cast<VideoPanel *>(panel);
    if (!hasPicture_ || !videoPanel) return NoPicture;
    if (const quint64 window = videoPanel->NativeSurface()) {
        // mpv draws into the panel's window itself, and stays on it for the
        // pictures to come. It opens its output once that window is on the
        // screen: one opened into a hidden window never shows itself, and a
        // hidden picture needs no output at all.
        native_ = true;
        videoPanel->ShowSurface(videoPanel->rect());
        const auto open = [this, window] { OpenNativeOutput(qint64(window)); };
        if (videoPanel->SurfaceVisible()) open();
        else connect(videoPanel, &VideoPanel::SurfaceShown, this, open, Qt::SingleShotConnection);
    } else {
        // No window to hand over: frames come through the render API, whose
        // context must exist before the output that uses it.
        if (!VideoPanel::CanShowFrames()) return NoPicture;
        if (!core_->renderer.context && !factory_.CreateRenderer(*core_)) return NoPicture;
        ListenForFrames();
        SetOutput("libmpv", 0);
    }
    panel_ = videoPanel;
    return 0;
}

void MpvEngine::SetVideoRect(const QRect &rect)
{
    videoRect_ = rect;
    if (panel_ && native_) panel_->ShowSurface(rect);
    RenderPending(true);
}

void MpvEngine::RenderPending(bool force)
{
    frameQueued_ = false;
    if (!core_->renderer.context) return;
    const uint64_t flags = mpv_render_context_update(core_->renderer.context);
    if (!(flags & MPV_RENDER_UPDATE_FRAME) && !force) return;
    if (!factory_.MakeCurrent()) return;

    const qreal ratio = panel_ ? panel_->devicePixelRatioF() : 1.0;
    QSize size = videoRect_.size() * ratio;
    if (size.width() < 16 || size.height() < 16) size = QSize(640, 480);
    auto &frame = core_->renderer.frame;
    if (!frame || frame->size() != size) frame = std::make_unique<QOpenGLFramebufferObject>(size);

    mpv_opengl_fbo target{int(frame->handle()), size.width(), size.height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(core_->renderer.context, params);
    // The panel draws the texture from its own context: it must be complete.
    QOpenGLContext::currentContext()->functions()->glFinish();
    factory_.DoneCurrent();
    mpv_render_context_report_swap(core_->renderer.context);
    if (panel_) panel_->ShowFrame(frame->texture(), videoRect_);
}

// ---------------------------------------------------------------------------

MpvEngineFactory::MpvEngineFactory(QList<QPair<QByteArray, QByteArray>> extraOptions)
    : extraOptions_(std::move(extraOptions))
{
}

MpvEngineFactory::~MpvEngineFactory()
{
    // Its renderer needs the GL context, which goes next.
    kept_.reset();
}

QOpenGLContext *MpvEngineFactory::RenderContext()
{
    if (triedGl_) return context_.get();
    triedGl_ = true;
    if (!QGuiApplication::instance()) return nullptr;
    auto context = std::make_unique<QOpenGLContext>();
    context->setShareContext(QOpenGLContext::globalShareContext());
    if (!context->create()) return nullptr;
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid() || !context->makeCurrent(surface.get())) return nullptr;
    context->doneCurrent();
    surface_ = std::move(surface);
    context_ = std::move(context);
    return context_.get();
}

bool MpvEngineFactory::MakeCurrent()
{
    return context_ && context_->makeCurrent(surface_.get());
}

void MpvEngineFactory::DoneCurrent()
{
    if (context_) context_->doneCurrent();
}

std::unique_ptr<MediaEngine> MpvEngineFactory::Create(int32_t *result)
{
    std::unique_ptr<MpvCore> core = std::move(kept_);
    if (!core) core = NewCore(result);
    if (!core) return nullptr;
    *result = 0;
    return std::make_unique<MpvEngine>(*this, std::move(core));
}

void MpvEngineFactory::KeepCore(std::unique_ptr<MpvCore> core)
{
    // One is enough: engines follow one another.
    kept_ = std::move(core);
}

std::unique_ptr<MpvCore> MpvEngineFactory::NewCore(int32_t *result)
{
    auto core = std::make_unique<MpvCore>(*this);
    core->handle.reset(mpv_create());
    if (!core->handle) {
        *result = MPV_ERROR_NOMEM;
        return nullptr;
    }
    // Nothing from the user's mpv set-up, and nothing a media file or address
    // could use to run or fetch code: no scripts, no downloader, no key bindings.
    const QList<QPair<QByteArray, QByteArray>> options = {
        {"config", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"resume-playback", "no"},
        {"save-position-on-quit", "no"},
        {"idle", "yes"},
        // At the end the media stays loaded, and the core pauses once the
        // audio output has played all it holds: the engine's sign of the end.
        {"keep-open", "yes"},
        {"keep-open-pause", "yes"},
        {"audio-display", "no"},
        {"audio-fallback-to-null", "yes"},
        {"network-timeout", QByteArray::number(StreamOpenTimeoutSeconds)},
        {"video-timing-offset", "0"},
        {"gpu-hwdec-interop", "no"},
        // The output is chosen at the first picture (AttachVideo): a core
        // that only ever plays sound loads no OpenGL.
        {"vo", "null"},
        // On its own window mpv takes neither the mouse nor the keys: clicks,
        // keys and the pointer's shape are the video window's. The screen
        // saver is the player's business too.
        {"input-cursor", "no"},
        {"cursor-autohide", "no"},
        {"stop-screensaver", "no"},
    };
    for (const auto &option : options + extraOptions_)
        mpv_set_option_string(core->handle.get(), option.first.constData(), option.second.constData());
    if (const int rc = mpv_initialize(core->handle.get()); rc < 0) {
        *result = rc;
        return nullptr;
    }
    return core;
}

bool MpvEngineFactory::CreateRenderer(MpvCore &core)
{
    if (!RenderContext() || !MakeCurrent()) return false;
    mpv_opengl_init_params glInit{GetProcAddress, nullptr};
    int advanced = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const bool ok = mpv_render_context_create(&core.renderer.context, core.handle.get(), params) >= 0;
    DoneCurrent();
    if (!ok) core.renderer.context = nullptr;
    return ok;
}
