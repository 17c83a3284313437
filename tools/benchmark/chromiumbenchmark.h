#pragma once

// Chromium launch -> first frame of the first tile's demo movie, with the same Ruffle and the
// same settings as our player, for comparison.
int chromiumBenchmark(int argc, char **argv);
