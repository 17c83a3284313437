#pragma once

#include <QLatin1String>

// What the player page's script and the program say to each other. page/calls.js names the same
// functions and messages in its own constants.
namespace PageMessage
{

// Console lines from the page start with this, then "<message> <movie> <detail>". <movie> is the
// number the program gave the movie the message is about (0 for the page's own messages), so
// that what a left movie still says is told from what the playing one says.
inline constexpr QLatin1String Prefix("@@player:");

// From the page.
inline constexpr QLatin1String Ready("ready");       // the warm-up (its number) has drawn its frame
inline constexpr QLatin1String Prepared("prepared"); // the next movie's instance is built
inline constexpr QLatin1String Started("started");   // the movie's frames run now
// The movie's first frame is shown; detail: {"width", "height", "background"} of its stage.
inline constexpr QLatin1String FirstFrame("firstframe");
inline constexpr QLatin1String Error("error");     // the movie failed; detail says why
inline constexpr QLatin1String Resized("resized"); // the page has drawn at its new size
// The movie changed one of its saves; detail: {"key", "value"}, value base64, or null if removed.
inline constexpr QLatin1String Saved("saved");

// Into the page. Each movie, the warm-up's included, comes with its number, which every request
// the page makes for it through the program's scheme carries too.
// Each load comes with the movie's saves: {"address", "entries": {key: base64}, "room"}.
inline constexpr QLatin1String Load("playerLoad");           // (movie, url, saves)
inline constexpr QLatin1String LoadBytes("playerLoadBytes"); // (movie, base64 bytes, url, saves)
inline constexpr QLatin1String LoadFile("playerLoadFile");   // (movie, file url, saves)
inline constexpr QLatin1String Stop("playerStop");
inline constexpr QLatin1String Prepare("playerPrepare");
inline constexpr QLatin1String WarmUp("playerWarmUp");       // (movie, base64 warm-up movie)
inline constexpr QLatin1String SizeShown("playerSizeShown"); // the view showed the new size

} // namespace PageMessage
