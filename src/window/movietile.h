#pragma once

#include <QToolButton>

// A tile over a movie's thumbnail: a flat button, with a small mark in the thumbnail's corner
// while the movie is in the cache and so plays without a network.
class MovieTile : public QToolButton
{
    Q_OBJECT
public:
    // factor: the window's (ScreenFit), by which the mark is scaled.
    explicit MovieTile(double factor, QWidget *parent = nullptr);

    void setOffline(bool offline);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A button repaints itself at once on press and on release, before it reports the click; in
    // this window each such repaint is a whole composited frame, costly with software GL. The
    // tile leaves both to the next frame, so that a click reaches the player first.
    bool event(QEvent *event) override;

private:
    int m_markSize;
    int m_markInset;
    bool m_offline = false;
};
