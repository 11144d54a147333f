#include "app/Application.h"

#include "app/ErrorReport.h"

VelmotApplication::VelmotApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("velmot"));
    setApplicationVersion(QStringLiteral(VELMOT_VERSION));
    setQuitOnLastWindowClosed(false);
}

bool VelmotApplication::notify(QObject *receiver, QEvent *event)
{
    // The last resort: velmot's own handlers report their errors before they
    // reach the toolkit, whose frames are not built to be unwound.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportError(ErrorText(e));
    }
    return false;
}
