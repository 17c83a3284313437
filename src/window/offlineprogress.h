#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The frame's display while the collection is being kept offline: movies done of those
// missing, the bytes received, and a way to stop.
class OfflineProgress : public QWidget
{
    Q_OBJECT
public:
    // factor: the window's (ScreenFit), by which sizes and text are scaled.
    explicit OfflineProgress(double factor, QWidget *parent = nullptr);

    // Shown at once the first time, then at most every RefreshMs: every chunk of every
    // download reports, and each repaint of the window composes the player's view too, costly
    // with software OpenGL.
    void setProgress(int done, int total, qint64 bytes);
    static constexpr int RefreshMs = 250;

signals:
    void cancelClicked();

private:
    void display(int done, int total, qint64 bytes);

    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QTimer m_refresh;
    int m_done = 0;
    int m_total = 0;
    qint64 m_bytes = 0;
};
