#pragma once

#include "app/application.h"
#include "player/enginesetup.h"
#include "player/player.h"

#include <QTest>

// A test's main: sets the movie engine up before the application object, as the program does.
#define CATALOGUE_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        EngineSetup::apply();                                                                      \
        Application app(argc, argv);                                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
