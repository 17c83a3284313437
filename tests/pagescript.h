#pragma once

#include "player/player.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

// Runs a script in the player's page and returns its value; null if the engine has not started
// or the page does not answer within 10 s.
inline QVariant pageScript(Player *player, const QString &script)
{
    QWebEnginePage *page = player->findChild<QWebEnginePage *>(); // made with the engine
    if (!page)
        return QVariant();
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? result : QVariant();
}
