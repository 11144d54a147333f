#include "app/Language.h"

#include "app/Errors.h"
#include "app/Player.h"

#include <QFile>

QString LanguageFileName(const PlayerState &state, int index)
{
    return state.AppDir + QStringLiteral("res/lang%1.txt").arg(index);
}

void LoadLanguage(PlayerState &state)
{
    const QString name = LanguageFileName(state, state.LanguageIndex);
    QFile file(name);
    OpenForReading(file);
    // A line ends at LF or CR LF; a lone CR and every blank belong to the text.
    for (QString &text : state.Texts) {
        QByteArray line = file.atEnd() ? QByteArray() : file.readLine();
        if (file.error() != QFileDevice::NoError)
            throw FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(name, file.errorString()));
        if (line.endsWith('\n')) {
            line.chop(1);
            if (line.endsWith('\r')) line.chop(1);
        }
        text = QString::fromUtf8(line);
    }
}

void ApplyLanguageCaptions(Player &player)
{
    player.ApplyCaptions();
}

namespace {
void StepLanguage(Player &player, int step)
{
    PlayerState &s = player.State;
    s.LanguageIndex += step;
    // Only the end a step runs past wraps: a number from the settings file
    // outside 1 to LanguageCount is stepped as it is.
    if (step < 0 && s.LanguageIndex < 1) s.LanguageIndex = s.LanguageCount;
    if (step > 0 && s.LanguageIndex > s.LanguageCount) s.LanguageIndex = 1;
    LoadLanguage(s);
    ApplyLanguageCaptions(player);
}
}  // namespace

void SelectPreviousLanguage(Player &player)
{
    StepLanguage(player, -1);
}

void SelectNextLanguage(Player &player)
{
    StepLanguage(player, +1);
}
