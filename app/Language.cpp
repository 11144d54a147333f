#include "app/Language.h"

#include "app/Errors.h"
#include "app/PlayerState.h"
#include "playlist/PlayForm.h"
#include "video/CinemaForm.h"

#include <QFile>

QString LanguageFileName(const PlayerState &state, int index)
{
    return state.AppDir + QStringLiteral("res/lang%1.txt").arg(index);
}

void LoadLanguage(PlayerState &state)
{
    const QString name = LanguageFileName(state, state.LanguageIndex);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) throw FileError(QStringLiteral("File not found: %1").arg(name));
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()));
    }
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

void ApplyLanguageCaptions(PlayerState &state, TplayForm &playForm, TcinemaForm &cinemaForm)
{
    cinemaForm.SetCaptions(state.Texts);
    playForm.SetCaptions(state.Texts);
}

void SelectPreviousLanguage(PlayerState &state, TplayForm &playForm, TcinemaForm &cinemaForm)
{
    state.LanguageIndex -= 1;
    if (state.LanguageIndex < 1) state.LanguageIndex = state.LanguageCount;
    LoadLanguage(state);
    ApplyLanguageCaptions(state, playForm, cinemaForm);
}

void SelectNextLanguage(PlayerState &state, TplayForm &playForm, TcinemaForm &cinemaForm)
{
    state.LanguageIndex += 1;
    if (state.LanguageIndex > state.LanguageCount) state.LanguageIndex = 1;
    LoadLanguage(state);
    ApplyLanguageCaptions(state, playForm, cinemaForm);
}
