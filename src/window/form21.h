#pragma once

#include "movies/movieentry.h"
#include "player/memorytuning.h"
#include "window/exitlink.h"

#include <QHash>
#include <QWidget>

#include <optional>

class ArrivingBar;
class CacheFolder;
class CacheWatcher;
class FullScreen;
class MovieTile;
class MovieVerdicts;
class OfflineKeeper;
class OfflineProgress;
class PagePicture;
class Playback;
class Player;
class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;

// The catalogue window: a borderless, round-cornered frame around a sideways strip of ten
// catalogue pages with a tile over every movie thumbnail.
class Form21 : public QWidget
{
    Q_OBJECT
public:
    // serverBase: scheme and host of the movie server. executablePath: the program's file, by
    // which the cache folder is chosen (CacheFolder).
    Form21(const QString &serverBase, const QString &executablePath, quint32 seed,
           ExitLink::Opener opener, QWidget *parent = nullptr);

    // Where the window goes: centred on the primary screen's work area, kept on the desktop.
    static QPoint screenCentre(const QRect &workArea, const QRect &desktop);

    // One wheel step: 10 pixels, toward the strip's right end for a turn toward the user.
    void ScrollBox1MouseWheel(int wheelDelta);

signals:
    void tileClicked(const MovieEntry &entry);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void Image2Click();
    void SpeedButton1Click();
    void leaveMovie();
    bool keyPressed(QWidget *target, int key);
    bool ScrollBox1KeyDown(int key);
    void showDownloadError();
    void showArriving(qint64 received, qint64 total);
    void hideArriving();
    void showOfflineProgress(int done, int total, qint64 bytes);
    void showOfflineSummary(int failed);
    void showCacheFolderMissing();
    void keepOffline();
    void buildStrip();

    QString m_executablePath;
    ExitLink::Opener m_opener;
    int m_sjs = 0;
    bool m_shown = false;
    bool m_painted = false;

    QLabel *m_image1 = nullptr;
    QToolButton *m_speedButton1 = nullptr;
    QFrame *m_panel1 = nullptr;
    QScrollArea *m_scrollBox1 = nullptr;
    QFrame *m_panel2 = nullptr;
    Player *m_shockwaveFlash1 = nullptr;
    Playback *m_playback = nullptr;
    ArrivingBar *m_arriving = nullptr;
    CacheFolder *m_cacheFolder = nullptr;
    MovieVerdicts *m_verdicts = nullptr;
    QHash<QString, MovieTile *> m_tiles;
    CacheWatcher *m_cacheWatcher = nullptr;
    QToolButton *m_offlineButton = nullptr;
    QToolButton *m_fullScreenButton = nullptr;
    FullScreen *m_fullScreen = nullptr;
    OfflineProgress *m_offlineProgress = nullptr;
    OfflineKeeper *m_offlineKeeper = nullptr;
    std::optional<MemoryTuning::ForTransfers> m_transfers; // while every movie is being kept
};
