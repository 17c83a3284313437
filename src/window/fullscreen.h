#pragma once

#include <QObject>
#include <QRect>
#include <QRegion>
#include <QTimer>

class Player;
class QFrame;
class QWidget;

// The movie over the whole screen its window is on, and back. The window, the player's panel and
// the player stay the same widgets throughout, only their size changes, so the movie plays on
// undisturbed.
class FullScreen : public QObject
{
    Q_OBJECT
public:
    // `panel`, in `window`, holds `player`; back in the window it lies under `above` again.
    FullScreen(QWidget *window, QFrame *panel, Player *player, QWidget *above);

    // Only while the player shows a movie.
    void set(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showResized();

    QWidget *m_window;
    QFrame *m_panel;
    Player *m_player;
    QWidget *m_above;
    QRect m_windowBefore;
    QRegion m_maskBefore;
    QRect m_panelBefore;
    QTimer m_redrawWait;  // the most the window waits to show itself at its new size
    QRect m_placeAwaited; // where the window shows itself once the window system has it there
};
