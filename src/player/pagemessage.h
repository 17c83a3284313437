#pragma once

#include <QLatin1String>

// What the player page's script and the program say to each other. player.js names the same
// functions and messages in its own constants.
namespace PageMessage
{

// Console lines from the page start with this, then "<message> <detail>".
inline constexpr QLatin1String Prefix("@@player:");

// From the page.
inline constexpr QLatin1String Ready("ready");       // the warm-up has drawn its frame
inline constexpr QLatin1String Prepared("prepared"); // the next movie's instance is built
inline constexpr QLatin1String Started("started");   // the movie's frames run now; detail: its url
// The movie's first frame is shown; detail: {"width", "height", "background"} of its stage.
inline constexpr QLatin1String FirstFrame("firstframe");
inline constexpr QLatin1String Error("error");     // the movie failed; detail says why
inline constexpr QLatin1String Resized("resized"); // the page has drawn at its new size

// Into the page.
inline constexpr QLatin1String Load("playerLoad");           // (url)
inline constexpr QLatin1String LoadBytes("playerLoadBytes"); // (base64 bytes, url)
inline constexpr QLatin1String LoadFile("playerLoadFile");   // (file url)
inline constexpr QLatin1String Stop("playerStop");
inline constexpr QLatin1String Prepare("playerPrepare");
inline constexpr QLatin1String WarmUp("playerWarmUp");       // (base64 warm-up movie)
inline constexpr QLatin1String SizeShown("playerSizeShown"); // the view showed the new size

} // namespace PageMessage
