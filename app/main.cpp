#include "application.h"
#include "exitlink.h"
#include "form21.h"
#include "metropolisstyle.h"
#include "pictures.h"
#include "player.h"
#include "stylecatalogue.h"

int main(int argc, char *argv[])
{
    // Seeded before the window exists, so every run draws its exit link afresh.
    const quint32 seed = ExitLink::seedFromClock();

    Player::initialize();
    Application app(argc, argv);
    Pictures::preload();
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());

    Form21 form(QStringLiteral(CATALOGUE_MOVIE_SERVER), QCoreApplication::applicationFilePath(),
                seed, &ExitLink::openInBrowser);
    form.show();
    return app.exec();
}
