#pragma once

#include "movies/movieentry.h"

#include <QObject>
#include <QString>

// The one folder every part of the program keeps movies in and reads them from. It is "cygs"
// beside the program when that folder is there as the program starts (a portable copy, or a
// folder someone put there), even when the user cannot write to it: its movies still play.
// Otherwise it is "cygs" in the user's own data folder, which is made only when a movie is first
// to be kept there. The choice holds while the program runs.
class CacheFolder : public QObject
{
    Q_OBJECT
public:
    explicit CacheFolder(const QString &executablePath, QObject *parent = nullptr);

    QString path() const { return m_path; }
    // Where a movie's file is kept in the folder.
    QString filePath(const MovieEntry &entry) const;
    // Before a movie is kept: makes the user's folder when it is missing. False when the folder
    // is not there and cannot be made; the folder beside the program is never made.
    bool make();

signals:
    // The program has just made the folder.
    void made();

private:
    QString m_path;
    bool m_besideProgram;
};
