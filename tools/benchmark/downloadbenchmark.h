#pragma once

// A 50 MB download into the cache against curl from the same server, and the download's peak
// memory growth.
int downloadBenchmark(int argc, char **argv);
