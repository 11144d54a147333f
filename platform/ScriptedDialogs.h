/*
 * Each call records its request, or counts it for colours, then takes the front answer from the
 * queue of its own kind. Answers are thus used in the order they were pushed, and one kind never
 * uses up another's.
 */
#pragma once
// Dialogs whose answers a test sets beforehand; every request is recorded.
// An answer left unset is a cancel.
#include "platform/UserDialogs.h"

#include <QList>
#include <deque>

class ScriptedDialogs : public UserDialogs {
public:
    std::optional<QStringList> OpenFiles(const FileDialogRequest &request) override
    {
        OpenRequests.append(request);
        return Next(OpenAnswers);
    }
    std::optional<QString> SaveFile(const FileDialogRequest &request) override
    {
        SaveRequests.append(request);
        return Next(SaveAnswers);
    }
    std::optional<QColor> ChooseColor() override
    {
        ++ColorRequests;
        return Next(ColorAnswers);
    }

    std::deque<std::optional<QStringList>> OpenAnswers;
    std::deque<std::optional<QString>> SaveAnswers;
    std::deque<std::optional<QColor>> ColorAnswers;
    QList<FileDialogRequest> OpenRequests, SaveRequests;
    int ColorRequests = 0;

private:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>> &answers)
    {
        // A queue run dry and a queued nullopt both come back as a cancel; the latter places one
        // between two real answers.
        if (answers.empty()) return std::nullopt;
        std::optional<T> answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};
