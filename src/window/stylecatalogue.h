#pragma once

#include <QString>
#include <QStringList>

class QStyle;

// The looks compiled into the program, found by their own names.
class StyleCatalogue
{
public:
    static QStringList names();
    // A new style of that name, letter case ignored; nullptr when none is compiled in.
    static QStyle *create(const QString &name);
    // Makes the named style the application's look. When it is missing, one error box names it
    // and the standard look stays.
    static bool trySetStyle(const QString &name);
};
