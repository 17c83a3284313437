#pragma once

#include "movies/movietable.h"
#include "window/form21.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

// What a test does as the catalogue's user, and as the movie server's keeper.

// Shows the window and makes it the active one, as a user's desktop does: only then do keys reach
// its shortcuts.
inline void showActive(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Clicks the tile or button `name`, a tile once the strip has scrolled it into view.
inline void clickButton(Form21 *form, const QString &name)
{
    auto *button = form->findChild<QToolButton *>(name);
    QVERIFY(button);
    if (name != QLatin1String("SpeedButton1"))
        form->findChild<QScrollArea *>()->ensureWidgetVisible(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Puts `bytes` where the movie server, serving `root`, has the tile's movie.
inline void serveMovie(const QString &root, const QString &tile, const QByteArray &bytes)
{
    const QString path = root + MovieTable::find(tile)->RemotePath;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
