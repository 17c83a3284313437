#pragma once

// Where the player's engine is in its life. Its renderer may end in any state but Off; the
// player then starts it again, unless it ended right after a restart.
enum class EngineState {
    Off,       // not started: no view, page or renderer yet
    Loading,   // the page loads in a renderer, first or new; calls wait for it
    WarmingUp, // the page is there and builds the warm-up movie; calls go in at once
    Ready,     // warmed up: a movie starts at once
    Down,      // ended again right after a restart: the next call starts it
};

// The moves the player makes, and no others.
constexpr bool mayMove(EngineState from, EngineState to)
{
    switch (to) {
    case EngineState::Off:
        return false;
    case EngineState::Loading: // started, or started again
        return true;
    case EngineState::WarmingUp: // the page loaded; in Down, a load begun before came through
        return from == EngineState::Loading || from == EngineState::Down;
    case EngineState::Ready:
        return from == EngineState::WarmingUp;
    case EngineState::Down:
        return from != EngineState::Off && from != EngineState::Down;
    }
    return false;
}
