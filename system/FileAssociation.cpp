#include "system/FileAssociation.h"

#include "platform/Errors.h"
#include "app/Player.h"
#include "platform/DesktopAssociation.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
bool HasExtensions(const PlayerState &s)
{
    return !s.Extensions.isEmpty();
}
}  // namespace

void SelectPreviousExtension(Player &player)
{
    PlayerState &s = player.State;
    if (!HasExtensions(s)) return;
    s.AssocIndex -= 1;
    if (s.AssocIndex < 0) s.AssocIndex = int32_t(s.Extensions.size()) - 1;
}

void SelectNextExtension(Player &player)
{
    PlayerState &s = player.State;
    if (!HasExtensions(s)) return;
    s.AssocIndex += 1;
    if (s.AssocIndex > s.Extensions.size() - 1) s.AssocIndex = 0;
}

void AssociateExtension(Player &player)
{
    PlayerState &s = player.State;
    if (s.AssocIndex < 0 || s.AssocIndex >= s.Extensions.size()) return;
    const QString extension = QString::fromUtf8(s.Extensions[s.AssocIndex]);
    // It comes from the settings file: it must not choose where a file is written.
    if (!IsSafeExtension(extension))
        throw VelmotError(QStringLiteral("\"%1\" is no file extension velmot can open files of").arg(extension));
    const QString question = s.Texts[Text::AssociateQuestion] + extension + QLatin1Char(' ') +
                             s.Texts[Text::AssociateQuestionEnd];
    if (!player.Boxes.Confirm(question, player.MessageCorner())) return;

    // An entry of its own, beside the installed program's velmot.desktop
    // rather than in its place: a user-level velmot.desktop would hide the
    // installed one, and with it every type it lists but this one.
    OpenerProgram velmot;
    velmot.DesktopId = QStringLiteral("velmot-opener.desktop");
    velmot.Name = QStringLiteral("velmot");
    velmot.Program = QCoreApplication::applicationFilePath();
    // Installed, its data lies apart from the program, and its icon is in the desktop's theme.
    const bool installed = QFileInfo(velmot.Program).absolutePath() + QLatin1Char('/') != s.AppDir;
    velmot.Icon = installed ? QStringLiteral("velmot") : s.AppDir + QStringLiteral("res/velmot.svg");
    MakeDefaultOpener(velmot, extension);

    player.Boxes.ShowMessage(extension + QLatin1Char(' ') + s.Texts[Text::AssociateDone], player.MessageCorner());
}
