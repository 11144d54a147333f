#pragma once
// A media engine whose every answer is set by the test, for the handler logic.
#include "platform/MediaEngine.h"

#include <QList>
#include <QString>
#include <map>

struct FakeMediaScript {
    int32_t CreateResult = 0;
    std::map<MediaEngine::Part, int32_t> QueryResults;  // missing: 0
    std::map<QByteArray, int32_t> RenderResults;        // by path; missing: 0
    QList<QByteArray> Pending;                          // paths whose open goes on until taken out
    bool Live = false;
    QString StreamTitle;
    bool HasPicture = false;
    double Duration = 60;
};

class FakeMediaEngine : public MediaEngine {
public:
    FakeMediaEngine(FakeMediaScript &script, QStringList &log) : script_(script), log_(log) {}

    int32_t Query(Part part) override;
    int32_t BeginOpen(const QByteArray &path) override;
    int32_t OpenOutcome() override;
    bool IsLive() override { return script_.Live; }
    bool Ended() override { return script_.Live ? LiveEnded : Position_ >= script_.Duration; }
    bool LiveEnded = false;
    int32_t Queue(const QByteArray &path) override
    {
        log_ << QStringLiteral("Queue %1").arg(QString::fromUtf8(path));
        Queued = path;
        MovedOn = false;
        return 0;
    }
    void ClearQueue() override
    {
        log_ << "ClearQueue";
        Queued.clear();
    }
    // The test moves the engine on (MoveOn) and tells how that went.
    int32_t QueuedOutcome() override { return MovedOn ? QueuedResult : OpenPending; }
    void MoveOn(int32_t result = 0)
    {
        MovedOn = true;
        QueuedResult = result;
        Path = Queued;
        Position_ = 0;
    }
    QByteArray Queued;
    bool MovedOn = false;
    int32_t QueuedResult = 0;
    QString StreamTitle() override { return script_.StreamTitle; }
    int32_t Run() override { log_ << "Run"; return 0; }
    int32_t Pause() override { log_ << "Pause"; return 0; }
    int32_t Stop() override
    {
        log_ << "Stop";
        Position_ = 0;
        return 0;
    }
    double Duration() override { return script_.Live ? 0 : script_.Duration; }
    double Position() override { return Position_; }
    int32_t SetPosition(double seconds) override
    {
        log_ << QStringLiteral("SetPosition %1").arg(seconds);
        Position_ = seconds;
        return 0;
    }
    int32_t SetVolume(int32_t v) override
    {
        Volume = v;
        ++VolumeCalls;
        return 0;
    }
    int32_t AttachVideo(QWidget *) override { return script_.HasPicture ? 0 : 1; }
    void SetVideoRect(const QRect &rect) override { VideoRect = rect; }

    QByteArray Path;
    double Position_ = 0;
    int32_t Volume = 1;
    int VolumeCalls = 0;
    QRect VideoRect;

private:
    FakeMediaScript &script_;
    QStringList &log_;
};

class FakeMediaEngineFactory : public MediaEngineFactory {
public:
    std::unique_ptr<MediaEngine> Create(int32_t *result) override;
    // With LoadsSlowly, what Prepare makes is not ready until FinishLoading,
    // which tells the player as the real factory's thread does.
    void Prepare() override;
    bool Ready() const override { return !loading_; }
    void WhenNewsComes(std::function<void()> call) override { news_ = std::move(call); }
    void FinishLoading();

    bool LoadsSlowly = false;
    int Prepares = 0;
    FakeMediaScript Script;
    QStringList Log;                  // every call, in order
    FakeMediaEngine *Last = nullptr;  // the engine made last (owned by the player)
    int Created = 0;

private:
    bool loading_ = false;
    std::function<void()> news_;
};
