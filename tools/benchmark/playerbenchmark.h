#pragma once

// In one run: the engine's own limit (a prepared instance given a cached movie's bytes -> the
// movie on screen) and, against it, a cached tile click; the first click after start (each a
// process of its own, this program run as "player-first-child"); an uncached click from a
// loopback movie server; memory of the program and its engine processes over 60 plays.
int playerBenchmark(int argc, char **argv);

// One start of the catalogue with one cached movie, clicked once the engine has warmed up.
// Prints the click -> movie on screen time and the warm-up time, in ms.
int playerFirstChild(int argc, char **argv);
