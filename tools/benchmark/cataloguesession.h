#pragma once

#include "measure.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Form21;
class Player;
class PlayerPage;

// The catalogue window with a cache folder of its own, used as a user would: a tile clicked,
// the movie watched, the frame button pressed, a moment before the next click. Each movie is
// seen by reading the screen until its own colour shows.
class CatalogueSession
{
public:
    // The movies of `cachedRows` (indices into MovieTable::rows()) are in the cache from the
    // start; the others come from `serverBase`.
    CatalogueSession(const QString &serverBase, const QList<int> &cachedRows);
    ~CatalogueSession();

    // Where the movie of `row` is cached.
    QString cacheFile(int row) const;
    Form21 *form() const { return m_form.get(); }

    // Shows the window and waits for the engine's warm-up; false if it did not end in time.
    bool showAndWarmUp();
    // From show to the end of the warm-up, in ms.
    qint64 warmUpMs() const { return m_warmUpMs; }

    // A real click on the movie's tile -> its colour on screen, in ms; -1 if it never showed.
    double clickTile(int row);
    // The same click, not waiting for anything.
    void clickTileOnly(int row);
    // The engine's own limit: the player shown and idle with an instance prepared, the page's
    // playerLoadBytes called directly with the movie's bytes -> its colour on screen, in ms.
    // With `showAtCall`, the player is shown (from hidden, as after the frame button) only as
    // the call is made, as a click shows it.
    double loadBytesDirectly(int row, bool showAtCall = false);
    // The same with the movie's bytes already in the page, so that only the engine's own work is
    // timed: for a big movie, moving its bytes costs more than anything else.
    double loadBytesInPage(int row);
    // The page's report of the last movie's first frame, in ms after the click or call; -1 if
    // none came.
    double firstFrameMs() const;

    // Presses the frame button and waits until the next instance is prepared and a moment more.
    void leaveMovie();
    // Proportional set size of this program and its engine processes, but `excluding`.
    QMap<qint64, Measure::ProcessPss> pss(qint64 excluding) const;

private:
    QPoint probePoint() const;
    void showPlayerAndWait();
    double waitForMovie(int row);

    QTemporaryDir m_folder;
    QString m_executable; // in m_folder, beside its cache folder
    std::unique_ptr<Form21> m_form;
    Player *m_player = nullptr;
    std::unique_ptr<QSignalSpy> m_prepared;
    qint64 m_warmUpMs = 0;
    qint64 m_startNs = 0;
    qint64 m_firstFrameNs = 0;
};
