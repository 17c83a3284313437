#pragma once

#include <QToolButton>

// A tile over a movie's thumbnail: a flat button, with a small mark in the thumbnail's corner
// while the movie is in the cache and so plays without a network.
class MovieTile : public QToolButton
{
    Q_OBJECT
public:
    explicit MovieTile(QWidget *parent = nullptr);

    void setOffline(bool offline);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_offline = false;
};
