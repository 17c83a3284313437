#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QSizeF>
#include <QTimer>

class PlayerView;

// The player's hand-over when it takes a new size (full screen and back). The web view renders
// whatever the engine has, for a while its last frame at the old size in a corner of the new
// one; this tells when the view shows the page drawn at the new size, and can hold the movie's
// picture, laid out at that size, over the page until then.
class SizeHandover : public QObject
{
    Q_OBJECT
public:
    explicit SizeHandover(PlayerView *view);

    // The playing movie's stage, once its first frame is shown; an empty size for none.
    void setStage(QSizeF stage, QColor background);
    // The next size is watched for: drawnAtNewSize comes once the view shows it. Only then are
    // the view's renderings read.
    void watchNextSize() { m_nextSizeWatched = true; }
    // As watchNextSize, and the movie's picture as the view shows it now is held, laid out at
    // the new size, over the page. False, with nothing changed, if there is no movie's picture
    // to hold.
    bool holdPicture();
    // Lets a held picture go.
    void release();
    // The page says it has drawn at its new size.
    void pageResized();

signals:
    // The page has drawn at the player's new size, and the view shows that drawing.
    void drawnAtNewSize();
    // The page may drop the mark its frames at a new size carry.
    void markSeen();

private:
    void lookForNewSize();
    void stopLooking();

    PlayerView *m_view;
    QTimer m_heldLimit;
    QTimer m_newSizeShown;        // then a rendering is asked for, if none has shown the size
    QElapsedTimer m_sinceNewSize; // since the page said it has drawn at a new size
    QMetaObject::Connection m_frameWatch;
    bool m_nextSizeWatched = false;
    QSizeF m_stage;
    QColor m_stageBackground;
};
