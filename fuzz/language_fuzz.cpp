// Language files: any bytes give the 35 texts, each line as it is written in
// the file (decoded from UTF-8), lines beyond the file empty.
#include "FuzzSupport.h"

#include "app/Language.h"
#include "app/Player.h"

#include <QDir>

// The language file's code also re-captions the windows, which this target
// does not link; the reader never calls it.
void Player::ApplyCaptions()
{
    std::abort();
}

namespace {

// The texts, found independently of the reader: a line ends at LF, one CR
// before the LF is part of the line end, a lone CR is text.
InterfaceTexts Expected(const QByteArray &data)
{
    InterfaceTexts texts;
    qsizetype start = 0;
    for (QString &text : texts) {
        if (start >= data.size()) break;
        qsizetype end = data.indexOf('\n', start);
        QByteArray line;
        if (end < 0) {
            line = data.mid(start);
            start = data.size();
        } else {
            line = data.mid(start, end - start);
            if (line.endsWith('\r')) line.chop(1);
            start = end + 1;
        }
        text = QString::fromUtf8(line);
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    static const bool made = QDir().mkpath(fuzz::ScratchFolder() + "res");
    FUZZ_CHECK(made, "no scratch folder");

    PlayerState state;
    state.AppDir = fuzz::ScratchFolder();
    state.LanguageIndex = 1;
    fuzz::WriteBytes(LanguageFileName(state, 1), input);
    LoadLanguage(state);

    const InterfaceTexts expected = Expected(input);
    for (int i = 0; i < TextCount; ++i)
        FUZZ_CHECK(state.Texts[size_t(i)] == expected[size_t(i)], "line %d reads as \"%s\", not \"%s\"", i + 1,
                   state.Texts[size_t(i)].toStdString().c_str(), expected[size_t(i)].toStdString().c_str());
    return 0;
}
