#pragma once

#include "player/memorytuning.h"
#include "window/exitlink.h"

#include <QObject>

#include <memory>
#include <optional>

class CacheFolder;
class CacheWatcher;
class Form21;
class MovieDownloads;
class MovieVerdicts;
class OfflineKeeper;
class Playback;
class QNetworkAccessManager;
class SaveStore;

// The program's parts, built and wired to the window they serve: the network, the cache folder,
// what a click plays, the offline marks, keeping every movie offline, the movies' saves.
class Catalogue : public QObject
{
    Q_OBJECT
public:
    // The window with its parts, which live as long as it does. serverBase: scheme and host of
    // the movie server. executablePath: the program's file, by which the cache folder is chosen
    // (CacheFolder).
    static std::unique_ptr<Form21> build(const QString &serverBase, const QString &executablePath,
                                         quint32 seed, ExitLink::Opener opener);

private:
    Catalogue(Form21 *window, const QString &serverBase, const QString &executablePath);
    void startMarks();
    void keepOffline();

    Form21 *m_window;
    QNetworkAccessManager *m_network;
    CacheFolder *m_cacheFolder;
    MovieVerdicts *m_verdicts;
    MovieDownloads *m_downloads;
    Playback *m_playback;
    CacheWatcher *m_cacheWatcher;
    OfflineKeeper *m_offlineKeeper;
    SaveStore *m_saves;
    std::optional<MemoryTuning::ForTransfers> m_transfers; // while every movie is being kept
};
