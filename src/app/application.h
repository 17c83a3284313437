#pragma once

#include <QApplication>

// The application object. An error that escapes an event handler is shown in an error box and
// the program goes on, instead of ending the process.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void showError(const QString &message);
};
