#pragma once

#include "saves/moviesaves.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// The calls the program makes into the player page's script, each built from typed arguments
// (the names are in PageMessage). `movie` is the number the program gave the movie.
namespace PageCall
{

QString load(int movie, const QUrl &address, const MovieSaves &saves);
QString loadBytes(int movie, const QByteArray &bytes, const QUrl &source, const MovieSaves &saves);
QString loadFile(int movie, const QUrl &file, const MovieSaves &saves);
// Drops the movie and builds the next one's instance ahead.
QString stopAndPrepare();
QString warmUp(int movie, const QByteArray &bytes);
QString sizeShown();

} // namespace PageCall
