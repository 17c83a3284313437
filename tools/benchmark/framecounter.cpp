/*
 * Grabs a one-pixel-high strip of the X root window in a loop on a worker thread and turns the
 * number of differing grabs into a rate. The constructor launches the loop; stop() raises the
 * atomic flag, joins, and only then reads the change count and CPU time, plain members that the
 * worker writes.
 */
#include "framecounter.h"

#include "measure.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

FrameCounter::FrameCounter(const QRect &row)
    : m_thread([this, row] { count(row); })
    , m_startNs(Measure::nowNs())
{
}

FrameCounter::~FrameCounter()
{
    stop();
}

FrameCounter::Count FrameCounter::stop()
{
    m_stop = true;
    // The destructor calls stop() again after an explicit one; a joined thread is no longer
    // joinable, so the second call skips the join.
    if (m_thread.joinable())
        m_thread.join();
    const double seconds = (Measure::nowNs() - m_startNs) / 1e9;
    return Count{m_changes / seconds, m_cpuSeconds};
}

void FrameCounter::count(QRect row)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QByteArray last;
    while (!m_stop && !xcb_connection_has_error(connection)) {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, qint16(row.x()),
                          qint16(row.y()), quint16(row.width()), 1, ~0u),
            nullptr);
        if (image) {
            const QByteArray now(reinterpret_cast<const char *>(xcb_get_image_data(image)),
                                 xcb_get_image_data_length(image));
            std::free(image);
            // The first grab has nothing to compare with: grabs A, A, B, A count 2 changes.
            if (!last.isEmpty() && now != last)
                ++m_changes;
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    xcb_disconnect(connection);
    m_cpuSeconds = Measure::nowNs(CLOCK_THREAD_CPUTIME_ID) / 1e9;
}
