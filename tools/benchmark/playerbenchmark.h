#pragma once

// Tile click -> the movie on screen, cached and not, and the first click after start; memory
// of the program and its engine processes while playing.
int playerBenchmark(int argc, char **argv);
