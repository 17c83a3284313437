#pragma once

#include <QColor>

// The colour that stands for a movie, from its index in MovieTable::rows().
class MovieColour
{
public:
    // Distinct for each index 0..149; never black, white or grey.
    static QColor of(int index);
};
