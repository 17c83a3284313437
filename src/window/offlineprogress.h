#pragma once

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
    explicit OfflineProgress(QWidget *parent = nullptr);

    void setProgress(int done, int total, qint64 bytes);

signals:
    void cancelClicked();

private:
    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
