#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Watches a top-level window from before it is shown: how often its native window is made, and
// when the first paint of the latest one was done (on Measure::nowNs()'s clock), so that a
// window made again, with a blink, counts from its second making.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window);
    ~FirstPaint() override;

    // 0 until the latest native window has been painted.
    qint64 paintedNs() const { return m_paintedNs; }
    // Native windows made for it (QPlatformSurfaceEvent::SurfaceCreated).
    int surfacesCreated() const { return m_surfacesCreated; }
    // Distinct native window ids it had.
    int windowIds() const { return int(m_windowIds.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    qint64 m_paintedNs = 0;
    bool m_paintQueued = false;
    int m_surfacesCreated = 0;
    QList<WId> m_windowIds;
};
