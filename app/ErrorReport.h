#pragma once
// Errors that escape a handler end up here: the handler's remaining steps are
// skipped, the error is shown in the "velmot" error box, and the player goes
// on with the next event.
#include <QString>
#include <exception>
#include <functional>

// The box's text: a "." is added when the last character sorts after ".".
QString ErrorBoxText(const QString &text);

// What a person is shown of an error: a VelmotError's own text, else the
// library's message.
QString ErrorText(const std::exception &error);

// Where reported errors go (the program's error box, or a test's record).
void SetErrorSink(std::function<void(const QString &)> sink);
void ReportError(const QString &text);

// Runs `step`; an error it throws is reported. True when it ran through.
// Written out at each caller: the frame tick runs it 33 times a second.
template <class Step>
bool Guarded(Step &&step)
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        ReportError(ErrorText(e));
    }
    return false;
}
