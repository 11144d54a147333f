#pragma once
// Media made by the tests themselves: a short WAV, a short video, a junk file.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtEndian>
#include <cmath>

// A quiet 440 Hz tone, 16-bit mono at 8 kHz; silence with amplitude 0 (for
// the real program, whose sound would reach the machine's speakers).
inline bool WriteWav(const QString &path, double seconds, int amplitude = 800)
{
    const int rate = 8000;
    const int samples = int(seconds * rate);
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(amplitude * std::sin(2 * M_PI * 440 * i / rate));
        data.append(reinterpret_cast<const char *>(&v), 2);
    }
    auto le32 = [](quint32 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<char *>(&v), 4); };
    auto le16 = [](quint16 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<char *>(&v), 2); };
    QByteArray file = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                      le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) + data;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}

// A test picture, made with the ffmpeg command.
inline bool WriteVideo(const QString &path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                            QStringLiteral("testsrc=duration=%1:size=160x120:rate=25").arg(seconds),
                            "-c:v", "mpeg4", "-pix_fmt", "yuv420p", path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}

// An MP3 carrying a cover picture, as most music files do.
inline bool WriteMp3WithCover(const QString &path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                            QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-f", "lavfi",
                            "-i", "color=c=red:s=64x64:d=1", "-map", "0:a", "-map", "1:v", "-frames:v", "1",
                            "-c:a", "libmp3lame", "-c:v", "mjpeg", "-disposition:v:0", "attached_pic",
                            "-id3v2_version", "3", path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}

// A tone at a tenth of full scale, 16-bit mono at 48 kHz (or `rate`), made with the ffmpeg command.
inline bool WriteTone(const QString &path, double seconds, int frequency, int rate = 48000)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                            QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=%3").arg(frequency).arg(seconds).arg(rate),
                            "-af", "volume=0.8", "-c:a", "pcm_s16le", path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}

inline bool WriteJunk(const QString &path)
{
    QByteArray junk;
    for (int i = 0; i < 4096; ++i) junk.append(char((i * 7919) % 251));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(junk) == junk.size();
}

// Silence in the format its extension names (.flac, .ogg, ...), made with
// the ffmpeg command: real media for the real program, which must not be heard.
inline bool WriteSilence(const QString &path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                            QStringLiteral("anullsrc=channel_layout=mono:sample_rate=8000"), "-t",
                            QString::number(seconds), path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}
