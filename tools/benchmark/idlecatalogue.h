#pragma once

#include "window/form21.h"

#include <memory>

// The catalogue window as the program makes it, pictures decoding and style set, for the
// figures that play no movie: its movie server is one it never asks.
std::unique_ptr<Form21> makeIdleCatalogue(quint32 seed);
