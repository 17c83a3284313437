#pragma once

#include <QFont>

#include <optional>

// The font movie titles are drawn with, on the thumbnails and in the demo movies alike: loaded
// from its file, so the output does not depend on the fonts the system happens to have.
class TitleFont
{
public:
    // From the Debian package fonts-wqy-zenhei, which has the Chinese titles' glyphs.
    static constexpr const char *FontFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

    // Empty, with a message, when the font file cannot be loaded.
    static std::optional<QFont> load();
};
