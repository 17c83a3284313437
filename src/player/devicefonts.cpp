/*
 * Two constant tables, from the names movies ask for to styles and from styles to font families,
 * are turned here into the page's CSS and a list of absent fonts. Both results read the family
 * table, so a family replaced there changes the page's rules and the installation check together.
 * Nothing is cached: each call builds its answer afresh.
 */
#include "player/devicefonts.h"

#include <QFontDatabase>

#include <array>
#include <utility>

namespace
{

using Style = DeviceFonts::Style;

// clang-format off
// The font name a movie asks for      its style
const std::array<std::pair<const char *, Style>, 21> Names{{
    {"_sans",                          Style::Sans},
    {"_serif",                         Style::Serif},
    {"_typewriter",                    Style::Typewriter},
    {"宋体",                           Style::Serif},
    {"SimSun",                         Style::Serif},
    {"新宋体",                         Style::Serif},
    {"NSimSun",                        Style::Serif},
    {"仿宋",                           Style::Serif},
    {"FangSong",                       Style::Serif},
    {"仿宋_GB2312",                    Style::Serif},
    {"黑体",                           Style::Sans},
    {"SimHei",                         Style::Sans},
    {"微软雅黑",                       Style::Sans},
    {"Microsoft YaHei",                Style::Sans},
    {"幼圆",                           Style::Sans},
    {"YouYuan",                        Style::Sans},
    {"楷体",                           Style::Kai},
    {"KaiTi",                          Style::Kai},
    {"楷体_GB2312",                    Style::Kai},
    // A brush-written clerical script: of Debian's fonts, the brush-written Kai is nearest.
    {"隶书",                           Style::Kai},
    {"LiSu",                           Style::Kai},
}};

// The style       Debian 12's font for it (package)
const std::array<std::pair<Style, const char *>, 4> Families{{
    {Style::Sans,       "WenQuanYi Zen Hei"},      // fonts-wqy-zenhei
    {Style::Serif,      "AR PL UMing CN"},         // fonts-arphic-uming
    {Style::Typewriter, "WenQuanYi Zen Hei Mono"}, // fonts-wqy-zenhei
    {Style::Kai,        "AR PL UKai CN"},          // fonts-arphic-ukai
}};
// clang-format on

} // namespace

// A style without a row in the table yields an empty string, which the style sheet would then use
// as a local font with no name, so a new style needs a row.
QString DeviceFonts::family(Style style)
{
    for (const auto &[each, family] : Families) {
        if (each == style)
            return QString::fromUtf8(family);
    }
    return {};
}

QByteArray DeviceFonts::styleSheet()
{
    // Any other name falls back to the sans font (page/standardfont.js).
    QByteArray css = ":root { --standard-font: \"" + family(Style::Sans).toUtf8() + "\"; }\n";
    for (const auto &[name, style] : Names) {
        // A name with a leading underscore is a generic one, so no installed font is looked for
        // under it: _sans gets only local("WenQuanYi Zen Hei"), while SimSun gets local("SimSun")
        // first and local("AR PL UMing CN") after it.
        const QByteArray own =
            name[0] == '_' ? QByteArray() : "local(\"" + QByteArray(name) + "\"), ";
        css += "@font-face { font-family: \"" + QByteArray(name) + "\"; src: " + own + "local(\"" +
               family(style).toUtf8() + "\"); }\n";
    }
    return css;
}

QStringList DeviceFonts::missingFamilies()
{
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const auto &[style, family] : Families) {
        // Names are compared whole and with case, so the table must spell each family just as Qt
        // lists it.
        if (!installed.contains(QString::fromUtf8(family)))
            missing << QString::fromUtf8(family);
    }
    return missing;
}
