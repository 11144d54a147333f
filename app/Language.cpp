#include "app/Language.h"

#include "platform/Errors.h"
#include "platform/ToolkitLanguage.h"
#include "app/Player.h"
#include "app/StepChoice.h"

#include <QFile>
#include <QStringDecoder>

QString LanguageFileName(const PlayerState &state, int index)
{
    return state.AppDir + QStringLiteral("res/lang%1.txt").arg(index);
}

QString ReadLocaleName(const PlayerState &state, int index)
{
    // A file of one short line; any other is no locale.
    QFile file(state.AppDir + QStringLiteral("res/lang%1.locale").arg(index));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return LocaleName(file.read(64));
}

void LoadLanguage(PlayerState &state)
{
    const QString name = LanguageFileName(state, state.LanguageIndex);
    QFile file(name);
    OpenForReading(file);
    const auto refused = [&](const QString &why) {
        return FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(name, why));
    };
    // Only the lines of the texts are read, each of a bounded length, so
    // neither a file of a million lines nor one of binary junk costs memory.
    InterfaceTexts texts;
    int number = 0;
    for (QString &text : texts) {
        ++number;
        // A line ends at LF or CR LF; a lone CR and every blank belong to the text.
        // Room for the longest text, CR, LF and the terminating NUL readLine counts in.
        QByteArray line = file.atEnd() ? QByteArray() : file.readLine(MaxLanguageLineBytes + 3);
        if (file.error() != QFileDevice::NoError) throw refused(file.errorString());
        if (line.endsWith('\n')) {
            line.chop(1);
            if (line.endsWith('\r')) line.chop(1);
        } else if (!file.atEnd()) {
            throw refused(QStringLiteral("Line %1 is longer than %2 bytes").arg(number).arg(MaxLanguageLineBytes));
        }
        if (line.size() > MaxLanguageLineBytes)
            throw refused(QStringLiteral("Line %1 is longer than %2 bytes").arg(number).arg(MaxLanguageLineBytes));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(line);
        if (utf8.hasError() || line.contains('\0'))
            throw refused(QStringLiteral("Line %1 is not UTF-8 text").arg(number));
    }
    // Nothing changes until the whole file was read.
    state.Texts = std::move(texts);
    state.LanguageLocale = ReadLocaleName(state, state.LanguageIndex);
}

void ApplyLanguageCaptions(Player &player)
{
    player.ApplyCaptions();
}

namespace {
void StepLanguage(Player &player, int step)
{
    PlayerState &s = player.State;
    StepChoice(s.LanguageIndex, s.LanguageCount, step, [&] { LoadLanguage(s); });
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
