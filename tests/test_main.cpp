#include "app/Player.h"
#include "platform/MpvEngine.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // As the program does, before anything opens a file or a connection.
    ReserveStandardDescriptors();
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program's application object: an error escaping a handler is reported, not fatal.
    VelmotApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as the program does: libmpv needs it
    app.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
