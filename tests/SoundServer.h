#pragma once
// A sound server of the test's own: PulseAudio with a null sink and nothing
// else, on a socket in a throw-away folder, so that the player's sound is
// recorded from the sink's monitor and never reaches the machine's speakers.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

// What the recording is taken as: 16-bit mono at this rate.
inline constexpr int RecordingRate = 48000;

class SoundServer {
public:
    SoundServer() = default;
    ~SoundServer()
    {
        StopRecording();
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) server_.kill();
            server_.waitForFinished(5000);
        }
    }

    // Starts the server and waits until it answers; false with the reason in *why.
    bool Start(QString *why)
    {
        if (!dir_.isValid()) return Fail(why, "no temporary folder");
        // The sink renders only as far ahead as its monitor's reader asks and
        // never rewinds: the recording then holds what was played, in the
        // order and at the time it was played.
        const QByteArray script = "load-module module-null-sink sink_name=" + SinkName() +
                                  " rate=48000 channels=2 norewinds=1\n"
                                  "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                                  QFile::encodeName(Socket()) + "\n"
                                  "set-default-sink " + SinkName() + "\n";
        QFile file(dir_.filePath("server.pa"));
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            return Fail(why, "cannot write the server's start script");
        file.close();

        // Everything the server keeps goes to the throw-away folder, and it
        // runs the same for root (as on CI) as for a user.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir_.path());
        env.insert("XDG_RUNTIME_DIR", dir_.path());
        env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
        env.insert("XDG_STATE_HOME", dir_.filePath("state"));
        env.remove("PULSE_SERVER");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        server_.setProcessEnvironment(env);
        server_.setStandardOutputFile(dir_.filePath("server.log"));
        server_.setStandardErrorFile(dir_.filePath("server.log"), QIODevice::Append);
        server_.start("pulseaudio", {"-n", "--daemonize=no", "--system=no", "--exit-idle-time=-1",
                                     "--use-pid-file=no", "--disallow-exit", "--no-cpu-limit",
                                     "--realtime=no", "--high-priority=no", "--log-target=stderr",
                                     "-F", file.fileName()});
        if (!server_.waitForStarted(5000)) return Fail(why, "pulseaudio cannot be started: is it installed?");

        // Ready once a client gets an answer.
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (server_.state() == QProcess::NotRunning)
                return Fail(why, "pulseaudio ended at start:\n" + Log());
            QProcess info;
            info.setProcessEnvironment(ClientEnvironment());
            info.start("pactl", {"info"});
            if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
                return true;
            QThread::msleep(50);
        }
        return Fail(why, "pulseaudio did not answer:\n" + Log());
    }

    QString Socket() const { return dir_.filePath("native"); }
    QByteArray ServerAddress() const { return "unix:" + QFile::encodeName(Socket()); }
    QByteArray SinkName() const { return "velmot_test"; }
    QString Log() const
    {
        QFile file(dir_.filePath("server.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // Records the sink's monitor into a file until StopRecording; false when
    // no sound arrives (the monitor sends silence as soon as it is read).
    bool StartRecording(QString *why)
    {
        recorder_.setProcessEnvironment(ClientEnvironment());
        recorder_.setStandardOutputFile(RecordingPath());
        recorder_.start("parec", {"-d", SinkName() + ".monitor", "--format=s16le",
                                  "--rate=" + QString::number(RecordingRate), "--channels=1", "--raw",
                                  "--latency-msec=10"});
        if (!recorder_.waitForStarted(5000)) return Fail(why, "parec cannot be started: is it installed?");
        const QDeadlineTimer deadline(10000);
        while (QFileInfo(RecordingPath()).size() == 0) {
            if (deadline.hasExpired() || recorder_.state() == QProcess::NotRunning)
                return Fail(why, "parec records nothing:\n" + QString::fromLocal8Bit(recorder_.readAllStandardError()));
            QThread::msleep(10);
        }
        return true;
    }
    // Ends the recording (parec writes out what it holds on SIGINT) and returns it.
    QByteArray StopRecording()
    {
        if (recorder_.state() == QProcess::NotRunning) return {};
        ::kill(pid_t(recorder_.processId()), SIGINT);
        if (!recorder_.waitForFinished(5000)) {
            recorder_.kill();
            recorder_.waitForFinished(5000);
        }
        QFile file(RecordingPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The environment under which a client (the player, pactl, parec) reaches this server.
    QProcessEnvironment ClientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", QString::fromLocal8Bit(ServerAddress()));
        env.insert("PULSE_RUNTIME_PATH", dir_.path());
        return env;
    }

private:
    QString RecordingPath() const { return dir_.filePath("monitor.raw"); }
    static bool Fail(QString *why, const QString &text)
    {
        *why = text;
        return false;
    }

    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
};
