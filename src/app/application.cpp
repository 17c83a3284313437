#include "app/application.h"

#include <QMessageBox>

#include <exception>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Also names the user's data folder, where an installed copy keeps its movies
    // (~/.local/share/Catalogue/cygs): no organisation name, so no folder above it.
    setApplicationName(QStringLiteral("Catalogue"));
    setApplicationVersion(QStringLiteral("1.0.0.0"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icon/catalogue-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    // The player's view and the bar over it are windows of their own; the widgets beside them
    // stay drawn in the catalogue's window, as before.
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showError(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void Application::showError(const QString &message)
{
    QMessageBox::critical(activeWindow(), applicationName(), message);
}
