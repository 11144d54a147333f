/*
 * Words an error for display and passes it to the one installed sink, or to standard error while
 * none is set.
 */
#include "app/ErrorReport.h"

#include "platform/Errors.h"

#include <cstdio>

namespace {
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}
}  // namespace

QString ErrorBoxText(const QString &text)
{
    // "Disk full" gains a full stop; text ending in "." or "!" stays as it is, because neither
    // sorts after ".".
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
    return text;
}

void SetErrorSink(std::function<void(const QString &)> s) { sink() = std::move(s); }

void ReportError(const QString &text)
{
    const QString shown = ErrorBoxText(text);
    if (sink()) sink()(shown);
    else std::fprintf(stderr, "velmot: %s\n", shown.toLocal8Bit().constData());
}

QString ErrorText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const VelmotError *>(&error)) return own->text();
    return QString::fromLocal8Bit(error.what());
}

