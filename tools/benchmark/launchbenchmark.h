#pragma once

class QByteArray;

// Launch -> first paint of the catalogue window that stays, against a bare window of the same
// size, and how often the catalogue's native window is made while the engine warms up; each
// launch is a process of its own, this program run as "launch-child".
int launchBenchmark(int argc, char **argv);

// One launch of `kind`: "catalogue" as the program starts it, "bare" (a plain window) or
// "bare-gl" (a plain window made with an OpenGL surface, as the catalogue's is). Prints when the
// first paint of its latest native window was done, and how many native windows and ids it
// had: the catalogue after its first 3 s, the bare windows at once.
int launchChild(int argc, char **argv, const QByteArray &kind);
