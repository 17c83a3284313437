#pragma once

#include <QString>

// One tile of the catalogue and the movie it plays.
struct MovieEntry {
    QString Tile;       // object name of the tile, "SpeedButton6" .. "SpeedButton155"
    int Page = 0;       // 1..10, left to right along the strip
    int Row = 0;        // 1..5, top to bottom
    int Column = 0;     // 1..3, left to right
    QString RemotePath; // appended unchanged to the movie server base
    QString LocalName;  // cache file relative to the executable's folder, "cygs\\<name>.swf"
};
