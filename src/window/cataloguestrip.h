#pragma once

#include "movies/movieentry.h"

#include <QHash>
#include <QScrollArea>

class MovieTile;
class QFrame;

// The sideways strip of the ten catalogue pages, with a tile over every movie thumbnail. It
// moves by the wheel and by keys while it has the focus.
class CatalogueStrip : public QScrollArea
{
    Q_OBJECT
public:
    // factor: the window's (ScreenFit), by which every place, size and step is scaled.
    explicit CatalogueStrip(double factor, QWidget *parent = nullptr);

    // One wheel step: 10 pixels at factor 1, toward the strip's right end for a turn toward the
    // user.
    void ScrollBox1MouseWheel(int wheelDelta);
    // The tile's offline mark: whether its movie is in the cache.
    void setOffline(const QString &tile, bool offline);

signals:
    void tileClicked(const MovieEntry &entry);
    void pageClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ScrollBox1KeyDown(int key);

    int m_wheelStep;
    QFrame *m_panel2 = nullptr;
    QHash<QString, MovieTile *> m_tiles;
};
