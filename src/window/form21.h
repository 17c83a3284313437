#pragma once

#include "movies/movieentry.h"
#include "window/exitlink.h"

#include <QWidget>

class ArrivingBar;
class CatalogueStrip;
class FullScreen;
class OfflineProgress;
class Player;
class QFrame;
class QLabel;
class QToolButton;

// The catalogue window: a borderless, round-cornered frame around a sideways strip of ten
// catalogue pages with a tile over every movie thumbnail, and the player over the strip.
class Form21 : public QWidget
{
    Q_OBJECT
public:
    Form21(quint32 seed, ExitLink::Opener opener, QWidget *parent = nullptr);

    // Where a window of that size goes: centred on the primary screen's work area, kept on the
    // desktop.
    static QPoint screenCentre(const QSize &window, const QRect &workArea, const QRect &desktop);

    Player *player() const { return m_shockwaveFlash1; }
    // Its tiles tell which movie is clicked.
    CatalogueStrip *strip() const { return m_scrollBox1; }

    void showDownloadError();
    // A movie not in the cache is on its way: bytes received, of `total` (-1 if not known).
    void showArriving(qint64 received, qint64 total);
    void setOffline(const MovieEntry &entry, bool cached);
    void showOfflineProgress(int done, int total, qint64 bytes);
    void showOfflineSummary(int failed);
    // The cache folder is not there and cannot be made.
    void showCacheFolderMissing(const QString &folder);

signals:
    // The user left the movie: the player is taken from the screen, and is to play no movie.
    void movieLeft();
    void keepOfflineClicked();
    void keepOfflineCancelled();
    // The window is on screen, drawn for the first time.
    void firstPainted();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void Image2Click();
    void SpeedButton1Click();
    void leaveMovie();
    // Over the whole panel, the size movies play at.
    void placePlayer();
    void hideArriving();
    QRect scaled(const QRect &rect) const;

    ExitLink::Opener m_opener;
    double m_scale; // ScreenFit's factor for the screen the window opens on
    int m_sjs = 0;
    bool m_shown = false;
    bool m_painted = false;

    QLabel *m_image1 = nullptr;
    QToolButton *m_speedButton1 = nullptr;
    QFrame *m_panel1 = nullptr;
    CatalogueStrip *m_scrollBox1 = nullptr;
    Player *m_shockwaveFlash1 = nullptr;
    ArrivingBar *m_arriving = nullptr;
    QToolButton *m_offlineButton = nullptr;
    QToolButton *m_fullScreenButton = nullptr;
    FullScreen *m_fullScreen = nullptr;
    OfflineProgress *m_offlineProgress = nullptr;
};
