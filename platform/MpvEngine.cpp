#include "platform/MpvEngine.h"

#include "platform/FileNames.h"
#include "platform/MpvLibrary.h"
#include "platform/VideoPanel.h"
#include "platform/XspfList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QGuiApplication>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cmath>

namespace {

// A station's title as the station sent it: UTF-8 mostly, but older
// Shoutcast servers send Windows-1252 (Latin-1 with quotes and dashes), and
// some send control characters. Shown in one line.
QString StationTitleText(const char *bytes)
{
    const QByteArrayView raw(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(raw);
    if (utf8.hasError()) {
        QStringDecoder windows("windows-1252", QStringDecoder::Flag::Stateless);
        text = windows.isValid() ? QString(windows(raw)) : QString::fromLatin1(raw);
    }
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char(' ');
    return text.simplified();
}

// Failure codes of our own, next to mpv's negative error codes.
constexpr int32_t NoPicture = 1;
constexpr int32_t NoStreams = 2;
constexpr int32_t OpenTimedOut = 3;
constexpr int32_t NotLoaded = 4;
constexpr int32_t EmptyFile = 5;
constexpr int32_t ListsTooDeep = 6;

// mpv would probe an empty file with every demuxer it has, at a cost of
// some 60 ms each time: a pass over a folder of them would keep a core busy.
// It is told as empty, by an open of its own (never queued).
bool IsEmptyFile(const QByteArray &path)
{
    if (IsStreamUrl(path)) return false;
    const QFileInfo file(QFile::decodeName(path));
    return file.isFile() && file.size() == 0;
}

// A station's list may name another list; one that names itself, or two
// that name each other, would be asked for without end.
constexpr int MaxListDepth = 5;

// Tags of observed properties and of the answers to our own questions.
enum Observed : uint64_t {
    DurationProp = 1, TimePosProp, EofProp, PauseProp, TitleProp, TagsProp,
    // Answers asked for once an entry has loaded; the entry's id goes above
    // the low byte, so that an answer about an entry before is known as such.
    TracksReply, DurationReply, SeekableReply, SizeReply,
};
constexpr uint64_t ObservedTags[] = {DurationProp, TimePosProp, EofProp, PauseProp, TitleProp, TagsProp};

// What is asked of an entry once it has loaded (or is held at the gate).
struct LoadAnswer {
    Observed what;
    const char *property;
    mpv_format format;
};
constexpr LoadAnswer LoadAnswers[] = {
    {TracksReply, "track-list", MPV_FORMAT_NODE},
    {DurationReply, "duration", MPV_FORMAT_DOUBLE},
    {SeekableReply, "seekable", MPV_FORMAT_FLAG},
    {SizeReply, "file-size", MPV_FORMAT_INT64},
};

// What mpv's track list holds: sound, a picture, a picture of the file's own (album art).
struct TrackKinds {
    bool sound = false;
    bool picture = false;
    bool albumArt = false;
};
TrackKinds ReadTrackKinds(const mpv_node &tracks)
{
    TrackKinds kinds;
    if (tracks.format != MPV_FORMAT_NODE_ARRAY) return kinds;
    for (int i = 0; i < tracks.u.list->num; ++i) {
        const mpv_node &track = tracks.u.list->values[i];
        if (track.format != MPV_FORMAT_NODE_MAP) continue;
        QByteArrayView type;
        bool albumArt = false;
        for (int k = 0; k < track.u.list->num; ++k) {
            const QByteArrayView key(track.u.list->keys[k]);
            const mpv_node &value = track.u.list->values[k];
            if (key == "type" && value.format == MPV_FORMAT_STRING) type = value.u.string;
            if (key == "albumart" && value.format == MPV_FORMAT_FLAG) albumArt = value.u.flag;
        }
        kinds.sound |= type == "audio";
        kinds.picture |= type == "video" && !albumArt;
        kinds.albumArt |= type == "video" && albumArt;
    }
    return kinds;
}

// The tags of mpv's "metadata" map; its keys are spelt as the file spells them.
TrackTags ReadTags(const mpv_node &metadata)
{
    TrackTags tags;
    if (metadata.format != MPV_FORMAT_NODE_MAP) return tags;
    for (int i = 0; i < metadata.u.list->num; ++i) {
        const mpv_node &value = metadata.u.list->values[i];
        if (value.format != MPV_FORMAT_STRING) continue;
        const QByteArray key = QByteArray(metadata.u.list->keys[i]).toLower();
        const QString text = QString::fromUtf8(value.u.string).trimmed();
        if (key == "title") tags.Title = text;
        else if (key == "artist") tags.Artist = text;
        else if (key == "album") tags.Album = text;
        else if (key == "track" || key == "tracknumber") tags.TrackNumber = std::max(0, text.section('/', 0, 0).toInt());
    }
    return tags;
}

// After mpv has sent the last of a media out, the audio output still plays
// what it holds, and mpv pauses at the end (keep-open) once it has played it.
// Should that pause never come, the end counts after this long all the same.
constexpr qint64 DrainLimitMs = 2000;

// After a seek, mpv may still report a position it read before the seek ran:
// positions further than SeekSlack from the target are taken as such, for
// at most SeekSettleMs (a seek mpv clamps lands elsewhere).
constexpr double SeekSlack = 0.5;
constexpr qint64 SeekSettleMs = 1000;

void *GetProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// mpv's output on a native window: its GPU renderer where the machine has a
// GPU to render with (a render node, /dev/dri/renderD*), else plain X11
// images. Without one OpenGL could only be emulated in software: mpv would
// load Mesa's software renderer (libLLVM, some 40 MiB, never unloaded) only
// to refuse it, and X11 images are cheaper there by far.
QByteArray ProbedOutput()
{
    static const QByteArray outputs = [] {
        const QDir nodes(QStringLiteral("/dev/dri"), QStringLiteral("renderD*"), QDir::Name, QDir::System);
        return nodes.entryList().isEmpty() ? QByteArray("x11") : QByteArray("gpu,x11");
    }();
    return outputs;
}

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

// For each demuxer it tries on a file, mpv takes a 10 MB probe buffer, which
// glibc gives back to the system when it is freed; the next try faults it in
// again, some 60 ms for each broken file. While opens fail one after another
// (a pass over a folder of broken files), freed memory is kept for the next
// try; once something opens, or nothing more is tried, it goes back.
void KeepFreedMemory(bool keep)
{
    static std::atomic<bool> kept{false};
    if (kept.exchange(keep) == keep) return;
    mallopt(M_MMAP_THRESHOLD, keep ? 32 << 20 : 128 << 10);
    mallopt(M_TRIM_THRESHOLD, keep ? 64 << 20 : 128 << 10);
    if (!keep) malloc_trim(0);
}

// A file held at the gate for its picture's output plays on after this long without it.
constexpr int HoldLimitMs = 1000;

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

PictureGate::~PictureGate()
{
    if (thread_.joinable()) thread_.join();
}

void PictureGate::Start(mpv_handle *core)
{
    client_ = mpv_create_client(core, "picture-gate");
    if (!client_) return;
    if (mpv_hook_add(client_, 0, "on_preloaded", 0) < 0) {
        mpv_destroy(client_);
        client_ = nullptr;
        return;
    }
    thread_ = std::thread([this] { Watch(); });
}

void PictureGate::Watch()
{
    for (;;) {
        const mpv_event *event = mpv_wait_event(client_, -1);
        if (event->event_id == MPV_EVENT_SHUTDOWN) break;
        if (event->event_id != MPV_EVENT_HOOK) continue;
        const uint64_t hook = static_cast<const mpv_event_hook *>(event->data)->id;
        // The core waits for this thread: it answers at once.
        mpv_node tracks{};
        bool picture = false;
        if (mpv_get_property(client_, "track-list", MPV_FORMAT_NODE, &tracks) >= 0) {
            picture = ReadTrackKinds(tracks).picture;
            mpv_free_node_contents(&tracks);
        }
        int64_t entry = 0;
        int64_t position = -1;
        if (picture && mpv_get_property(client_, "playlist-playing-pos", MPV_FORMAT_INT64, &position) >= 0 && position >= 0) {
            const QByteArray id = "playlist/" + QByteArray::number(position) + "/id";
            mpv_get_property(client_, id.constData(), MPV_FORMAT_INT64, &entry);
        }
        std::lock_guard lock(mutex_);
        if (!picture || entry <= 0 || !notify_) {
            mpv_hook_continue(client_, hook);
            continue;
        }
        hook_ = hook;
        entry_ = entry;
        notify_();
    }
    {
        std::lock_guard lock(mutex_);
        hook_ = 0;
    }
    mpv_destroy(client_);
}

void PictureGate::SetNotify(std::function<void()> notify)
{
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
}

int64_t PictureGate::HeldEntry()
{
    std::lock_guard lock(mutex_);
    return hook_ != 0 ? entry_ : 0;
}

void PictureGate::Release()
{
    std::lock_guard lock(mutex_);
    if (hook_ == 0) return;
    mpv_hook_continue(client_, hook_);
    hook_ = 0;
    entry_ = 0;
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
    mpv_observe_property(core(), TitleProp, "metadata/by-key/icy-title", MPV_FORMAT_STRING);
    mpv_observe_property(core(), TagsProp, "metadata", MPV_FORMAT_NODE);
    // mpv calls back from its own threads: only flags and a queued call happen
    // there. While a tick of the player is planned, it takes the events: a
    // playing file reports its position some fifteen times a second, and
    // waking the player for each cost more than all else it does meanwhile.
    mpv_set_wakeup_callback(
        core(),
        [](void *self) {
            auto *engine = static_cast<MpvEngine *>(self);
            engine->eventsQueued_ = true;
            // While an open goes on its news is taken at once: the player
            // waits for its outcome to play.
            if (engine->opening_.load() != Opening::Pending && SteadyMs() <= engine->tickDueMs_.load()) return;
            engine->PostDrain();
        },
        this);
    // mpv calls back once for news that come while the queue was last seen
    // empty, and not again until it is emptied. News that came since the
    // drain above (the reports of the properties just observed, or of the
    // open the engine before called off) found no one to call: the queue is
    // emptied once more, which calls back for the next.
    eventsQueued_ = true;
    PostDrain();
    ListenForFrames();
    // A file held at the gate is taken in as soon as it is held, not at the
    // next tick: the video window opens, and the core goes on, meanwhile.
    core_->gate.SetNotify([this] {
        eventsQueued_ = true;
        PostDrain();
    });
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
    core_->gate.SetNotify(nullptr);
    mpv_set_wakeup_callback(core(), nullptr, nullptr);
    if (core_->renderer.context) mpv_render_context_set_update_callback(core_->renderer.context, nullptr, nullptr);
    for (uint64_t tag : ObservedTags) mpv_unobserve_property(core(), tag);
    if (!reusable_) return;
    // An open under way is called off; what it still reports is the next
    // engine's to ignore, as it is not of its entries.
    if (opening_ == Opening::Pending) Command({"stop"});
    core_->gate.Release();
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

bool MpvEngine::Ours(int64_t id) const
{
    return std::any_of(entries_.begin(), entries_.end(), [id](const ListEntry &e) { return e.id == id; });
}

void MpvEngine::StartEntry(int64_t id)
{
    started_ = true;
    entry_ = id;
    duration_ = 0;
    position_ = 0;
    seekClock_.invalidate();
    eof_ = false;
    loaded_ = false;
    answersDue_ = 0;
    hasAudio_ = hasPicture_ = false;
    seekable_ = sizeKnown_ = true;
    title_.clear();
    tags_ = {};
    embeddedPicture_ = false;
}

void MpvEngine::Ask(uint64_t what, const char *property, int format)
{
    answersDue_ |= 1u << what;
    mpv_get_property_async(core(), what | uint64_t(entry_) << 8, property, mpv_format(format));
}

void MpvEngine::Handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        const int64_t id = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        // Without the id from loadfile (an older mpv), the first file started is ours.
        if (entries_.empty() && opening_ == Opening::Pending) entries_ = {{id, 0}};
        if (queuedEntry_ != 0 && id == queuedEntry_) {
            // mpv went on to the queued track, without a gap: from here on it
            // is ours, and it is being opened as any other.
            entries_ = {{id, 0}};
            queuedEntry_ = 0;
            movedOn_ = true;
            opening_ = Opening::Pending;
            openClock_.start();
            path_ = queuedPath_;
            expanded_ = xspfTried_ = false;
            lastFailure_ = 0;
            detail_.clear();
        }
        if (Ours(id)) StartEntry(id);
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        // Until then the values are those of the file played before; mpv
        // reports each of ours once it differs from what it reported.
        if (!started_) break;
        const auto *p = static_cast<const mpv_event_property *>(event.data);
        const bool has = p->format != MPV_FORMAT_NONE && p->data;
        switch (event.reply_userdata) {
        case DurationProp: duration_ = has ? *static_cast<double *>(p->data) : 0; break;
        case TimePosProp: {
            if (!has) break;
            const double reported = *static_cast<double *>(p->data);
            const bool seeking = seekClock_.isValid() && !seekClock_.hasExpired(SeekSettleMs);
            // Read before the last seek ran: the target stands.
            if (seeking && std::abs(reported - seekTarget_) > SeekSlack) break;
            seekClock_.invalidate();
            position_ = reported;
            break;
        }
        case EofProp: {
            const bool eof = has && *static_cast<int *>(p->data);
            if (eof && !eof_) eofClock_.start();
            eof_ = eof;
            break;
        }
        case PauseProp: paused_ = has && *static_cast<int *>(p->data); break;
        case TitleProp:
            title_ = has && p->format == MPV_FORMAT_STRING ? StationTitleText(*static_cast<char **>(p->data)) : QString();
            break;
        case TagsProp:
            tags_ = has && p->format == MPV_FORMAT_NODE ? ReadTags(*static_cast<mpv_node *>(p->data)) : TrackTags();
            break;
        }
        break;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        const uint64_t what = event.reply_userdata & 0xff;
        // Asked about an entry before this one, or by an engine before this one.
        if (!loaded_ || int64_t(event.reply_userdata >> 8) != entry_ || !(answersDue_ & 1u << what)) break;
        answersDue_ &= ~(1u << what);
        TakeAnswer(what, *static_cast<const mpv_event_property *>(event.data), event.error >= 0);
        SettleOpen();
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        // mpv loads one entry at a time: this is the one it started last.
        if (!started_ || loaded_) break;
        loaded_ = true;
        // Asked, not read: the answers come through the event queue, so this
        // thread never waits on the core while a frame may be due.
        for (const LoadAnswer &answer : LoadAnswers) Ask(answer.what, answer.property, answer.format);
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        // The end of a file played before ours, cut off by our load.
        if (!end || opening_ != Opening::Pending) break;
        const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                        [end](const ListEntry &e) { return e.id == end->playlist_entry_id; });
        if (entry == entries_.end()) break;
        const int depth = entry->depth;
        entries_.erase(entry);
        if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
            // A playlist: its entries take its place, and mpv goes on with the
            // first; after them, with what followed the list.
            expanded_ = true;
            if (end->playlist_insert_num_entries > 0 && depth + 1 > MaxListDepth) {
                Command({"stop"});
                FailOpen(ListsTooDeep);
                break;
            }
            for (int i = 0; i < end->playlist_insert_num_entries; ++i)
                entries_.push_back({end->playlist_insert_id + i, depth + 1});
            if (entries_.empty()) FailOpen(NotLoaded);
            break;
        }
        const int32_t reason = end->reason == MPV_END_FILE_REASON_ERROR ? end->error : NotLoaded;
        // mpv goes on with the next entry of ours by itself; the open fails
        // with the last one.
        if (!entries_.empty()) lastFailure_ = reason;
        else EntryFailed(reason);
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        // The first error of an open says why it failed better than its
        // code does: "http: HTTP error 404 Not Found".
        // "Failed to open ..." only says that it failed.
        const auto *message = static_cast<const mpv_event_log_message *>(event.data);
        // mpv queues its messages apart from its events: they may come
        // after the end of the file they tell of.
        const bool opening = opening_ == Opening::Pending || (opening_ == Opening::Over && openResult_ != 0);
        if (!opening || !detail_.isEmpty() || !message || !message->text) break;
        const QString text = QString::fromUtf8(message->text).trimmed();
        if (!text.startsWith(QLatin1String("Failed to open"))) detail_ = text;
        break;
    }
    case MPV_EVENT_SHUTDOWN:
        reusable_ = false;
        if (opening_ == Opening::Pending) FailOpen(NotLoaded);
        break;
    default:
        break;
    }
}

void MpvEngine::SettleOpen()
{
    if (opening_ != Opening::Pending || !loaded_ || answersDue_ != 0) return;
    if (!hasAudio_ && !hasPicture_) {
        Command({"stop"});
        FailOpen(NoStreams);
        return;
    }
    opening_ = Opening::Over;
    openResult_ = 0;
    KeepFreedMemory(false);
}

void MpvEngine::EntryFailed(int32_t result)
{
    if (result == MPV_ERROR_UNKNOWN_FORMAT && !expanded_ && !xspfTried_) {
        xspfTried_ = true;
        ReadXspf();
        return;
    }
    FailOpen(result);
}

void MpvEngine::ReadXspf()
{
    // Enough for thousands of tracks; anything longer is no list of ours.
    constexpr qint64 Limit = 1 << 20;
    const auto take = [this](const QByteArray &content, const QUrl &address) {
        if (opening_ != Opening::Pending) return;
        const QList<QByteArray> entries = XspfLocations(content, address);
        if (entries.isEmpty()) FailOpen(MPV_ERROR_UNKNOWN_FORMAT);
        else LoadEntries(entries);
    };
    const QByteArray scheme = path_.left(path_.indexOf(':') + 1).toLower();
    if (scheme == "http:" || scheme == "https:") {
        const QUrl address = QUrl::fromEncoded(path_);
        if (!network_) network_ = new QNetworkAccessManager(this);
        QNetworkRequest request(address);
        // As mpv asks: one redirect, never from https to http, no longer than the open may take.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(1);
        request.setTransferTimeout(int(std::max<qint64>(1, OpenTimeoutMs - openClock_.elapsed())));
        QNetworkReply *reply = network_->get(request);
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > Limit) reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, take] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                const bool late = reply->error() == QNetworkReply::TimeoutError ||
                                  reply->error() == QNetworkReply::OperationCanceledError;
                if (opening_ == Opening::Pending) FailOpen(late ? OpenTimedOut : MPV_ERROR_UNKNOWN_FORMAT);
                return;
            }
            take(reply->read(Limit), reply->url());
        });
        return;
    }
    if (scheme.size() > 2) {  // mms: and the like
        FailOpen(MPV_ERROR_UNKNOWN_FORMAT);
        return;
    }
    QFile file(QFile::decodeName(path_));
    if (!file.open(QIODevice::ReadOnly)) {
        FailOpen(MPV_ERROR_UNKNOWN_FORMAT);
        return;
    }
    take(file.read(Limit), QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

void MpvEngine::LoadEntries(const QList<QByteArray> &entries)
{
    expanded_ = true;
    detail_.clear();
    entries_.clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int64_t id = LoadFile(entries[i], i == 0 ? "replace" : "append");
        if (id > 0) entries_.push_back({id, 1});
    }
    if (entries_.empty()) FailOpen(MPV_ERROR_UNKNOWN_FORMAT);
}

void MpvEngine::FailOpen(int32_t result)
{
    KeepFreedMemory(true);
    opening_ = Opening::Over;
    openResult_ = result;
}

QString MpvEngine::FailureText(int32_t result) const
{
    // What the engine said last is the better reason, unless nothing came in
    // time or the lists went round.
    if (result == openResult_ && result != OpenTimedOut && result != ListsTooDeep && !detail_.isEmpty()) return detail_;
    switch (result) {
    case NoStreams: return QStringLiteral("no sound and no picture in it");
    case OpenTimedOut: return QStringLiteral("no answer in time");
    case ListsTooDeep: return QStringLiteral("lists inside lists, more than five deep");
    case NotLoaded: return QStringLiteral("it could not be loaded");
    case EmptyFile: return QStringLiteral("the file is empty");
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
    const bool wasOpening = opening_ == Opening::Pending;
    for (;;) {
        const mpv_event *event = mpv_wait_event(core(), 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        Handle(*event);
    }
    // After the events: the file's start comes before its hold.
    if (!held_ && core_->gate.HeldEntry() != 0) TakeHeldFile();
    if (wasOpening && opening_ == Opening::Over && factory_.news_) factory_.news_();
}

void MpvEngine::TakeHeldFile()
{
    // Another engine's file, or one whose open ended otherwise: nothing here
    // waits for it. Where the output is not known yet (the first picture
    // where OpenGL may serve), it is probed on the picture playing, as before.
    const bool outputKnown = !ChosenOutput().isEmpty() || !ProbedOutput().contains(',');
    if (core_->gate.HeldEntry() != entry_ || !started_ || loaded_ || opening_ != Opening::Pending || !outputKnown) {
        core_->gate.Release();
        return;
    }
    // What the load would have asked, read at once: the core waits at the gate.
    loaded_ = true;
    answersDue_ = 0;
    for (const LoadAnswer &answer : LoadAnswers) {
        union {
            mpv_node node;
            double number;
            int flag;
            int64_t count;
        } value{};
        const bool ok = mpv_get_property(core(), answer.property, answer.format, &value) >= 0;
        TakeAnswer(answer.what, mpv_event_property{answer.property, ok ? answer.format : MPV_FORMAT_NONE, &value}, ok);
        if (ok && answer.format == MPV_FORMAT_NODE) mpv_free_node_contents(&value.node);
    }
    SettleOpen();
    if (opening_ != Opening::Over || openResult_ != 0 || !hasPicture_) {
        core_->gate.Release();
        return;
    }
    held_ = true;
    // A picture no one attaches (a test that never ticks) plays on after a moment.
    const int hold = ++holds_;
    QTimer::singleShot(HoldLimitMs, this, [this, hold] {
        if (held_ && holds_ == hold) LetHeldFileGo();
    });
}

void MpvEngine::LetHeldFileGo()
{
    held_ = false;
    core_->gate.Release();
}

int32_t MpvEngine::BeginOpen(const QByteArray &path)
{
    opening_ = Opening::Pending;
    openClock_.start();
    started_ = false;
    lastFailure_ = 0;
    path_ = path;
    expanded_ = xspfTried_ = false;
    detail_.clear();
    queuedEntry_ = 0;
    movedOn_ = false;
    // A track the user chose gets an audio output in its own format; only a
    // queued one keeps the output of the track before (Queue).
    mpv_set_property_string(core(), "gapless-audio", "weak");
    if (IsEmptyFile(path)) {
        FailOpen(EmptyFile);
        return 0;
    }
    // Load paused: playing starts with Run.
    SetFlag("pause", true);
    // The engine knows its schemes in lower case only; mms: goes out as MMS over HTTP.
    QByteArray target = path;
    if (target.left(5).toLower() == "http:") target = "http:" + target.mid(5);
    else if (target.left(6).toLower() == "https:") target = "https:" + target.mid(6);
    else if (target.left(4).toLower() == "mms:") target = "mmsh:" + target.mid(4);
    const int64_t id = LoadFile(target, "replace");
    if (id < 0) {
        FailOpen(int32_t(id));
        return int32_t(id);
    }
    // The entry it made; an older mpv does not say (0), and the first started is taken.
    entries_.clear();
    if (id > 0) entries_.push_back({id, 0});
    return 0;
}

int64_t MpvEngine::LoadFile(const QByteArray &target, const char *how)
{
    const char *args[] = {"loadfile", target.constData(), how, nullptr};
    mpv_node result{};
    if (const int rc = mpv_command_ret(core(), args, &result); rc < 0) return rc;
    int64_t id = 0;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            const mpv_node &value = result.u.list->values[i];
            if (QByteArrayView(result.u.list->keys[i]) == "playlist_entry_id" && value.format == MPV_FORMAT_INT64)
                id = value.u.int64;
        }
    }
    mpv_free_node_contents(&result);
    return id;
}

int32_t MpvEngine::OpenOutcome()
{
    if (eventsQueued_) DrainEvents();
    if (opening_ == Opening::Pending && openClock_.hasExpired(OpenTimeoutMs)) {
        Command({"stop"});
        FailOpen(lastFailure_ != 0 ? lastFailure_ : OpenTimedOut);
    }
    switch (opening_) {
    case Opening::Pending: return OpenPending;
    case Opening::Over: return openResult_;
    case Opening::None: break;
    }
    return NotLoaded;
}

int32_t MpvEngine::Queue(const QByteArray &path)
{
    ClearQueue();
    // The entries of a list play through, one after the other: nothing is
    // put between them.
    if (expanded_ || opening_ != Opening::Over || openResult_ != 0 || IsEmptyFile(path)) return NotLoaded;
    // The output goes on in the format it has: the queued track joins the
    // one before sample for sample, converted when its format differs.
    mpv_set_property_string(core(), "gapless-audio", "yes");
    const int64_t id = LoadFile(path, "append");
    if (id < 0) return int32_t(id);
    queuedEntry_ = id;
    if (queuedEntry_ == 0) {
        ClearQueue();
        return NotLoaded;
    }
    queuedPath_ = path;
    movedOn_ = false;
    return 0;
}

void MpvEngine::ClearQueue()
{
    if (queuedEntry_ == 0) return;
    queuedEntry_ = 0;
    // All but the entry playing: only the queued track was there besides.
    Command({"playlist-clear"});
}

int32_t MpvEngine::QueuedOutcome()
{
    if (eventsQueued_) DrainEvents();
    if (!movedOn_) return OpenPending;
    const int32_t outcome = OpenOutcome();
    // mpv goes on once it has read the track before to its end; its output
    // still plays what it holds of it for a moment. The queued track is
    // what plays once its own time runs.
    if (outcome == 0 && position_ <= 0.02 && !held_) return OpenPending;
    return outcome;
}

bool MpvEngine::IsLive()
{
    // A stream that can neither seek nor say its size goes on for as long as it is sent.
    return loaded_ && !seekable_ && !sizeKnown_;
}

bool MpvEngine::Ended()
{
    if (eventsQueued_) DrainEvents();
    return AtEnd();
}

QString MpvEngine::StreamTitle()
{
    if (eventsQueued_) DrainEvents();
    return title_;
}

TrackTags MpvEngine::Tags()
{
    if (eventsQueued_) DrainEvents();
    // The tags and the track list come in either order.
    TrackTags tags = tags_;
    tags.EmbeddedPicture = embeddedPicture_;
    return tags;
}

void MpvEngine::TakeAnswer(uint64_t what, const mpv_event_property &answer, bool ok)
{
    const bool has = ok && answer.format != MPV_FORMAT_NONE && answer.data;
    switch (what) {
    case TracksReply:
        if (has && answer.format == MPV_FORMAT_NODE) {
            const TrackKinds kinds = ReadTrackKinds(*static_cast<mpv_node *>(answer.data));
            hasAudio_ |= kinds.sound;
            hasPicture_ |= kinds.picture;
            embeddedPicture_ |= kinds.albumArt;
        }
        break;
    case DurationReply:
        if (has && answer.format == MPV_FORMAT_DOUBLE) duration_ = *static_cast<double *>(answer.data);
        break;
    case SeekableReply: seekable_ = has && *static_cast<int *>(answer.data); break;
    case SizeReply: sizeKnown_ = has; break;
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
    // What a live stream calls its length is what it has buffered.
    return IsLive() ? 0 : duration_;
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
    // Carried out before this returns: mpv runs a call that waits for its
    // answer at once, ahead of those queued without waiting, so a queued
    // stop could land after the next load and end it instead.
    mpv_command(core(), list.data());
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
    seekTarget_ = seconds;
    seekClock_.start();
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
    if (held_) {
        // No decoder has started: the output opens with the first picture.
        if (chosen.isEmpty()) chosen = ProbedOutput();
        SetOutput(chosen, window);
        LetHeldFileGo();
        return;
    }
    if (!chosen.isEmpty()) {
        if (SetOutput(chosen, window)) ReadPictureAgain();
        return;
    }
    SpareDescriptorZero();
    // The output is open, or failed, once the property is set.
    const bool opened = SetOutput(ProbedOutput(), window);
    SpareDescriptorZero();
    char *current = mpv_get_property_string(core(), "current-vo");
    const QByteArray output(current ? current : "");
    mpv_free(current);
    if (ProbedOutput().split(',').contains(output)) chosen = output;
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
    if (!hasPicture_ || !videoPanel) {
        if (held_) LetHeldFileGo();
        return NoPicture;
    }
    if (const quint64 window = videoPanel->NativeSurface()) {
        // mpv draws into the panel's window itself, and stays on it for the
        // pictures to come. It opens its output once that window is on the
        // screen: one opened into a hidden window never shows itself, and a
        // hidden picture needs no output at all.
        native_ = true;
        videoPanel->ShowSurface(videoPanel->rect());
        const auto open = [this, window] { OpenNativeOutput(qint64(window)); };
        if (videoPanel->SurfaceVisible()) {
            open();
        } else {
            connect(videoPanel, &VideoPanel::SurfaceShown, this, open, Qt::SingleShotConnection);
            // The window is shown right after this, or not at all (the user
            // keeps it hidden): then the held file plays on unseen.
            QTimer::singleShot(0, this, [this, hold = holds_] {
                if (held_ && holds_ == hold && !(panel_ && panel_->SurfaceVisible())) LetHeldFileGo();
            });
        }
    } else {
        // No window to hand over: frames come through the render API, whose
        // context must exist before the output that uses it.
        const bool ready = VideoPanel::CanShowFrames() && (core_->renderer.context || factory_.CreateRenderer(*core_));
        if (ready) {
            ListenForFrames();
            SetOutput("libmpv", 0);
        }
        if (held_) LetHeldFileGo();
        if (!ready) return NoPicture;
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
    TakePrepared();
    prepared_.reset();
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

void MpvEngineFactory::Idle()
{
    KeepFreedMemory(false);
}

void MpvEngineFactory::Prepare()
{
    if (preparing_.joinable() || prepared_ || kept_) return;
    // The core's options and its start touch nothing of this thread's: the
    // library's functions load on first use, and mpv's API is thread-safe.
    preparedDone_ = false;
    preparing_ = std::thread([this] {
        if (LoadMpvLibrary()) prepared_ = NewCore(&preparedResult_);
        preparedDone_ = true;
        QMetaObject::invokeMethod(
            &newsContext_, [this] { if (news_) news_(); }, Qt::QueuedConnection);
    });
}

bool MpvEngineFactory::Ready() const
{
    return !preparing_.joinable() || preparedDone_;
}

void MpvEngineFactory::SaveEmbeddedPicture(const QByteArray &path, const QString &imageFile, QObject *context,
                                           std::function<void(bool)> done)
{
    // Where the answer goes, while it is there. A guarded pointer checked on
    // the pool thread could lose its object between the check and the post;
    // here the object's end and the post take turns.
    struct Receiver {
        std::mutex mutex;
        QObject *object = nullptr;
        QMetaObject::Connection watch;  // of its end, cut once the answer is there
    };
    auto receiver = std::make_shared<Receiver>();
    receiver->object = context;
    receiver->watch = QObject::connect(context, &QObject::destroyed, [receiver] {
        const std::lock_guard<std::mutex> lock(receiver->mutex);
        receiver->object = nullptr;
    });
    QThreadPool::globalInstance()->start([path, imageFile, receiver, done] {
        bool written = false;
        QTemporaryDir frames;
        mpv_handle *core = frames.isValid() && LoadMpvLibrary() ? mpv_create() : nullptr;
        if (core) {
            const QByteArray folder = QFile::encodeName(frames.path());
            // Only the picture: no sound, nothing of the user's set-up, no scripts.
            for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QByteArray>>{
                     {"config", "no"}, {"terminal", "no"}, {"load-scripts", "no"}, {"ytdl", "no"},
                     {"osc", "no"}, {"input-default-bindings", "no"}, {"aid", "no"}, {"ao", "null"},
                     {"tls-verify", "yes"},  // a local list may name https addresses
                     {"audio-display", "embedded-first"}, {"vo", "image"}, {"vo-image-format", "png"},
                     {"vo-image-outdir", folder}, {"frames", "1"}, {"image-display-duration", "0"},
                     {"idle", "no"}})
                mpv_set_option_string(core, name, value.constData());
            if (mpv_initialize(core) >= 0) {
                const char *args[] = {"loadfile", path.constData(), nullptr};
                if (mpv_command(core, args) >= 0) {
                    QElapsedTimer waited;
                    waited.start();
                    // Until the file is done with, ten seconds at most.
                    while (!waited.hasExpired(10000)) {
                        const mpv_event *event = mpv_wait_event(core, 0.5);
                        if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN) break;
                    }
                }
            }
            mpv_terminate_destroy(core);
            const QStringList images = QDir(frames.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
            if (!images.isEmpty()) {
                QDir().mkpath(QFileInfo(imageFile).absolutePath());
                QFile::remove(imageFile);
                written = QFile::rename(frames.filePath(images.first()), imageFile) ||
                          QFile::copy(frames.filePath(images.first()), imageFile);
            }
        }
        const std::lock_guard<std::mutex> lock(receiver->mutex);
        if (receiver->object)
            QMetaObject::invokeMethod(
                receiver->object,
                [receiver, done, written] {
                    QObject::disconnect(receiver->watch);
                    done(written);
                },
                Qt::QueuedConnection);
    });
}

void MpvEngineFactory::TakePrepared()
{
    if (preparing_.joinable()) preparing_.join();
}

void MpvEngineFactory::ReleaseKept()
{
    kept_.reset();
    TakePrepared();
    prepared_.reset();
}

std::unique_ptr<MediaEngine> MpvEngineFactory::Create(int32_t *result)
{
    std::unique_ptr<MpvCore> core = std::move(kept_);
    if (!core) {
        TakePrepared();
        core = std::move(prepared_);
    }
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
        // At the end of the last entry the media stays loaded, and the core
        // pauses once the audio output has played all it holds: the engine's
        // sign of the end. Before it, mpv goes on to the next entry: of a
        // list it expanded, or the track queued to follow.
        {"keep-open", "yes"},
        // A queued track (MpvEngine::Queue) is read ahead, so that it joins at once.
        {"prefetch-playlist", "yes"},
        {"keep-open-pause", "yes"},
        {"audio-display", "no"},
        // The sound systems of a Linux desktop, straight. mpv would also try
        // SDL, which only wraps these same ones: on a machine where none
        // answers it waits a tenth of a second to say so, before each open.
        {"ao", "pipewire,pulse,alsa,jack"},
        {"audio-fallback-to-null", "yes"},
        {"network-timeout", QByteArray::number(NetworkTimeoutSeconds)},
        // An https station proves who it is, as a browser asks: a certificate
        // the system trusts, for the name in the address. mpv takes any.
        {"tls-verify", "yes"},
        // A redirect that leads back to itself is asked for twice at most;
        // a station's one redirect (to https, to its server) is followed.
        {"stream-lavf-o", "max_redirects=1"},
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
    // Why an open failed, in mpv's words: an HTTP error is only a warning to it.
    mpv_request_log_messages(core->handle.get(), "warn");
    core->gate.Start(core->handle.get());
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
