#pragma once

// What a playing movie costs: the same movies, at our player's size, in our window and in a
// Chromium window with the same Ruffle and our player's settings. For each, the CPU time of the
// whole process tree in % of one core, and the frames the screen shows per second, as a user
// sees them, against the movie's own rate.
int cpuBenchmark(int argc, char **argv);
