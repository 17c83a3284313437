#pragma once

#include "saves/moviesaves.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// A call the program makes into the player page's script, built from typed arguments (the names
// are in PageMessage), or several made in turn. `movie` is the number the program gave the movie.
class PageCall
{
public:
    // No call.
    PageCall() = default;

    static PageCall load(int movie, const QUrl &address, const MovieSaves &saves);
    static PageCall loadBytes(int movie, const QByteArray &bytes, const QUrl &source,
                              const MovieSaves &saves);
    static PageCall loadFile(int movie, const QUrl &file, const MovieSaves &saves);
    // Drops the movie and builds the next one's instance ahead.
    static PageCall stopAndPrepare();
    static PageCall warmUp(int movie, const QByteArray &bytes);
    static PageCall sizeShown();

    // This call, then `next`.
    PageCall then(const PageCall &next) const;

    bool isEmpty() const { return m_script.isEmpty(); }
    // Once made, the page runs a movie of the user's: its script may keep the page stuck.
    bool startsMovie() const { return m_startsMovie; }
    QString script() const { return m_script; }

private:
    PageCall(QString script, bool startsMovie);

    QString m_script;
    bool m_startsMovie = false;
};
