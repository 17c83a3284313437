#pragma once

#include "movies/movieentry.h"

#include <QList>

// The fixed list of the 150 movies, in page, row, column order.
class MovieTable
{
public:
    static const QList<MovieEntry> &rows();
    // nullptr when no tile has that name.
    static const MovieEntry *find(const QString &tile);
};
