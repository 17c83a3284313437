#pragma once

#include <QObject>

// Watches a window and, once its first paint is done, prints the moment on Measure::nowNs()'s
// clock and ends the event loop.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_done = false;
};
