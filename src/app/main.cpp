/*
 * Prepares the engine, the application and the style in turn, then builds the window and runs the
 * event loop.
 */
#include "app/application.h"
#include "app/catalogue.h"
#include "player/enginesetup.h"
#include "window/exitlink.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/pictures.h"
#include "window/stylecatalogue.h"

#ifdef Q_OS_LINUX
#include "app/quitonsignal.h"
#endif

int main(int argc, char *argv[])
{
    // Seeded before the window exists, so every run draws its exit link afresh.
    const quint32 seed = ExitLink::seedFromClock();

    EngineSetup::apply();
    Application app(argc, argv);
#ifdef Q_OS_LINUX
    // Needs the application object, and must live until the loop ends to keep its notifier.
    const QuitOnSignal quitOnSignal;
#endif
    Pictures::preload();
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());

    // Declared after app, so the window is destroyed while the application still exists.
    const auto form =
        Catalogue::build(QStringLiteral(CATALOGUE_MOVIE_SERVER),
                         QCoreApplication::applicationFilePath(), seed, &ExitLink::openInBrowser);
    form->show();
    return app.exec();
}
