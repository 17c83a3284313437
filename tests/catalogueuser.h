#pragma once

#include "app/catalogue.h"
#include "movies/movietable.h"
#include "player/player.h"
#include "window/form21.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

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

// A folder of the test's own for the program's file, with an empty cache folder `cygs` beside it.
inline void makeProgramFolder(std::unique_ptr<QTemporaryDir> &folder)
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("cygs")));
}

// How far the catalogue a test opens has come: on screen; on screen and active, so that keys
// reach it; and with its engine warmed up too, so that a movie starts at once.
enum class Opened { Exposed, Active, WarmedUp };

// The catalogue window for the movie server at `server`, run as the program's file `executable`
// (whose folder's `cygs`, if there, is its cache), shown as a user's desktop shows it.
inline void openCatalogue(std::unique_ptr<Form21> &form, const QString &server,
                          const QString &executable, Opened opened = Opened::Exposed)
{
    form = Catalogue::build(server, executable, 0u, ExitLink::Opener());
    if (opened == Opened::Exposed) {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        return;
    }
    showActive(form.get());
    if (opened == Opened::WarmedUp)
        QTRY_VERIFY_WITH_TIMEOUT(form->player()->isReady(), 60000);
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
