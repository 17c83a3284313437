#pragma once

// Real-size movies side by side, in one run: a click right after a movie file was copied into
// the cache against an idle click; a cached 6 MB movie against a small one and the engine's
// limit for the same bytes; keeping every movie offline against curl, with the program's CPU
// time; an uncached movie at 2 MB/s: the progress bar, the first frame, the last byte; memory
// while a 6 MB movie plays.
int realSizeBenchmark(int argc, char **argv);
