#include "titlefont.h"

#include <QFontDatabase>
#include <QStringList>

std::optional<QFont> TitleFont::load()
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(FontFile));
    if (id < 0) {
        qCritical("cannot load %s", FontFile);
        return std::nullopt;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).constFirst());
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
