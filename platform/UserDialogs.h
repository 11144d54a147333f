#pragma once
// The file and colour dialogs the player asks the user through. Tests put a
// scripted set in their place (ScriptedDialogs.h), so they choose files and
// colours without a dialog on the screen.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

struct FileDialogRequest {
    QString Title;
    QStringList Filters;    // Qt's form, "Media files (*.mp3 *.wav)"
    QString DefaultSuffix;  // without its dot; empty for none
    bool MultipleFiles = false;
};

// "desc|*.a;*.b|desc2|*.*" becomes {"desc (*.a *.b)", "desc2 (*.*)"};
// empty masks (a trailing ";") are dropped.
QStringList QtNameFilters(const QString &windowsFilter);

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // The open dialog, shared by loading and adding: the chosen files in the
    // order chosen, or nothing when the user cancels.
    virtual std::optional<QStringList> OpenFiles(const FileDialogRequest &request) = 0;
    // The save dialog: the chosen name, or nothing when the user cancels.
    virtual std::optional<QString> SaveFile(const FileDialogRequest &request) = 0;
    // The colour dialog opens on the colour last chosen in it (black at first).
    virtual std::optional<QColor> ChooseColor() = 0;
};

class QtUserDialogs : public UserDialogs {
public:
    std::optional<QStringList> OpenFiles(const FileDialogRequest &request) override;
    std::optional<QString> SaveFile(const FileDialogRequest &request) override;
    std::optional<QColor> ChooseColor() override;

private:
    // What a dialog keeps from one use to the next: its folder and the
    // position of the filter entry chosen last.
    struct Memory {
        QString Folder;
        int FilterIndex = 0;
    };
    std::optional<QStringList> Run(const FileDialogRequest &request, bool save, Memory &memory);

    Memory open_, save_;
    QColor color_ = Qt::black;
};
