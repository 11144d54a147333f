#pragma once
// Errors that a person must see. They travel up to the application object,
// which shows their text in the "velmot" error box and carries on.
#include <QString>
#include <stdexcept>

class QFile;

class VelmotError : public std::runtime_error {
public:
    explicit VelmotError(const QString &text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};

// A data file that could not be opened or written.
class FileError : public VelmotError {
public:
    using VelmotError::VelmotError;
};

// A read of a list item outside the list.
class IndexError : public VelmotError {
public:
    explicit IndexError(int index)
        : VelmotError(QStringLiteral("List index out of bounds (%1)").arg(index)) {}
};

// Opens `file` for reading; throws FileError saying why it cannot be
// ("File not found: ..." for a missing one).
void OpenForReading(QFile &file);
