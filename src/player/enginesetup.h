#pragma once

class QObject;
class QQuickWebEngineProfile;

// The web engine's process-wide set-up: its command-line flags, the sandbox, the player's
// scheme, memory and OpenGL attributes, and what the engine logs.
namespace EngineSetup
{

// Before the application object exists.
void apply();
// A profile for the player's page. The first one starts the engine, with what the machine's
// OpenGL calls for, and sets up how the player's view draws; so it comes before any view.
QQuickWebEngineProfile *makeProfile(QObject *parent);
// Whether the machine's OpenGL draws with the CPU (Mesa's llvmpipe, softpipe or swrast, as
// Chromium's own list names them). Needs the application object.
bool softwareGl();

} // namespace EngineSetup
