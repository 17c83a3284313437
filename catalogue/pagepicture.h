#pragma once

#include <QPixmap>
#include <QWidget>

// One catalogue page on the strip: its picture stretched to the widget's size, and a click.
class PagePicture : public QWidget
{
    Q_OBJECT
public:
    explicit PagePicture(QWidget *parent = nullptr);

    // Scales the picture to the current size once, so painting only copies pixels.
    void setPicture(const QImage &image);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_pixmap;
    bool m_pressed = false;
};
