#pragma once

#include "movies/movieentry.h"
#include "player/memorytuning.h"
#include "window/exitlink.h"

#include <QWidget>

#include <optional>

class ArrivingBar;
class CacheWatcher;
class CatalogueStrip;
class FullScreen;
class MovieVerdicts;
class OfflineKeeper;
class OfflineProgress;
class Playback;
class Player;
class QFrame;
class QLabel;
class QToolButton;

// The catalogue window: a borderless, round-cornered frame around a sideways strip of ten
// catalogue pages with a tile over every movie thumbnail.
class Form21 : public QWidget
{
    Q_OBJECT
public:
    // serverBase: scheme and host of the movie server. executablePath: the program's file,
    // beside which the cache folder "cygs" lies.
    Form21(const QString &serverBase, const QString &executablePath, quint32 seed,
           ExitLink::Opener opener, QWidget *parent = nullptr);

    // Where the window goes: centred on the primary screen's work area, kept on the desktop.
    static QPoint screenCentre(const QRect &workArea, const QRect &desktop);

signals:
    void tileClicked(const MovieEntry &entry);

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
    void showDownloadError();
    void showArriving(qint64 received, qint64 total);
    void hideArriving();
    void showOfflineProgress(int done, int total, qint64 bytes);
    void showOfflineSummary(int failed);
    void showCacheFolderMissing();
    void keepOffline();

    QString m_executablePath;
    ExitLink::Opener m_opener;
    int m_sjs = 0;
    bool m_shown = false;
    bool m_painted = false;

    QLabel *m_image1 = nullptr;
    QToolButton *m_speedButton1 = nullptr;
    QFrame *m_panel1 = nullptr;
    CatalogueStrip *m_scrollBox1 = nullptr;
    Player *m_shockwaveFlash1 = nullptr;
    Playback *m_playback = nullptr;
    ArrivingBar *m_arriving = nullptr;
    MovieVerdicts *m_verdicts = nullptr;
    CacheWatcher *m_cacheWatcher = nullptr;
    QToolButton *m_offlineButton = nullptr;
    QToolButton *m_fullScreenButton = nullptr;
    FullScreen *m_fullScreen = nullptr;
    OfflineProgress *m_offlineProgress = nullptr;
    OfflineKeeper *m_offlineKeeper = nullptr;
    std::optional<MemoryTuning::ForTransfers> m_transfers; // while every movie is being kept
};
