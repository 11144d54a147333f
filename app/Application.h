#pragma once
// The application object: an error that escapes a handler is shown in the
// "velmot" error box and the player goes on with the next event.
#include <QApplication>

class VelmotApplication : public QApplication {
public:
    VelmotApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
