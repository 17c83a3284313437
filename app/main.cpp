#include "application.h"
#include "exitlink.h"
#include "form21.h"
#include "metropolisstyle.h"
#include "pictures.h"
#include "stylecatalogue.h"

int main(int argc, char *argv[])
{
    // Seeded before the window exists, so every run draws its exit link afresh.
    const quint32 seed = ExitLink::seedFromClock();
    Pictures::preload();

    Application app(argc, argv);
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());

    Form21 form(seed, &ExitLink::openInBrowser);
    form.show();
    return app.exec();
}
