#pragma once

// The peer as a user meets it: Chromium, already running and warm, shows a catalogue page of
// links, one per demo movie; a click on a link opens a movie page with the same Ruffle and our
// player's settings. Click -> the movie on screen, read from the screen as for our player.
int chromiumBenchmark(int argc, char **argv);
