/*
 * Runs the toolkit's modal dialogs and turns their outcome into optional answers, where nothing
 * means a cancel. Opening and saving share Run but each hands it a memory of its own, so a folder
 * or filter chosen in one does not move the other.
 */
#include "platform/UserDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

QStringList QtNameFilters(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts go in pairs, description then masks; a last description without masks is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // One arg() call fills both places, so a "%2" inside a description stays as text.
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i], masks.join(QLatin1Char(' '))));
    }
    return filters;
}

std::optional<QStringList> QtUserDialogs::Run(const FileDialogRequest &request, bool save, Memory &memory)
{
    QFileDialog dialog(QApplication::activeWindow(), request.Title, memory.Folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save) dialog.setFileMode(request.MultipleFiles ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    dialog.setNameFilters(request.Filters);
    // The filter list may be shorter than at the last use; a position past its end leaves the
    // dialog's own choice.
    if (memory.FilterIndex < request.Filters.size()) dialog.selectNameFilter(request.Filters[memory.FilterIndex]);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    memory.Folder = dialog.directory().absolutePath();
    // indexOf gives -1 for a filter not in the list, which becomes 0, so the kept position is
    // never negative.
    memory.FilterIndex = int(std::max<qsizetype>(0, request.Filters.indexOf(dialog.selectedNameFilter())));
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files;
}

std::optional<QStringList> QtUserDialogs::OpenFiles(const FileDialogRequest &request)
{
    return Run(request, false, open_);
}

std::optional<QString> QtUserDialogs::SaveFile(const FileDialogRequest &request)
{
    const std::optional<QStringList> files = Run(request, true, save_);
    if (!files) return std::nullopt;
    return files->first();
}

std::optional<QColor> QtUserDialogs::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(color_, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    color_ = chosen;
    return chosen;
}
