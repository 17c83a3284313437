/*
 * Starts the picture preload and sets the style before building the catalogue window, with a
 * loopback address and a default-constructed ExitLink::Opener.
 */
#include "idlecatalogue.h"
#include "app/catalogue.h"

#include "window/metropolisstyle.h"
#include "window/pictures.h"
#include "window/stylecatalogue.h"

#include <QCoreApplication>

std::unique_ptr<Form21> makeIdleCatalogue(quint32 seed)
{
    Pictures::preload();
    StyleCatalogue::trySetStyle(MetropolisStyle::styleName());
    return Catalogue::build(QStringLiteral("http://127.0.0.1:9"),
                            QCoreApplication::applicationFilePath(), seed, ExitLink::Opener());
}
