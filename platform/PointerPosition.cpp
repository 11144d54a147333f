/*
 * Reads the pointer through Qt afresh on each call, keeping no state.
 */
#include "platform/PointerPosition.h"

#include <QCursor>

QPoint QtPointerPosition::Position() const
{
    return QCursor::pos();
}
