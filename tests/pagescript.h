#pragma once

#include "player/player.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <optional>

// Runs a script in the player's page and returns its value; null if the engine has not started
// or the page does not answer within 10 s.
inline QVariant pageScript(Player *player, const QString &script)
{
    QWebEnginePage *page = player->findChild<QWebEnginePage *>(); // made with the engine
    if (!page)
        return QVariant();
    // Shared with the callback: an answer may still come after this has returned.
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    return QTest::qWaitFor([&] { return answer->has_value(); }, 10000) ? **answer : QVariant();
}
