#pragma once
// Players stop on a thread of their own: stopping one joins its decoding and
// sound threads, which may be deep in a seek or a write, and the interface
// thread that lets a player go must not wait for that.

#include <memory>

namespace vantrel {

class PreviewPlayer;

// Stops and frees `player` off the calling thread, one player after another.
// Players still stopping when the program ends are waited for.
void retireInBackground(std::unique_ptr<PreviewPlayer> player);

} // namespace vantrel
