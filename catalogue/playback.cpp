/*
 * Turns a movie entry into a server address and a cache path, then has the player use one of them.
 * When the file is not cached, a FileDownload runs beside the player, and its end comes back
 * through downloadFinished, which reports it and shows the error box on failure.
 */
#include "playback.h"

#include "filedownload.h"
#include "player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>

Playback::Playback(Player *player, const QString &serverBase, const QString &executablePath,
                   QWidget *window)
    : QObject(window)
    , m_player(player)
    , m_window(window)
    , m_serverBase(serverBase)
    , m_executablePath(executablePath)
    , m_network(new QNetworkAccessManager(this))
    , m_stallTimeoutMs(FileDownload::DefaultStallTimeoutMs)
{
}

QString Playback::cachePath(const QString &executablePath, const QString &localName)
{
#ifdef Q_OS_WIN
    // Whichever separator comes last ends the folder; the colon covers a path such as C:app.exe.
    const qsizetype cut = qMax(qMax(executablePath.lastIndexOf(QLatin1Char('\\')),
                                    executablePath.lastIndexOf(QLatin1Char('/'))),
                               executablePath.lastIndexOf(QLatin1Char(':')));
#else
    const qsizetype cut = executablePath.lastIndexOf(QLatin1Char('/'));
#endif
    QString name = localName;
    name.replace(QLatin1Char('\\'), QDir::separator());
    // For /opt/cat/app the cut is 8, so the first 9 characters, /opt/cat/, are kept. Without a
    // separator the cut is -1 and the name stands alone.
    return executablePath.left(cut + 1) + name;
}

bool Playback::isCached(const QString &path)
{
    return QFileInfo(path).isFile(); // follows symbolic links; a broken one is absent
}

void Playback::PlayMovie(const MovieEntry &entry)
{
    m_sourceFile = m_serverBase + entry.RemotePath;
    m_destFile = cachePath(m_executablePath, entry.LocalName);

    m_player->show();
    // Fills the parent's contents area, so the player must have a parent widget.
    m_player->setGeometry(m_player->parentWidget()->contentsRect());
    if (isCached(m_destFile)) {
        m_player->setMovie(m_destFile);
        m_player->update();
        return;
    }

    // A refused address ends the click here, before any download is started.
    if (!m_player->setMovie(m_sourceFile)) {
        showDownloadError();
        return;
    }
    m_player->update();
    // The player streams the movie by itself; this second fetch fills the cache. The window
    // goes on drawing and playing meanwhile, and the click's work ends when the download does.
    auto *download = new FileDownload(m_network, m_sourceFile, m_destFile, this);
    download->setStallTimeout(m_stallTimeoutMs);
    connect(download, &FileDownload::finished, this,
            [this, download](bool ok) { downloadFinished(download, ok); });
    download->start();
}

void Playback::downloadFinished(FileDownload *download, bool ok)
{
    // Deferred, because this runs inside the download's own signal and the object is still used
    // below.
    download->deleteLater();
    // The path comes from the download, as m_destFile may belong to a later click by now. Sent
    // before the box, which holds this call until it is closed.
    emit downloadEnded(download->destFile(), ok);
    if (!ok)
        showDownloadError();
}

void Playback::showDownloadError()
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), downloadErrorText(),
                    QMessageBox::Ok, m_window);
    box.exec();
}
