#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QWidget>

// What the web view showed of a movie, held over the view while the page has not yet drawn at
// the view's new size: the stage scaled to fit the new size, centred, the rest in the movie's
// background colour, as the page itself lays it out once it has drawn.
class HeldPicture : public QWidget
{
    Q_OBJECT
public:
    explicit HeldPicture(QWidget *parent);

    // `picture` is what showed where the widget is now; `stage` is the movie's stage size, which
    // the page fits into the view.
    void hold(const QImage &picture, const QSizeF &stage, const QColor &background);
    void release();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QSize m_pictureSize; // the widget's when the picture was taken
    QSizeF m_stage;
    QColor m_background;
};
