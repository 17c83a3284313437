#pragma once

// CPU time to repaint the strip after one wheel step.
int repaintBenchmark(int argc, char **argv);
