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
    // Stopped after a failure, the name's place says why nothing plays.
    if (state.PlayState == PlaybackState::Stopped && !state.PlayFailure.isEmpty()) {
        if (state.ShownNameIsFailure && state.ShownNameText == state.PlayFailure) return;
        state.ShownNameIsFailure = true;
        state.ShownNameText = state.PlayFailure;
        state.ScrollPos = 1;
        return;
    }
    // The buffer is shared with CurrentFile, so the same data pointer means the same bytes.
    if (!state.ShownNameIsFailure && state.ShownNameSource.constData() == state.CurrentFile.constData() &&
        state.ShownNameSource.size() == state.CurrentFile.size())
        return;
    state.ShownNameIsFailure = false;
    state.ShownNameSource = state.CurrentFile;
    state.ShownNameText = QString::fromUtf8(ShownNameView(state.CurrentFile));
}
