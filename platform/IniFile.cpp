#include "platform/IniFile.h"

#include "app/Errors.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <optional>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(QByteArrayView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.sliced(b, e - b).toByteArray();
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// The file as a list of lines, with the line end it uses.
struct Lines {
    QList<QByteArray> lines;
    QByteArray eol = "\n";
    QByteArray mark;          // a UTF-8 byte-order mark some editors put first: kept, never read as text
    bool unreadable = false;  // there is a file, but it cannot be read
};

Lines readLines(const QString &fileName)
{
    Lines result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.unreadable = file.exists();
        return result;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.unreadable = true;
        return result;
    }
    QByteArrayView text(data);
    if (text.startsWith("\xEF\xBB\xBF")) {
        result.mark = text.first(3).toByteArray();
        text = text.sliced(3);
    }
    if (text.isEmpty()) return result;
    result.lines = text.toByteArray().split('\n');
    if (text.endsWith('\n')) result.lines.removeLast();
    if (!result.lines.isEmpty() && result.lines.first().endsWith('\r')) result.eol = "\r\n";
    for (QByteArray &line : result.lines)
        if (line.endsWith('\r')) line.chop(1);
    return result;
}

// The section name when the line opens a section.
std::optional<QByteArray> sectionOf(const QByteArray &line)
{
    const QByteArray t = trimBlanks(line);
    if (!t.startsWith('[')) return std::nullopt;
    qsizetype close = t.indexOf(']');
    if (close < 0) close = t.size();
    return trimBlanks(QByteArrayView(t).sliced(1, close - 1));
}

// The key name when the line is a "key=value" line.
std::optional<QByteArray> keyOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    return trimBlanks(QByteArrayView(line).first(eq));
}

struct Found {
    qsizetype sectionLine = -1;  // line of the section header
    qsizetype keyLine = -1;      // line of the key, -1 when absent
    qsizetype lastLine = -1;     // last non-blank line of the section
};

Found find(const Lines &f, QByteArrayView section, QByteArrayView key)
{
    Found r;
    bool inside = false;
    for (qsizetype i = 0; i < f.lines.size(); ++i) {
        const QByteArray &line = f.lines[i];
        if (auto s = sectionOf(line)) {
            if (inside) break;  // the first section of that name is the one that counts
            if (sameName(*s, section)) {
                inside = true;
                r.sectionLine = r.lastLine = i;
            }
            continue;
        }
        if (!inside) continue;
        if (!trimBlanks(line).isEmpty()) r.lastLine = i;
        if (r.keyLine < 0) {
            auto k = keyOf(line);
            if (k && sameName(*k, key)) r.keyLine = i;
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

IniFile::IniFile(const QString &fileName) : fileName_(QFileInfo(fileName).absoluteFilePath()) {}

QByteArray IniFile::ReadString(const QByteArray &section, const QByteArray &key,
                               const QByteArray &defaultValue) const
{
    const Lines f = readLines(fileName_);
    const Found at = find(f, section, key);
    if (at.keyLine < 0) return defaultValue;
    const QByteArray &line = f.lines[at.keyLine];
    QByteArray value = trimBlanks(QByteArrayView(line).sliced(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return cutCharacters(value, MaxValueLength);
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

int32_t IniFile::ReadInteger(const QByteArray &section, const QByteArray &key,
                             int32_t defaultValue) const
{
    int32_t v;
    return ParseInteger(ReadString(section, key, QByteArray()), &v) ? v : defaultValue;
}

bool IniFile::ReadBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &value)
{
    Lines f = readLines(fileName_);
    // Rewriting a file we could not read would lose everything else in it.
    if (f.unreadable) throw FileError(QStringLiteral("Unable to write to %1").arg(fileName_));
    const Found at = find(f, section, key);
    const QByteArray stored = storedValue(value);
    if (at.keyLine >= 0) {
        f.lines[at.keyLine] = *keyOf(f.lines[at.keyLine]) + '=' + stored;
    } else if (at.sectionLine >= 0) {
        f.lines.insert(at.lastLine + 1, key + '=' + stored);
    } else {
        f.lines.append('[' + section + ']');
        f.lines.append(key + '=' + stored);
    }

    QByteArray out = f.mark;
    for (const QByteArray &line : f.lines) out += line + f.eol;

    if (!ReplaceFile(fileName_, out, nullptr))
        throw FileError(QStringLiteral("Unable to write to %1").arg(fileName_));
}

void IniFile::WriteInteger(const QByteArray &section, const QByteArray &key, int32_t value)
{
    WriteString(section, key, QByteArray::number(value));
}

void IniFile::WriteBool(const QByteArray &section, const QByteArray &key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}
