#include "system/FileAssociation.h"

#include "platform/Errors.h"
#include "app/Player.h"
#include "platform/DesktopAssociation.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>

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

    OpenerProgram velmot;
    velmot.DesktopId = QStringLiteral("velmot.desktop");
    velmot.Name = QStringLiteral("velmot");
    velmot.Program = QCoreApplication::applicationFilePath();
    velmot.Icon = s.AppDir + QStringLiteral("res/velmot.svg");
    MakeDefaultOpener(velmot, extension);

    player.Boxes.ShowMessage(extension + QLatin1Char(' ') + s.Texts[Text::AssociateDone], player.MessageCorner());
}
