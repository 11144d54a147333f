#include "platform/UrlOpener.h"

#include <QDesktopServices>

void DesktopUrlOpener::Open(const QUrl &url)
{
    // Started apart from the player; whether the desktop found a program is not its concern.
    QDesktopServices::openUrl(url);
}
