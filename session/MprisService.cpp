#include "session/MprisService.h"

#include "app/Player.h"
#include "platform/MediaEngine.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/PathNames.h"
#include "session/RemoteOpen.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QUrl>
#include <QTimer>
#include <cmath>
#include <unistd.h>

namespace {
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString NoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
// A position further than this from where the last notice and the time
// since put it has jumped: a seek, told as one. Ticks come ten times a
// second, so playing never drifts this far between two.
constexpr double SeekJumpSeconds = 1.0;

qlonglong Microseconds(double seconds)
{
    return qlonglong(std::llround(seconds * 1e6));
}
}  // namespace

// ---- org.mpris.MediaPlayer2

MprisRootAdaptor::MprisRootAdaptor(MprisService *service) : QDBusAbstractAdaptor(service), service_(service) {}

QStringList MprisRootAdaptor::SupportedUriSchemes() const
{
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mms")};
}

QStringList MprisRootAdaptor::SupportedMimeTypes() const
{
    return MimeTypesOf(service_->player.State.Extensions);
}

void MprisRootAdaptor::Quit()
{
    // After the answer has left: the normal close, which saves everything.
    Player *player = &service_->player;
    QTimer::singleShot(0, service_, [player] { player->CloseProgram(); });
}

void MprisRootAdaptor::Raise()
{
    service_->player.RaiseMainWindow();
}

// ---- org.mpris.MediaPlayer2.Player

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service) : QDBusAbstractAdaptor(service), service_(service)
{
}

QString MprisPlayerAdaptor::PlaybackStatus() const
{
    return StatusName(ViewOf(service_->player.State).Status);
}

QString MprisPlayerAdaptor::LoopStatus() const
{
    // The play type says whether the list goes on past its end.
    return ViewOf(service_->player.State).Loops ? QStringLiteral("Playlist") : QStringLiteral("None");
}

void MprisPlayerAdaptor::SetLoopStatus(const QString &status)
{
    PlayerState &s = service_->player.State;
    if (status == QLatin1String("Playlist")) {
        // Random goes on past the end already.
        if (s.PlayType != PlayTypeRandom) s.PlayType = PlayTypeCircle;
    } else if (status == QLatin1String("None")) {
        // In order, stopping after the last track: neither sign is lit.
        s.PlayType = PlayTypeOnce;
    } else {
        // One track over and over is no play type of the player's.
        service_->RefuseCall(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                             QStringLiteral("velmot does not repeat a single track"));
        return;
    }
    service_->Commanded();
}

bool MprisPlayerAdaptor::Shuffle() const
{
    return service_->player.State.PlayType == PlayTypeRandom;
}

void MprisPlayerAdaptor::SetShuffle(bool shuffle)
{
    // The play-type indicators of the main window.
    PlayerState &s = service_->player.State;
    if (shuffle == (s.PlayType == PlayTypeRandom)) return;
    s.PlayType = shuffle ? PlayTypeRandom : PlayTypeCircle;
    service_->Commanded();
}

QVariantMap MprisPlayerAdaptor::Metadata() const
{
    const PlayerState &s = service_->player.State;
    const MprisView v = ViewOf(s);
    QVariantMap metadata;
    metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(service_->TrackId()));
    if (v.File.isEmpty()) return metadata;
    metadata.insert(QStringLiteral("xesam:url"), UrlOfTrack(v.File));
    // A station's song, else the file's own title, else its name.
    QString title = v.Title.isEmpty() ? v.Tags.Title : v.Title;
    if (title.isEmpty()) title = ShownText(DisplayNameView(v.File));
    metadata.insert(QStringLiteral("xesam:title"), title);
    if (!v.Tags.Artist.isEmpty()) metadata.insert(QStringLiteral("xesam:artist"), QStringList{v.Tags.Artist});
    if (!v.Tags.Album.isEmpty()) metadata.insert(QStringLiteral("xesam:album"), v.Tags.Album);
    if (v.Tags.TrackNumber > 0) metadata.insert(QStringLiteral("xesam:trackNumber"), v.Tags.TrackNumber);
    const QString cover = service_->CoverUrl(v.File, v.Tags.EmbeddedPicture);
    if (!cover.isEmpty()) metadata.insert(QStringLiteral("mpris:artUrl"), cover);
    if (v.Duration > 0) metadata.insert(QStringLiteral("mpris:length"), Microseconds(v.Duration));
    return metadata;
}

double MprisPlayerAdaptor::Volume() const
{
    return VolumeOfLevel(service_->player.State.VolumeLevel);
}

void MprisPlayerAdaptor::SetVolume(double volume)
{
    // The media tick passes the level on to the engine, as it does the volume bar's.
    service_->player.State.VolumeLevel = LevelOfVolume(volume);
    service_->Commanded();
}

qlonglong MprisPlayerAdaptor::Position() const
{
    return Microseconds(service_->LivePosition());
}

bool MprisPlayerAdaptor::CanGoNext() const { return ViewOf(service_->player.State).CanGoNext; }
bool MprisPlayerAdaptor::CanGoPrevious() const { return ViewOf(service_->player.State).CanGoPrevious; }
bool MprisPlayerAdaptor::CanPlay() const { return ViewOf(service_->player.State).CanPlay; }
bool MprisPlayerAdaptor::CanPause() const { return ViewOf(service_->player.State).CanPause; }
bool MprisPlayerAdaptor::CanSeek() const { return ViewOf(service_->player.State).CanSeek; }

// The buttons of the main window, each behind its own guard.
void MprisPlayerAdaptor::Next()
{
    if (CanGoNext()) StepForward(service_->player);
    service_->Commanded();
}

void MprisPlayerAdaptor::Previous()
{
    if (CanGoPrevious()) StepBack(service_->player);
    service_->Commanded();
}

void MprisPlayerAdaptor::Pause()
{
    const PlayerState &s = service_->player.State;
    if (CanPlay() && s.PlayState == PlaybackState::Playing) PausePlayback(service_->player);
    service_->Commanded();
}

void MprisPlayerAdaptor::PlayPause()
{
    // A track that opens has nothing to pause yet: it is called off, as the
    // main window's play button does.
    if (service_->player.State.OpenPending) Stop();
    else if (service_->player.State.PlayState == PlaybackState::Playing) Pause();
    else Play();
}

void MprisPlayerAdaptor::Stop()
{
    const PlayerState &s = service_->player.State;
    if (s.PlayState != PlaybackState::Stopped || s.OpenPending) StopPlayback(service_->player);
    service_->Commanded();
}

void MprisPlayerAdaptor::Play()
{
    // Resumes a paused track, else starts the current one, unless it is opening.
    const PlayerState &s = service_->player.State;
    if (CanPlay() && s.PlayState != PlaybackState::Playing && !s.OpenPending) PlayCurrent(service_->player);
    service_->Commanded();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (!CanSeek()) return;
    const double target = service_->LivePosition() + double(offset) / 1e6;
    // Past the end is the next track; before the start, the start.
    if (target >= ViewOf(service_->player.State).Duration) {
        Next();
        return;
    }
    SeekToPosition(service_->player, std::max(target, 0.0));
    service_->TellSeeked();
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // A request for a track that is no longer the current one is stale.
    if (trackId != service_->TrackId() || !CanSeek()) return;
    const double seconds = double(position) / 1e6;
    if (seconds < 0 || seconds > ViewOf(service_->player.State).Duration) return;
    SeekToPosition(service_->player, seconds);
    service_->TellSeeked();
}

void MprisPlayerAdaptor::OpenUri(const QString &uri)
{
    if (!service_->CallerIsOwner()) return;
    const QByteArray track = TrackOfUri(uri);
    if (track.isEmpty()) {
        service_->RefuseCall(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                             QStringLiteral("velmot opens file:, http:, https: and mms: addresses, not %1").arg(uri));
        return;
    }
    service_->opener.Open({track}, false);
}

// ---- The service

MprisService::MprisService(Player &player, RemoteOpen &opener, QDBusConnection bus)
    : player(player), opener(opener), bus_(std::move(bus))
{
    new MprisRootAdaptor(this);
    playerAdaptor_ = new MprisPlayerAdaptor(this);
}

MprisService::~MprisService()
{
    if (name_.isEmpty()) return;
    bus_.unregisterObject(QString::fromLatin1(ObjectPath));
    bus_.unregisterService(name_);
}

bool MprisService::Connect()
{
    if (!bus_.isConnected() || !bus_.interface()) return false;
    if (!bus_.registerObject(QString::fromLatin1(ObjectPath), this)) return false;
    // Another player of ours in this session (another settings folder) has
    // the name: MPRIS's form of a name for one more instance.
    const QStringList names = {QString::fromLatin1(BusName),
                               QStringLiteral("%1.instance%2").arg(QLatin1String(BusName)).arg(::getpid())};
    for (const QString &name : names) {
        const auto reply = bus_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                             QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            name_ = name;
            told_ = ViewOf(player.State);
            toldPosition_ = LivePosition();
            sinceNotice_.start();
            return true;
        }
    }
    bus_.unregisterObject(QString::fromLatin1(ObjectPath));
    return false;
}

QDBusObjectPath MprisService::TrackId() const
{
    const MprisView now = ViewOf(player.State);
    if (now.File.isEmpty()) return QDBusObjectPath(NoTrack);
    // A track made current since the last notice already has its own id.
    const quint64 serial = trackSerial_ + (now.File != told_.File || now.Index != told_.Index);
    return QDBusObjectPath(QStringLiteral("/org/velmot/track/%1").arg(serial));
}

double MprisService::LivePosition() const
{
    const PlayerState &s = player.State;
    if (s.LastResult != 0 || !s.MediaPosition || s.PlayState == PlaybackState::Stopped) return 0;
    return s.MediaPosition->Position();
}

void MprisService::TellSeeked()
{
    // Told here, once: the notice of the other changes sees no jump.
    toldPosition_ = LivePosition();
    sinceNotice_.restart();
    NoticeChanges();
    toldPosition_ = player.State.Position;
    Q_EMIT playerAdaptor_->Seeked(Microseconds(toldPosition_));
}

bool MprisService::CallerIsOwner()
{
    if (!calledFromDBus()) return true;
    const auto uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == ::getuid()) return true;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("velmot takes files from its own user only"));
    return false;
}

void MprisService::RefuseCall(const QString &error, const QString &text)
{
    if (calledFromDBus()) sendErrorReply(error, text);
}

QVariantMap MprisService::ChangedProperties(const MprisView &now) const
{
    QVariantMap changed;
    const auto tell = [&](bool differs, const char *name, const QVariant &value) {
        if (differs) changed.insert(QString::fromLatin1(name), value);
    };
    tell(now.Status != told_.Status, "PlaybackStatus", StatusName(now.Status));
    tell(now.Loops != told_.Loops, "LoopStatus", playerAdaptor_->LoopStatus());
    tell(now.Shuffle != told_.Shuffle, "Shuffle", now.Shuffle);
    tell(now.VolumeLevel != told_.VolumeLevel, "Volume", VolumeOfLevel(now.VolumeLevel));
    tell(now.CanPlay != told_.CanPlay, "CanPlay", now.CanPlay);
    tell(now.CanPause != told_.CanPause, "CanPause", now.CanPause);
    tell(now.CanGoNext != told_.CanGoNext, "CanGoNext", now.CanGoNext);
    tell(now.CanGoPrevious != told_.CanGoPrevious, "CanGoPrevious", now.CanGoPrevious);
    tell(now.CanSeek != told_.CanSeek, "CanSeek", now.CanSeek);
    tell(now.File != told_.File || now.Index != told_.Index || now.Duration != told_.Duration ||
             now.Title != told_.Title || now.Tags != told_.Tags,
         "Metadata", playerAdaptor_->Metadata());
    return changed;
}

QString MprisService::CoverUrl(const QByteArray &track, bool embedded) const
{
    if (track == coverTrack_ && embedded == coverEmbedded_) return coverUrl_;
    coverTrack_ = track;
    coverEmbedded_ = embedded;
    coverUrl_.clear();
    if (track.isEmpty() || IsStreamUrl(track)) return coverUrl_;
    const QDir folder = QFileInfo(QFile::decodeName(track)).dir();
    static const QStringList names = {
        QStringLiteral("cover.jpg"),  QStringLiteral("cover.png"),  QStringLiteral("folder.jpg"),
        QStringLiteral("folder.png"), QStringLiteral("front.jpg"),  QStringLiteral("front.png"),
        QStringLiteral("albumart.jpg"), QStringLiteral("albumart.png"),
    };
    const QStringList found = folder.entryList(names, QDir::Files | QDir::Readable);
    // In the order of the names above, whatever the case of the file's.
    for (const QString &name : names) {
        for (const QString &file : found) {
            if (file.compare(name, Qt::CaseInsensitive) == 0) {
                coverUrl_ = QUrl::fromLocalFile(folder.absoluteFilePath(file)).toString(QUrl::FullyEncoded);
                return coverUrl_;
            }
        }
    }
    if (!embedded) return coverUrl_;
    // The file's own picture, written once to the cache; told when it is there.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                          QStringLiteral("/velmot/covers/") +
                          QString::fromLatin1(QCryptographicHash::hash(track, QCryptographicHash::Sha256).toHex()) +
                          QStringLiteral(".png");
    if (QFileInfo::exists(cache)) {
        coverUrl_ = QUrl::fromLocalFile(cache).toString(QUrl::FullyEncoded);
    } else if (!coverAsked_.contains(track)) {
        coverAsked_.insert(track);
        auto *self = const_cast<MprisService *>(this);
        player.Engines.SaveEmbeddedPicture(track, cache, self, [self, track](bool written) {
            if (!written || track != self->coverTrack_) return;
            self->coverTrack_.clear();  // looked up again, and found
            self->TellMetadata();
        });
    }
    return coverUrl_;
}

void MprisService::TellMetadata()
{
    if (name_.isEmpty() || !playerAdaptor_) return;
    QDBusMessage changed = QDBusMessage::createSignal(QString::fromLatin1(ObjectPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    changed << QStringLiteral("org.mpris.MediaPlayer2.Player")
            << QVariantMap{{QStringLiteral("Metadata"), playerAdaptor_->Metadata()}} << QStringList();
    bus_.send(changed);
}

void MprisService::Commanded()
{
    player.ChangeLikely();
    NoticeChanges();
}

void MprisService::NoticeChanges()
{
    if (name_.isEmpty()) return;
    const MprisView now = ViewOf(player.State);
    const double position = LivePosition();
    const double elapsed = sinceNotice_.restart() / 1000.0;
    const bool newTrack = now.File != told_.File || now.Index != told_.Index;
    // Playing since the last notice moved the position on by the time between.
    const bool played = now.Status == PlaybackState::Playing && told_.Status == PlaybackState::Playing;
    const double expected = toldPosition_ + (played ? elapsed : 0);
    const bool jumped = !newTrack && now.Duration > 0 && now.Status != PlaybackState::Stopped && std::abs(position - expected) > SeekJumpSeconds;
    toldPosition_ = position;
    if (!(now == told_)) {
        // Metadata is read with the new track's id, which the serial then becomes.
        const QVariantMap changed = ChangedProperties(now);
        if (newTrack) ++trackSerial_;
        told_ = now;
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(ObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        signal << PlayerInterface << changed << QStringList();
        bus_.send(signal);
    }
    if (jumped) Q_EMIT playerAdaptor_->Seeked(Microseconds(position));
}
