#include "platform/IniFile.h"

#include "platform/Errors.h"
#include "platform/FileReplace.h"

#include "platform/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include <cerrno>
#include <sys/stat.h>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimBlanks(QByteArrayView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.sliced(b, e - b);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

// The whole file, or nothing when there is none; FileError when it cannot be read.
QByteArray readFile(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info;
    if (::stat(path.constData(), &info) != 0 && errno == ENOENT) return {};
    return ReadRegularFile(path, IniFile::MaxFileSize);
}

// The lines of a text, each without its LF and a CR before it. An LF at the
// very end ends the last line; it does not start another. The lines are
// views into the text: a pass over them copies nothing.
class LineReader {
public:
    explicit LineReader(QByteArrayView text) : text_(text) {}

    // False after the last line.
    bool next()
    {
        if (next_ >= text_.size()) return false;
        begin_ = next_;
        qsizetype end = text_.indexOf('\n', begin_);
        if (end < 0) end = text_.size();
        next_ = end + 1;
        if (end > begin_ && text_[end - 1] == '\r') --end;
        line_ = text_.sliced(begin_, end - begin_);
        return true;
    }
    QByteArrayView line() const { return line_; }
    qsizetype begin() const { return begin_; }  // where the line starts in the text

private:
    QByteArrayView text_;
    QByteArrayView line_;
    qsizetype begin_ = 0, next_ = 0;
};

// The section name when the line opens a section.
std::optional<QByteArrayView> sectionOf(QByteArrayView line)
{
    const QByteArrayView t = trimBlanks(line);
    if (!t.startsWith('[')) return std::nullopt;
    qsizetype close = t.indexOf(']');
    if (close < 0) close = t.size();
    return trimBlanks(t.sliced(1, close - 1));
}

// The key name when the line is a "key=value" line.
std::optional<QByteArrayView> keyOf(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    return trimBlanks(line.first(eq));
}

// Where a key is, as offsets of line starts in the text.
struct Found {
    qsizetype sectionLine = -1;  // the section header
    qsizetype keyLine = -1;      // the key, -1 when absent
    qsizetype lastLine = -1;     // the last non-blank line of the section
    QByteArrayView key;          // the key's line, when found
};

Found find(QByteArrayView text, QByteArrayView section, QByteArrayView key)
{
    Found r;
    bool inside = false;
    for (LineReader lines(text); lines.next();) {
        const QByteArrayView line = lines.line();
        if (auto s = sectionOf(line)) {
            if (inside) break;  // the first section of that name is the one that counts
            if (sameName(*s, section)) {
                inside = true;
                r.sectionLine = r.lastLine = lines.begin();
            }
            continue;
        }
        if (!inside) continue;
        if (!trimBlanks(line).isEmpty()) r.lastLine = lines.begin();
        if (r.keyLine < 0) {
            auto k = keyOf(line);
            if (k && sameName(*k, key)) {
                r.keyLine = lines.begin();
                r.key = line;
            }
        }
    }
    return r;
}

// Cut to at most `max` UTF-8 characters, never inside a character.
QByteArray cutCharacters(const QByteArray &text, int max)
{
    int chars = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if ((uchar(text[i]) & 0xC0) != 0x80) {
            if (chars == max) return text.first(i);
            ++chars;
        }
    }
    return text;
}

// A value as a line holds it so that ReadString gives it back as it is: one
// with blanks (or a CR) at an end, or in a pair of quotes, goes in quotes.
QByteArray storedValue(const QByteArray &value)
{
    const bool looseEnds = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                                value.back() == '\r');
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return looseEnds || quoted ? '"' + value + '"' : value;
}

}  // namespace

QByteArray IniValues::ReadString(const QByteArray &section, const QByteArray &key,
                                 const QByteArray &defaultValue) const
{
    const Found at = find(text_, section, key);
    if (at.keyLine < 0) return defaultValue;
    QByteArrayView value = trimBlanks(at.key.sliced(at.key.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return cutCharacters(value.toByteArray(), IniFile::MaxValueLength);
}

int32_t IniValues::ReadInteger(const QByteArray &section, const QByteArray &key, int32_t defaultValue) const
{
    int32_t v;
    return IniFile::ParseInteger(ReadString(section, key, QByteArray()), &v) ? v : defaultValue;
}

bool IniValues::ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

IniFile::IniFile(const QString &fileName) : fileName_(QFileInfo(fileName).absoluteFilePath()) {}

IniValues IniFile::Read() const
{
    QByteArray text = readFile(fileName_);
    if (text.startsWith(ByteOrderMark)) text.remove(0, ByteOrderMark.size());
    return IniValues(std::move(text));
}

namespace {
IniValues readOrEmpty(const IniFile &file)
{
    try {
        return file.Read();
    } catch (const FileError &) {
        return IniValues();
    }
}
}  // namespace

QByteArray IniFile::ReadString(const QByteArray &section, const QByteArray &key,
                               const QByteArray &defaultValue) const
{
    return readOrEmpty(*this).ReadString(section, key, defaultValue);
}

int32_t IniFile::ReadInteger(const QByteArray &section, const QByteArray &key,
                             int32_t defaultValue) const
{
    return readOrEmpty(*this).ReadInteger(section, key, defaultValue);
}

bool IniFile::ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const
{
    return readOrEmpty(*this).ReadBool(section, key, defaultValue);
}

bool IniFile::ParseInteger(const QByteArray &text, int32_t *value)
{
    QByteArrayView t(text);
    bool negative = false;
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t = t.sliced(1);
    }
    int base = 10;
    if (t.startsWith("0x") || t.startsWith("0X")) {
        base = 16;
        t = t.sliced(2);
    } else if (t.startsWith('$') || t.startsWith('x') || t.startsWith('X')) {
        base = 16;
        t = t.sliced(1);
    }
    if (t.isEmpty()) return false;
    int64_t magnitude = 0;
    for (char c : t) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        magnitude = magnitude * base + digit;
        if (magnitude > int64_t(INT32_MAX) + 1) return false;
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    *value = int32_t(v);
    return true;
}

namespace {
// The file's bytes with `key` set in `section`, by the rules of the header.
QByteArray withValue(const QByteArray &data, const IniEntry &entry)
{
    // A byte-order mark some editors put first is kept, never read as text.
    const qsizetype markSize = data.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    const QByteArrayView text = QByteArrayView(data).sliced(markSize);
    qsizetype firstEnd = text.indexOf('\n');
    if (firstEnd < 0) firstEnd = text.size();
    // Every line is written back with the line end of the first.
    const QByteArrayView eol = firstEnd > 0 && text[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    const Found at = find(text, entry.section, entry.key);
    const QByteArray stored = storedValue(entry.value);
    const QByteArray keyLine = entry.key + '=' + stored;

    QByteArray out;
    out.reserve(data.size() + data.size() / 4 + keyLine.size() + entry.section.size() + 8);
    out.append(data.first(markSize));
    for (LineReader lines(text); lines.next();) {
        if (lines.begin() == at.keyLine) {
            out.append(*keyOf(lines.line())).append('=').append(stored).append(eol);
            continue;
        }
        out.append(lines.line()).append(eol);
        if (at.keyLine < 0 && lines.begin() == at.lastLine) out.append(keyLine).append(eol);
    }
    if (at.sectionLine < 0) out.append('[').append(entry.section).append(']').append(eol).append(keyLine).append(eol);
    return out;
}
}  // namespace

void IniFile::Write(const QList<IniEntry> &entries)
{
    const QString failed = QStringLiteral("Unable to write to %1").arg(fileName_);
    QByteArray data;
    try {
        data = readFile(fileName_);
    } catch (const FileError &) {
        // Rewriting a file we could not read would lose everything else in it.
        throw FileError(failed);
    }
    for (const IniEntry &entry : entries) data = withValue(data, entry);
    if (!ReplaceFile(fileName_, data, nullptr)) throw FileError(failed);
}

void IniFile::WriteString(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    Write({{section, key, value}});
}

void IniFile::WriteInteger(const QByteArray &section, const QByteArray &key, int32_t value)
{
    WriteString(section, key, QByteArray::number(value));
}

void IniFile::WriteBool(const QByteArray &section, const QByteArray &key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}
