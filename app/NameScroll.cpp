#include "app/NameScroll.h"

#include "app/PlayerState.h"
#include "playlist/PathNames.h"

namespace {
// UTF-16 units of the character at `at`: two for one beyond the first plane.
int unitsAt(QStringView text, qsizetype at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}
}  // namespace

qsizetype CharOffset(QStringView text, qsizetype n)
{
    qsizetype at = 0;
    for (; n > 0 && at < text.size(); --n) at += unitsAt(text, at);
    return at;
}

qsizetype CharCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at += unitsAt(text, at)) ++count;
    return count;
}

void RefreshShownName(PlayerState &state)
{
    using From = PlayerState::NameFrom;
    // Shows `text` in the name's place, from its first character when it is new.
    const auto show = [&state](From from, const QString &text) {
        if (state.ShownNameFrom == from && state.ShownNameText == text) return;
        state.ShownNameFrom = from;
        state.ShownNameText = text;
        state.ScrollPos = 1;
    };
    // Stopped after a failure, the name's place says why nothing plays; an
    // open under way shows what it opens.
    if (state.PlayState == PlaybackState::Stopped && !state.OpenPending && !state.PlayFailure.isEmpty()) {
        show(From::Failure, state.PlayFailure);
        return;
    }
    // A station says what it plays.
    if (state.PlayState != PlaybackState::Stopped && !state.StreamTitle.isEmpty()) {
        show(From::StreamTitle, state.StreamTitle);
        return;
    }
    // The buffer is shared with CurrentFile, so the same data pointer means the same bytes.
    if (state.ShownNameFrom == From::Path && state.ShownNameSource.constData() == state.CurrentFile.constData() &&
        state.ShownNameSource.size() == state.CurrentFile.size())
        return;
    state.ShownNameFrom = From::Path;
    state.ShownNameSource = state.CurrentFile;
    state.ShownNameText = QString::fromUtf8(ShownNameView(state.CurrentFile));
}
