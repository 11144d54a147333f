#pragma once
// The player as the desktop's media keys, sound menus and playerctl see it:
// MPRIS 2.2 (the root and Player interfaces) at /org/mpris/MediaPlayer2 on
// the session bus. Its commands are the main window's buttons, with their
// guards; what changed is told after each media tick, and only then.
#include "session/MprisView.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

class Player;
class RemoteOpen;
class MprisService;

class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisService *service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("velmot"); }
    QString DesktopEntry() const { return QStringLiteral("velmot"); }
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public Q_SLOTS:
    void Quit();
    void Raise();

private:
    MprisService *service_;
};

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit MprisPlayerAdaptor(MprisService *service);

    QString PlaybackStatus() const;
    QString LoopStatus() const;
    void SetLoopStatus(const QString &status);
    double Rate() const { return 1.0; }
    void SetRate(double) {}  // one speed only: the range is 1.0 to 1.0
    bool Shuffle() const;
    void SetShuffle(bool shuffle);
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    bool CanControl() const { return true; }

public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    void OpenUri(const QString &uri);

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    MprisService *service_;
};

class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char *ObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char *BusName = "org.mpris.MediaPlayer2.velmot";

    // `opener` takes OpenUri's track, as it takes a second start's files.
    MprisService(Player &player, RemoteOpen &opener, QDBusConnection bus);
    ~MprisService() override;

    // Puts the object on the bus and takes the player's name there (the
    // name of an instance of its own when another player has it). False
    // when there is no bus or it refused.
    bool Connect();
    QString Name() const { return name_; }

    // Compares the state with what the desktop was last told and tells it
    // what changed; a position that jumped is told as a seek.
    void NoticeChanges();
    // A command from the desktop: told like any change, and what it changed
    // (the volume, the play order) is saved soon, as after a click.
    void Commanded();

    // What the adaptors act on.
    Player &player;
    RemoteOpen &opener;
    QDBusObjectPath TrackId() const;
    // The track's position, seconds.
    double LivePosition() const;
    // The picture of a local track's album: a cover file in its folder
    // (cover, folder, front or albumart, .jpg or .png, any case), else the
    // picture the file carries (`embedded`), written once to
    // $XDG_CACHE_HOME/velmot/covers/ and told when it is there; as a file:
    // URL, empty for none and for streams. Looked up once per track.
    QString CoverUrl(const QByteArray &track, bool embedded) const;
    // Tells the desktop the metadata again.
    void TellMetadata();
    void TellSeeked();
    // The caller is the user that runs the player.
    bool CallerIsOwner();
    void RefuseCall(const QString &error, const QString &text);

private:
    QVariantMap ChangedProperties(const MprisView &now) const;

    QDBusConnection bus_;
    QString name_;
    MprisPlayerAdaptor *playerAdaptor_ = nullptr;
    MprisView told_;            // as the desktop was last told
    quint64 trackSerial_ = 0;   // counts the tracks made current; their ids
    double toldPosition_ = 0;   // seconds, at the last notice
    QElapsedTimer sinceNotice_;
    mutable QByteArray coverTrack_;  // the track CoverUrl last looked at
    mutable bool coverEmbedded_ = false;
    mutable QString coverUrl_;       // and what it found
    mutable QSet<QByteArray> coverAsked_;  // tracks whose picture was asked for
};
