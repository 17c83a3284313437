#include "window/stylecatalogue.h"

#include "window/metropolisstyle.h"

#include <QApplication>
#include <QMessageBox>

namespace
{

// A new style of that name, letter case ignored; nullptr when none is compiled in.
QStyle *create(const QString &name)
{
    if (name.compare(MetropolisStyle::styleName(), Qt::CaseInsensitive) == 0)
        return new MetropolisStyle;
    return nullptr;
}

} // namespace

bool StyleCatalogue::trySetStyle(const QString &name)
{
    QStyle *style = create(name);
    if (!style) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                        QStringLiteral("Style '%1' not found.").arg(name), QMessageBox::Close);
        box.exec();
        return false;
    }
    QApplication::setStyle(style);
    return true;
}
