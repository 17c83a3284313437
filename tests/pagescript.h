#pragma once

#include "player/player.h"
#include "player/playerpage.h"
#include "player/playerview.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QVariant>

#include <memory>
#include <optional>

// The player's view, a window of its own: clicks and keys reach the page there. Null before the
// engine has started.
inline PlayerView *playerView()
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *view = qobject_cast<PlayerView *>(window))
            return view;
    }
    return nullptr;
}

// Runs xdotool, which makes pointer and key events in the X server as a user's hand does; true if
// it ran and succeeded.
inline bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// Clicks the middle of the player's view, as a user clicks the movie: through the X server.
inline void clickMovie()
{
    PlayerView *view = playerView();
    const QPoint middle = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));
    xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// Runs a script in the player's page and returns its value; null if the engine has not started
// or the page does not answer within `withinMs`.
inline QVariant pageScript(Player *player, const QString &script, int withinMs = 10000)
{
    PlayerPage *page = player->findChild<PlayerPage *>(); // made with the engine
    if (!page)
        return QVariant();
    // Shared with the callback: an answer may still come after this has returned.
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    return QTest::qWaitFor([&] { return answer->has_value(); }, withinMs) ? **answer : QVariant();
}
