// What a listener hears: the player with the real engine and its own timers
// plays through a PulseAudio server of the test's own, whose null sink's
// monitor is recorded and measured.
#include "platform/MpvEngine.h"
#include "MediaFiles.h"
#include "PlayerFixture.h"
#include "SoundServer.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// A stretch of the recording: one tone, or none (frequency 0).
struct Stretch {
    int frequency = 0;
    qint64 first = 0;  // first sample
    qint64 end = 0;    // one past the last
    double Seconds() const { return double(end - first) / RecordingRate; }
};

// Splits 16-bit mono samples into stretches by their half-waves: a half-wave
// as long as one of `frequencies` and louder than `floor` belongs to that
// tone, a quieter one or a run of near-zero samples is silence, anything else
// belongs to no tone (-1).
std::vector<Stretch> Stretches(const QByteArray &raw, const std::vector<int> &frequencies, int floor)
{
    const qint64 count = raw.size() / 2;
    const auto sample = [&](qint64 i) { return int(qFromLittleEndian<qint16>(raw.constData() + 2 * i)); };
    // Below this a sample is no sound; a tone passes zero in a sample or two.
    constexpr int Quiet = 8;
    constexpr int QuietRun = 4;
    std::vector<Stretch> stretches;
    const auto add = [&](int frequency, qint64 first, qint64 end) {
        if (!stretches.empty() && stretches.back().frequency == frequency) stretches.back().end = end;
        else stretches.push_back({frequency, first, end});
    };
    qint64 start = 0;
    while (start < count) {
        qint64 i = start;
        while (i < count && std::abs(sample(i)) <= Quiet) ++i;
        if (i - start >= QuietRun || i == count) {
            add(0, start, i);
            start = i;
            continue;
        }
        // A half-wave runs while the sign stays.
        const bool positive = sample(i) > 0;
        int peak = 0;
        while (i < count && (std::abs(sample(i)) <= Quiet || (sample(i) > 0) == positive)) {
            if (std::abs(sample(i)) <= Quiet) {
                qint64 j = i;
                while (j < count && std::abs(sample(j)) <= Quiet) ++j;
                if (j - i >= QuietRun) break;  // silence follows
                i = j;
                continue;
            }
            peak = std::max(peak, std::abs(sample(i)));
            ++i;
        }
        int frequency = 0;
        if (peak >= floor) {
            frequency = -1;
            for (int f : frequencies) {
                const double expected = RecordingRate / (2.0 * f);
                if (std::abs((i - start) - expected) <= expected * 0.2) frequency = f;
            }
        }
        add(frequency, start, i);
        start = i;
    }
    return stretches;
}

// The loudest sample.
int Peak(const QByteArray &raw)
{
    int peak = 0;
    for (qint64 i = 0; i < raw.size() / 2; ++i)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(raw.constData() + 2 * i))));
    return peak;
}

// The first hearing of a tone: from the first 20 ms of it until another
// tone sounds for 10 ms, and how much of that is the tone itself. (A tone
// cut off mid-wave ends in a half-wave as short as another tone's.)
struct Hearing {
    qint64 first = -1;
    qint64 last = -1;  // one past its last sample
    qint64 heard = 0;  // samples of the tone in between
    double Seconds() const { return double(heard) / RecordingRate; }
};

Hearing FirstHearing(const std::vector<Stretch> &stretches, int frequency, qint64 from = 0)
{
    Hearing hearing;
    for (const Stretch &s : stretches) {
        if (s.first < from) continue;
        if (s.frequency == frequency && (hearing.first >= 0 || s.Seconds() >= 0.02)) {
            if (hearing.first < 0) hearing.first = s.first;
            hearing.last = s.end;
            hearing.heard += s.end - s.first;
        } else if (hearing.first >= 0 && s.frequency > 0 && s.frequency != frequency && s.Seconds() >= 0.01) {
            break;
        }
    }
    return hearing;
}

QString Describe(const std::vector<Stretch> &stretches)
{
    QString text;
    for (const Stretch &s : stretches)
        if (s.Seconds() >= 0.005)
            text += QStringLiteral("%1 Hz %2-%3 s\n")
                        .arg(s.frequency)
                        .arg(double(s.first) / RecordingRate, 0, 'f', 3)
                        .arg(double(s.end) / RecordingRate, 0, 'f', 3);
    return text;
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(server.Start(&why)) << why.toStdString();
        // libmpv's PulseAudio output finds the server through the environment.
        qputenv("PULSE_SERVER", server.ServerAddress());
        ASSERT_TRUE(media.isValid());
    }
    void TearDown() override
    {
        if (f.player && f.player->mainWindow) f.stop();
        qunsetenv("PULSE_SERVER");
    }

    QString Media(const QString &name) const { return media.filePath(name); }

    // Lets the player's own timers run until `done`, for at most `ms`.
    bool RunUntil(const std::function<bool()> &done, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }
    void RunFor(int ms)
    {
        RunUntil([] { return false; }, ms);
    }

    SoundServer server;
    QTemporaryDir media;
    MpvEngineFactory engines{{{"ao", "pulse"}}};
    PlayerFixture f;
};

// Two tones in a list that goes round: each is heard whole, and the next
// joins it without a gap, the engine holding it before the end. Also when
// the second has another sample rate: the output goes on in its format.
class Joins : public Sound, public ::testing::WithParamInterface<int> {};

TEST_P(Joins, EveryTrackIsHeardToItsEndAndTheNextJoinsWithoutAGap)
{
    constexpr double Length = 3.0;
    const int secondRate = GetParam();
    ASSERT_TRUE(WriteTone(Media("low.wav"), Length, 440));
    ASSERT_TRUE(WriteTone(Media("high.wav"), Length, 660, secondRate));
    QString why;
    ASSERT_TRUE(server.StartRecording(&why)) << why.toStdString();

    // Named on the command line, the tracks play from the first media tick on.
    f.engines = &engines;
    f.arguments = {QFile::encodeName(Media("low.wav")), QFile::encodeName(Media("high.wav"))};
    ASSERT_TRUE(f.start()) << f.boxes.Errors.join('\n').toStdString();
    PlayerState &s = f.state();
    const auto playing = [&](int index) {
        return [&s, index] { return s.PlayState == PlaybackState::Playing && s.PlayingIndex == index; };
    };
    ASSERT_TRUE(RunUntil(playing(0), 10000)) << "the first track did not start";
    ASSERT_TRUE(RunUntil(playing(1), 10000)) << "the second track did not follow";
    ASSERT_TRUE(RunUntil(playing(0), 10000)) << "the list did not go round";
    RunFor(300);
    f.stop();
    const QByteArray recording = server.StopRecording();
    ASSERT_GT(recording.size(), 2 * RecordingRate * 2 * Length) << server.Log().toStdString();

    // Both tones have one level (the player's volume applied); a third of it is no tone.
    const int peak = Peak(recording);
    ASSERT_GT(peak, 300) << "nothing was heard";
    const std::vector<Stretch> stretches = Stretches(recording, {440, 660}, peak / 3);
    const std::string shown = Describe(stretches).toStdString();
    const Hearing low = FirstHearing(stretches, 440);
    ASSERT_GE(low.first, 0) << "the first tone was not heard\n" << shown;
    const Hearing high = FirstHearing(stretches, 660, low.last);
    ASSERT_GE(high.first, 0) << "the second tone was not heard\n" << shown;
    const Hearing again = FirstHearing(stretches, 440, high.last);
    ASSERT_GE(again.first, 0) << "the first tone was not heard again\n" << shown;

    // Each heard to its end: a half-wave of a cut-off tone is all the
    // measure may miss, and 20 ms more for the output.
    EXPECT_GE(low.Seconds(), Length - 0.025) << shown;
    EXPECT_LE(low.Seconds(), Length + 0.005) << shown;
    EXPECT_GE(high.Seconds(), Length - 0.025) << shown;
    EXPECT_LE(high.Seconds(), Length + 0.005) << shown;

    // No silence between two tracks: a half-wave at the join is all the
    // measure may take for one.
    const double firstGap = double(high.first - low.last) / RecordingRate;
    const double secondGap = double(again.first - high.last) / RecordingRate;
    EXPECT_LE(firstGap, 0.005) << shown;
    EXPECT_LE(secondGap, 0.005) << shown;
    // The list's state went on with the sound: the cursor is on the first again.
    EXPECT_EQ(s.CurrentIndex, 0);
    std::printf("heard %.3f s and %.3f s of %.3f s; silence between them %.3f s and %.3f s\n", low.Seconds(),
                high.Seconds(), Length, firstGap, secondGap);
}

INSTANTIATE_TEST_SUITE_P(SampleRates, Joins, ::testing::Values(48000, 44100),
                         [](const auto &info) { return info.param == 48000 ? "same_rate" : "from_48_to_44_1_kHz"; });

}  // namespace
