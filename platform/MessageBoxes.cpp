#include "platform/MessageBoxes.h"

#include <QMessageBox>

void QtMessageBoxes::ShowError(const QString &text, QPoint topLeft)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("velmot"), text, QMessageBox::Ok);
    box.move(topLeft);
    box.exec();
}

void QtMessageBoxes::ShowMessage(const QString &text, QPoint topLeft)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("velmot"), text, QMessageBox::Ok);
    box.move(topLeft);
    box.exec();
}

bool QtMessageBoxes::Confirm(const QString &text, QPoint topLeft)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.move(topLeft);
    return box.exec() == QMessageBox::Yes;
}
