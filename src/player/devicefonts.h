#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The fonts a movie's device text (text that names a font and embeds no glyphs) is drawn with:
// the Flash defaults and the Chinese system fonts, by their Chinese and English names, each
// mapped to a style whose font comes from Debian's packages. Any other name is drawn in the sans
// font, as the old plug-in drew a font the system lacked.
class DeviceFonts
{
public:
    enum class Style { Sans, Serif, Typewriter, Kai };

    // The machine's font family that draws the style.
    static QString family(Style style);
    // The page's @font-face rules: every name above, as a face of its style's family (or of a
    // font by that very name, should the machine have one); and the sans family, for any other.
    static QByteArray styleSheet();
    // The styles' families this machine lacks.
    static QStringList missingFamilies();
};
