#include "mainwindow/FrameTexts.h"

#include "app/PlayerState.h"
#include "playlist/PathNames.h"

#include <cmath>

namespace {

// UTF-16 units of the character at `at`: two for one beyond the first plane.
int unitsAt(QStringView text, qsizetype at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// Where character `n` (from 0) starts; the end when the text is shorter.
qsizetype charOffset(QStringView text, qsizetype n)
{
    qsizetype at = 0;
    for (; n > 0 && at < text.size(); --n) at += unitsAt(text, at);
    return at;
}

qsizetype charCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at += unitsAt(text, at)) ++count;
    return count;
}

// Keeps characters [first, first + length) of `text`, in place.
void keepChars(QString &text, qsizetype first, qsizetype length)
{
    const qsizetype from = charOffset(text, first);
    text.truncate(from + charOffset(QStringView(text).sliced(from), length));
    text.remove(0, from);
}

}  // namespace

QString ShownName(PlayerState &state)
{
    // Decoded again only when the file changed: the buffer is shared with
    // CurrentFile, so the same data pointer means the same bytes.
    if (state.ShownNameSource.constData() != state.CurrentFile.constData() ||
        state.ShownNameSource.size() != state.CurrentFile.size()) {
        state.ShownNameSource = state.CurrentFile;
        state.ShownNameText = QString::fromUtf8(ShownNameView(state.CurrentFile));
    }
    QString name = state.ShownNameText;
    if (state.ScrollTicks == ScrollEveryTicks) {
        state.ScrollTicks = 0;
        state.ScrollPos += 1;
    }
    const qsizetype length = charCount(name);
    if (length > ShownNameLength && state.ScrollNames) {
        if (length < state.ScrollPos + ShownNameLength - 1) state.ScrollPos = 1;
        keepChars(name, state.ScrollPos - 1, ShownNameLength);
    } else if (length > ShownNameLength) {
        keepChars(name, 0, ShownNameLength - 3);
        name += QLatin1String("...");
    }
    return name;
}

void WriteTimeText(double positionDays, double durationDays, QChar (&text)[TimeTextLength])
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
}

QString TimeText(double positionDays, double durationDays)
{
    QChar text[TimeTextLength];
    WriteTimeText(positionDays, durationDays, text);
    return QString(text, TimeTextLength);
}
