#pragma once
// Message boxes of the player, placed with their top-left corner at a given
// point (the main window's). Tests record them instead of showing them.
#include <QPoint>
#include <QString>
#include <QStringList>

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // An error box titled "velmot" with the error icon.
    virtual void ShowError(const QString &text, QPoint topLeft) = 0;
    // A plain message titled "velmot" with a single OK button.
    virtual void ShowMessage(const QString &text, QPoint topLeft) = 0;
    // A question titled "Warning" with the warning icon: true for Yes, false for Cancel.
    virtual bool Confirm(const QString &text, QPoint topLeft) = 0;
};

// Every error and message shown also goes to standard error, for a player started from a
// terminal or by a desktop that keeps a log.
class QtMessageBoxes : public MessageBoxes {
public:
    void ShowError(const QString &text, QPoint topLeft) override;
    void ShowMessage(const QString &text, QPoint topLeft) override;
    bool Confirm(const QString &text, QPoint topLeft) override;

    // Once the desktop asks the player to end, nobody may be there to
    // answer: texts go to standard error only and questions are cancelled,
    // so that nothing holds up the close.
    void StopAsking() { unattended_ = true; }

private:
    bool unattended_ = false;
};

class RecordingMessageBoxes : public MessageBoxes {
public:
    void ShowError(const QString &text, QPoint) override { Errors.append(text); }
    void ShowMessage(const QString &text, QPoint) override { Messages.append(text); }
    bool Confirm(const QString &text, QPoint) override
    {
        Questions.append(text);
        return Answer;
    }
    QStringList Errors;
    QStringList Messages;
    QStringList Questions;
    bool Answer = true;  // what the user answers every question
};
