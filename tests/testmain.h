#pragma once

#include "app/application.h"
#include "player/enginesetup.h"
#include "player/player.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A test's main: sets the movie engine up before the application object, as the program does.
// A window with no cache folder beside its program keeps movies in a data folder of the run's
// own, not in the user's.
#define CATALOGUE_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QTemporaryDir dataHome;                                                                    \
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));                              \
        EngineSetup::apply();                                                                      \
        Application app(argc, argv);                                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
