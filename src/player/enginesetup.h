#pragma once

// The web engine's process-wide set-up: its command-line flags, the sandbox, the player's
// scheme, memory and OpenGL attributes. Must run before the application object exists.
namespace EngineSetup
{

void apply();

} // namespace EngineSetup
