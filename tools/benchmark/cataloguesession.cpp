/*
 * Runs the catalogue's window from a temporary folder and times how long a movie takes to appear.
 * A movie starts either by a simulated click on its tile or by a script handed straight to the
 * player's page. Each way resets m_firstFrameNs, sets m_startNs, and then watches one screen pixel
 * for the movie's colour. Call showAndWarmUp before timing anything, and leaveMovie between
 * movies.
 */
#include "cataloguesession.h"
#include "app/catalogue.h"

#include "measure.h"
#include "moviecolour.h"
#include "movies/moviecache.h"
#include "movies/movietable.h"
#include "player/pagemessage.h"
#include "player/player.h"
#include "window/exitlink.h"
#include "window/form21.h"

#include "player/playerpage.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace
{

// A user looks at a movie, and between leaving one and clicking the next, for at least this.
constexpr int MomentMs = 300;
// A movie that never shows costs this long and is then reported as -1.
constexpr int MovieTimeoutMs = 30000;
// The number a movie handed to the page directly goes by: none the player gives.
constexpr int BenchmarkMovie = 0;

} // namespace

CatalogueSession::CatalogueSession(const QString &serverBase, const QList<int> &cachedRows)
{
    // QFile::copy creates no folders, so this happens before the copying below.
    QDir(m_folder.path()).mkdir(QStringLiteral("cygs"));
    // Just a path: cache file locations are worked out from it, which keeps them tied to the
    // temporary folder.
    m_executable = m_folder.filePath(QStringLiteral("catalogue"));
    const QList<MovieEntry> &rows = MovieTable::rows();
    // The chosen movies are put in place before the window is built; rows not listed have no file
    // copied.
    for (int row : cachedRows) {
        const MovieEntry &entry = rows.at(row);
        QFile::copy(QStringLiteral(DEMO_DIR) + QString(entry.RemotePath).replace("//", "/"),
                    cacheFile(row));
    }
    m_form = Catalogue::build(serverBase, m_executable, 0, ExitLink::Opener());
    m_player = m_form->findChild<Player *>();
    m_prepared = std::make_unique<QSignalSpy>(m_player, &Player::prepared);
    // Each signal overwrites the time. The timed methods zero it first, so 0 means no frame since
    // the clock started.
    QObject::connect(m_player, &Player::firstFrame, [this] { m_firstFrameNs = Measure::nowNs(); });
}

CatalogueSession::~CatalogueSession() = default;

QString CatalogueSession::cacheFile(int row) const
{
    return MovieCache::cachePath(m_executable, MovieTable::rows().at(row).LocalName);
}

bool CatalogueSession::showAndWarmUp()
{
    // The spy exists before the window is shown, so it also records a signal sent during show().
    QSignalSpy ready(m_player, &Player::engineReady);
    QElapsedTimer sinceShow;
    sinceShow.start();
    m_form->show();
    m_form->activateWindow(); // keys reach its shortcuts, as a user's do
    const bool warmed = ready.wait(30000);
    // Taken even when the wait times out after 30 seconds; the return value tells the two cases
    // apart.
    m_warmUpMs = sinceShow.elapsed();
    Measure::wait(MomentMs);
    return warmed;
}

QPoint CatalogueSession::probePoint() const
{
    // A few pixels in from the stage's corner: the movie's background, clear of its title.
    const QWidget *frame = m_player->parentWidget();
    // Global coordinates, because the colour is looked for on the screen and not in a widget.
    return frame->mapToGlobal(frame->contentsRect().topLeft() + QPoint(60, 20));
}

double CatalogueSession::waitForMovie(int row)
{
    const qint64 shown = Measure::waitForColour(probePoint(), MovieColour::of(row), MovieTimeoutMs);
    // Nanoseconds to milliseconds: 250,000,000 becomes 250. A zero time means the colour never
    // came.
    return shown ? (shown - m_startNs) / 1e6 : -1;
}

double CatalogueSession::clickTile(int row)
{
    clickTileOnly(row);
    return waitForMovie(row);
}

void CatalogueSession::clickTileOnly(int row)
{
    auto *tile = m_form->findChild<QToolButton *>(MovieTable::rows().at(row).Tile);
    auto *strip = m_form->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
    const QPoint wasAt = strip->widget()->pos();
    strip->ensureWidgetVisible(tile);
    // Scrolling and its pause happen before the clock starts, so tiles that are out of view are
    // not timed as slower.
    if (strip->widget()->pos() != wasAt)
        Measure::wait(MomentMs); // scrolled to it, as a user would, before clicking
    m_firstFrameNs = 0;
    // Read before the click, so the work done by the click's handlers counts.
    m_startNs = Measure::nowNs();
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
}

// With showAtCall the time includes bringing the player on screen; without it the player is
// already visible and settled when the clock starts.
double CatalogueSession::loadBytesDirectly(int row, bool showAtCall)
{
    auto *page = m_player->findChild<PlayerPage *>();
    const QString path = cacheFile(row);
    QFile movie(path);
    movie.open(QIODevice::ReadOnly);
    const QByteArray json =
        QJsonDocument(QJsonArray{BenchmarkMovie, QString::fromLatin1(movie.readAll().toBase64()),
                                 QUrl::fromLocalFile(path).toString()})
            .toJson(QJsonDocument::Compact);
    const QString script = PageMessage::LoadBytes + QLatin1Char('(') +
                           QString::fromUtf8(json.mid(1, json.size() - 2)) + QLatin1Char(')');
    if (!showAtCall)
        showPlayerAndWait();
    m_firstFrameNs = 0;
    m_startNs = Measure::nowNs();
    if (showAtCall) {
        m_player->wake();
        m_player->setGeometry(m_player->parentWidget()->contentsRect());
    }
    page->runJavaScript(script);
    return waitForMovie(row);
}

// Puts the bytes into the page beforehand as an ArrayBuffer, so unlike loadBytesDirectly the time
// leaves out passing them over as base64 text.
double CatalogueSession::loadBytesInPage(int row)
{
    auto *page = m_player->findChild<PlayerPage *>();
    const QString path = cacheFile(row);
    QFile movie(path);
    movie.open(QIODevice::ReadOnly);
    bool stored = false;
    // The closing "true" is the script's result, so the buffer itself is not sent back.
    page->runJavaScript(QStringLiteral("window.benchmarkMovie = Uint8Array.from(atob('%1'), (c) "
                                       "=> c.charCodeAt(0)).buffer; true")
                            .arg(QString::fromLatin1(movie.readAll().toBase64())),
                        [&stored](const QVariant &) { stored = true; });
    // runJavaScript returns at once; the callback tells when the bytes have arrived. After a
    // minute without it the result is -1.
    if (!Measure::waitFor([&stored] { return stored; }, 60000))
        return -1;
    showPlayerAndWait();
    const QString script =
        PageMessage::LoadBytes + QStringLiteral("(%1, window.benchmarkMovie, '%2')")
                                     .arg(BenchmarkMovie)
                                     .arg(QUrl::fromLocalFile(path).toString());
    m_firstFrameNs = 0;
    m_startNs = Measure::nowNs();
    page->runJavaScript(script);
    return waitForMovie(row);
}

void CatalogueSession::showPlayerAndWait()
{
    // Shown as a click shows it, and given time to draw its empty page first: the limit has the
    // engine on screen and waiting.
    m_player->wake();
    m_player->setGeometry(m_player->parentWidget()->contentsRect());
    // Waits up to five seconds for the empty page's black and goes on either way.
    Measure::waitForColour(probePoint(), Qt::black, 5000);
    Measure::wait(MomentMs);
}

double CatalogueSession::firstFrameMs() const
{
    // Counts from the same start as the colour wait, so the two results can be compared; -1 means
    // no first frame was signalled.
    return m_firstFrameNs ? (m_firstFrameNs - m_startNs) / 1e6 : -1;
}

void CatalogueSession::leaveMovie()
{
    Measure::wait(MomentMs);
    // Drops signals from earlier movies before the click that leaves this one. The wait after it
    // lasts ten seconds at most, and the session continues even if no signal comes.
    m_prepared->clear();
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("SpeedButton1")),
                      Qt::LeftButton);
    m_prepared->wait(10000);
    Measure::wait(MomentMs);
}

QMap<qint64, Measure::ProcessPss> CatalogueSession::pss(qint64 excluding) const
{
    return Measure::pssByProcess(QCoreApplication::applicationPid(), excluding);
}
