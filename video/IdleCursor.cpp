#include "video/IdleCursor.h"

#include "app/Player.h"
#include "platform/PointerPosition.h"

namespace {
// Ticks between two looks at a shown pointer: about 1.5 s.
constexpr int32_t IdleCheckTicks = 51;
}  // namespace

void UpdateIdleCursor(Player &player)
{
    PlayerState &s = player.State;
    // Hide check: a pointer still since the last look goes. A still pointer
    // thus goes after one or two looks.
    if (s.FullScreen && s.CursorShown) {
        s.IdleTicks += 1;
        if (s.IdleTicks >= IdleCheckTicks) {
            s.IdleTicks = 0;
            const QPoint at = player.Pointer.Position();
            if (at == QPoint(s.IdleX, s.IdleY)) {
                s.CursorShown = false;
                player.HideVideoPointer(true);
            }
            s.IdleX = at.x();
            s.IdleY = at.y();
        }
    }
    // Show check, also right after a hide: it compares with where the pointer
    // was while it was last hidden, so one moved since comes back at once.
    if (!s.CursorShown) {
        const QPoint at = player.Pointer.Position();
        const bool staysHidden =
            at == QPoint(s.LastCursorX, s.LastCursorY) && player.VideoWindowShown() && s.FullScreen;
        if (!staysHidden) {
            s.CursorShown = true;
            player.HideVideoPointer(false);
        }
        s.LastCursorX = at.x();
        s.LastCursorY = at.y();
    }
}
