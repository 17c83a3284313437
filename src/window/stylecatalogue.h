#pragma once

#include <QString>

// The looks compiled into the program, found by their own names.
class StyleCatalogue
{
public:
    // Makes the named style the application's look. When it is missing, one error box names it
    // and the standard look stays.
    static bool trySetStyle(const QString &name);
};
