#pragma once

// The first movie of a session: a click at a set time after the window first painted -> the
// movie on screen, and where the engine's warm-up spends its time; each start is a process of
// its own, this program run as "start-child".
int startBenchmark(int argc, char **argv);

// One start: with a click time in ms, prints the click -> movie on screen in ms; with none, the
// warm-up's parts, each in ms after the window's first paint.
int startChild(int argc, char **argv);
