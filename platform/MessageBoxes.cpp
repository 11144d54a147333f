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
