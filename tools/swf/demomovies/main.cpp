// Writes a small stand-in movie for every row of the movie table into the folder given as the only
// argument, each under the row's RemotePath. The empty segment of paths such as
// "/20101125//999/052.swf" becomes no folder: the file is <folder>/20101125/999/052.swf, and the
// server serving that folder maps "//" to a single folder level. The same input gives the same
// bytes on every run.

#include "demomovie.h"
#include "movies/movietable.h"
#include "titlefont.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // No screen is needed, and none should change the output.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        qCritical("usage: demomovies <folder>");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    const std::optional<QFont> loaded = TitleFont::load();
    if (!loaded)
        return 1;
    const QFont font = *loaded;

    const QList<MovieEntry> &rows = MovieTable::rows();
    for (int i = 0; i < rows.size(); ++i) {
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + rows[i].RemotePath);
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(DemoMovie::build(i, font)) < 0) {
            qCritical("%s: %s", qPrintable(path), qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
