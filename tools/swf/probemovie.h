#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// Small movies that try what a movie may or may not be allowed to do from inside the player:
// reach addresses of their own choosing, open windows. All of them have a 400 x 300 stage and
// play at 24 frames a second.
class ProbeMovie
{
public:
    static constexpr QSize Stage{400, 300};
    static constexpr QColor Background{90, 90, 90};
    // Fills the stage once the load-and-send probe has sent what it read.
    static constexpr QColor Sent{40, 200, 60};
    // The whole-stage button of popUpOnClick and fullScreenOnClick.
    static constexpr QColor Button{230, 130, 20};

    // Loads variables from dataUrl into _root, then looks for a variable `secret` on every
    // frame; once it is there, requests reportUrl followed by its value (no variables sent,
    // the reply loaded into _root and forgotten), fills the stage with Sent and stops.
    // A relative dataUrl is resolved by the player against the movie's own address.
    static QByteArray loadAndSend(const QString &dataUrl, const QString &reportUrl);
    // Opens url in a new window on the first frame, with no user action, once.
    static QByteArray popUpAtStart(const QString &url);
    // A button over the whole stage that opens url in a new window when clicked.
    static QByteArray popUpOnClick(const QString &url);
    // A button over the whole stage that asks for the whole screen when clicked
    // (Stage.displayState = "fullScreen").
    static QByteArray fullScreenOnClick();
};
