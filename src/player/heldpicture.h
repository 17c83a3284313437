#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSizeF>

// What the web view showed of a movie, held over the view while the page has not yet drawn at
// the view's new size: the stage scaled to fit the new size, centred, the rest in the movie's
// background colour, as the page itself lays it out once it has drawn.
class HeldPicture : public QQuickPaintedItem
{
    Q_OBJECT
public:
    // Over the whole of `parent`.
    explicit HeldPicture(QQuickItem *parent);

    // `picture` is what showed where the item is now; `stage` is the movie's stage size, which
    // the page fits into the view.
    void hold(const QImage &picture, const QSizeF &stage, const QColor &background);
    void release();

    void paint(QPainter *painter) override;

private:
    QImage m_picture;
    QSizeF m_pictureSize; // the item's when the picture was taken
    QSizeF m_stage;
    QColor m_background;
};
