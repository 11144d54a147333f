/*
 * Shows modal boxes: the caller waits in exec until the user closes the box, or gets control back
 * at once when unattended_ is set.
 */
#include "platform/MessageBoxes.h"

#include <QMessageBox>

#include <cstdio>

namespace {
void Log(const QString &text)
{
    // The text goes in as an argument, not as the format, so a percent sign in it prints as it
    // stands.
    std::fprintf(stderr, "velmot: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}
}  // namespace

void QtMessageBoxes::ShowError(const QString &text, QPoint topLeft)
{
    Log(text);
    if (unattended_) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("velmot"), text, QMessageBox::Ok);
    box.move(topLeft);
    box.exec();
}

void QtMessageBoxes::ShowMessage(const QString &text, QPoint topLeft)
{
    Log(text);
    if (unattended_) return;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("velmot"), text, QMessageBox::Ok);
    box.move(topLeft);
    box.exec();
}

bool QtMessageBoxes::Confirm(const QString &text, QPoint topLeft)
{
    if (unattended_) {
        Log(text + QStringLiteral(" (cancelled: the player is ending)"));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.move(topLeft);
    // Escape or closing the window counts as Cancel, so only Yes gives true.
    return box.exec() == QMessageBox::Yes;
}
