#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

// Movies that keep something in a local SharedObject, as learning games keep a child's level,
// and show what they found as a colour over the whole stage. 400 x 300, 24 frames a second.
class SaveMovie
{
public:
    static constexpr QSize Stage{400, 300};
    static constexpr QColor Background{90, 90, 90};
    // The colour of a count of 1, 2, ... up to the last one; a higher count shows the last.
    static QList<QColor> countColours();
    // The save could not be flushed: the count shown before would come again next time.
    static constexpr QColor Refused{200, 30, 30};

    enum class After { Stopping, Hanging };

    // Adds 1 to `count` in the SharedObject `name` (under `localPath`, unless empty), with
    // `padding` bytes of filler kept beside it, flushes it, and shows the count's colour, or
    // Refused if the flush failed. Hanging, the script then loops for ever, stuck, before the
    // colour is drawn.
    static QByteArray counter(const QString &name, const QString &localPath = {}, int padding = 0,
                              After after = After::Stopping);
};
