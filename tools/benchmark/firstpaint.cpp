#include "firstpaint.h"

#include "measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_done) {
        m_done = true;
        // Queued, so the paint that is under way finishes and reaches the screen first.
        QTimer::singleShot(0, [] {
            std::printf("%lld\n", static_cast<long long>(Measure::nowNs()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    return QObject::eventFilter(watched, event);
}
