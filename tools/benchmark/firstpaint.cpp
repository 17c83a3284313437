#include "firstpaint.h"

#include "measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWindow>

FirstPaint::FirstPaint(QWidget *window)
    : m_window(window)
{
    // On the application: a window made again gets a new QWindow, which a filter on the old one
    // would not see.
    qApp->installEventFilter(this);
}

FirstPaint::~FirstPaint()
{
    qApp->removeEventFilter(this);
}

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window)
        return false;
    if (const WId id = m_window->internalWinId(); id && !m_windowIds.contains(id))
        m_windowIds << id;
    if (event->type() == QEvent::PlatformSurface && watched == m_window->windowHandle() &&
        static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
        ++m_surfacesCreated;
        m_paintedNs = 0; // the paint that counts is the new window's
        m_paintQueued = false;
    } else if (event->type() == QEvent::Paint && watched == m_window && !m_paintedNs &&
               !m_paintQueued) {
        m_paintQueued = true;
        // Queued, so the paint that is under way finishes and reaches the screen first.
        QTimer::singleShot(0, this, [this, window = m_surfacesCreated] {
            if (window != m_surfacesCreated)
                return; // painted the window that went
            m_paintQueued = false;
            m_paintedNs = Measure::nowNs();
        });
    }
    return false;
}
