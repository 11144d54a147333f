/*
 * Answers from the factory's script and writes to its log. Each engine holds references to both,
 * so the factory must outlive its engines, and a script changed later still reaches them.
 */
#include "platform/FakeMediaEngine.h"

int32_t FakeMediaEngine::Query(Part part)
{
    auto it = script_.QueryResults.find(part);
    return it == script_.QueryResults.end() ? 0 : it->second;
}

int32_t FakeMediaEngine::BeginOpen(const QByteArray &path)
{
    log_ << QStringLiteral("Render %1").arg(QString::fromUtf8(path));
    Path = path;
    return 0;
}

int32_t FakeMediaEngine::OpenOutcome()
{
    // Pending wins over RenderResults: a path in both stays pending until it is taken out.
    if (script_.Pending.contains(Path)) return OpenPending;
    auto it = script_.RenderResults.find(Path);
    return it == script_.RenderResults.end() ? 0 : it->second;
}

void FakeMediaEngineFactory::Prepare()
{
    ++Prepares;
    if (LoadsSlowly) loading_ = true;
}

void FakeMediaEngineFactory::FinishLoading()
{
    loading_ = false;
    LoadsSlowly = false;  // loaded once, as the real library is
    if (news_) news_();
}

std::unique_ptr<MediaEngine> FakeMediaEngineFactory::Create(int32_t *result)
{
    *result = Script.CreateResult;
    Log << "Create";
    // A scripted failure is logged but leaves Created and Last as they were.
    if (*result != 0) return nullptr;
    ++Created;
    auto engine = std::make_unique<FakeMediaEngine>(Script, Log);
    Last = engine.get();
    return engine;
}
