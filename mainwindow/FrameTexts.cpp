#include "mainwindow/FrameTexts.h"

#include <algorithm>

#include "app/PlayerState.h"

#include <cmath>

namespace {
// Keeps characters [first, first + length) of `text`, in place.
void keepChars(QString &text, qsizetype first, qsizetype length)
{
    const qsizetype from = CharOffset(text, first);
    text.truncate(from + CharOffset(QStringView(text).sliced(from), length));
    text.remove(0, from);
}
}  // namespace

QString ShownName(const PlayerState &state)
{
    QString name = state.ShownNameText;
    const qsizetype length = CharCount(name);
    if (length > ShownNameLength && state.ScrollNames) {
        keepChars(name, state.ScrollPos - 1, ShownNameLength);
    } else if (length > ShownNameLength) {
        keepChars(name, 0, ShownNameLength - 3);
        name += QLatin1String("...");
    }
    return name;
}

void WriteTimeText(double positionDays, double durationDays, bool live, QChar (&text)[TimeTextLength])
{
    constexpr long long MsPerDay = 86400000;
    int parts[6];
    int *part = parts;
    for (double days : {positionDays, durationDays}) {
        const long long ms = std::llabs(std::llround(days * double(MsPerDay))) % MsPerDay;
        *part++ = int(ms / 3600000);
        *part++ = int(ms / 60000 % 60);
        *part++ = int(ms / 1000 % 60);
    }
    // "hh:mm:ss/hh:mm:ss", written out by hand: formatting it through printf
    // took a third of an idle frame tick.
    for (int i = 0; i < 6; ++i) {
        text[i * 3] = QChar(u'0' + parts[i] / 10);
        text[i * 3 + 1] = QChar(u'0' + parts[i] % 10);
        if (i < 5) text[i * 3 + 2] = i == 2 ? u'/' : u':';
    }
    // A live stream has no length to show.
    if (live) std::fill(text + 8, text + TimeTextLength, QChar(u' '));
}

QString TimeText(double positionDays, double durationDays, bool live)
{
    QChar text[TimeTextLength];
    WriteTimeText(positionDays, durationDays, live, text);
    return QString(text, TimeTextLength);
}
