#pragma once

// Launch -> first paint of the catalogue window, against an empty window of the same size;
// each launch is a process of its own, this program run as "launch-child".
int launchBenchmark(int argc, char **argv);

// One launch: the catalogue as the program starts it, or the empty window. Prints when its
// first paint was done.
int launchChild(int argc, char **argv, bool empty);
