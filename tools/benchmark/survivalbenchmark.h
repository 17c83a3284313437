#pragma once

// The player after a movie got stuck in its script and after the engine's renderer was killed:
// the next movie's click to it on screen, medians.
int survivalBenchmark(int argc, char **argv);
