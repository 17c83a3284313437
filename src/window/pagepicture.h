#pragma once

#include <QPixmap>
#include <QWidget>

// One catalogue page on the strip: its picture stretched to the widget's size, and a click.
class PagePicture : public QWidget
{
    Q_OBJECT
public:
    explicit PagePicture(QWidget *parent = nullptr);

    // The picture is decoded and scaled when the page first comes into view, once: the window
    // opens without decoding pages nobody sees yet, and painting only copies pixels.
    void setPicture(int page);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_page = 0;
    QPixmap m_pixmap;
    bool m_pressed = false;
};
