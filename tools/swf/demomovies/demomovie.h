#pragma once

#include <QByteArray>
#include <QFont>

// A stand-in for one movie of the table: its colour as the background, its title (the cache file
// name), a star that circles for two seconds and loops, and a short chime, pitched by the row,
// on the first frame.
class DemoMovie
{
public:
    // index is the row's position in MovieTable::rows(); font draws the title as outlines.
    static QByteArray build(int index, const QFont &font);
};
