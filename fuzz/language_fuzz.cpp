// Language files: any bytes either give the 35 texts, each line as it is
// written in the file (decoded from UTF-8), lines beyond the file empty; or,
// when one of those lines is too long, not UTF-8 or holds a NUL, are refused
// with the texts left as they were.
#include "FuzzSupport.h"

#include "platform/Errors.h"
#include "app/Language.h"
#include "app/Player.h"

#include <QDir>
#include <QStringDecoder>

namespace {

// The texts, found independently of the reader: a line ends at LF, one CR
// before the LF is part of the line end, a lone CR is text.
struct Reading {
    InterfaceTexts texts;
    bool refused = false;
};

Reading Expected(const QByteArray &data)
{
    Reading reading;
    InterfaceTexts &texts = reading.texts;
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
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(line);
        if (line.size() > MaxLanguageLineBytes || utf8.hasError() || line.contains('\0')) reading.refused = true;
    }
    return reading;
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
    state.Texts[0] = QStringLiteral("before");
    fuzz::WriteBytes(LanguageFileName(state, 1), input);
    bool refused = false;
    try {
        LoadLanguage(state);
    } catch (const FileError &) {
        refused = true;
    }

    const Reading reading = Expected(input);
    FUZZ_CHECK(refused == reading.refused, "the file was %s", refused ? "refused" : "taken");
    if (refused) {
        FUZZ_CHECK(state.Texts[0] == QStringLiteral("before"), "a refused file changed the texts");
        return 0;
    }
    const InterfaceTexts &expected = reading.texts;
    for (int i = 0; i < TextCount; ++i)
        FUZZ_CHECK(state.Texts[size_t(i)] == expected[size_t(i)], "line %d reads as \"%s\", not \"%s\"", i + 1,
                   state.Texts[size_t(i)].toStdString().c_str(), expected[size_t(i)].toStdString().c_str());
    return 0;
}
