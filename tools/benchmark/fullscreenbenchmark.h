#pragma once

// A playing movie put over the whole screen with F11 and brought back with Esc: the key to the
// screen showing it, medians.
int fullScreenBenchmark(int argc, char **argv);
