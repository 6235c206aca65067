#pragma once
// When a poster still of a clip is taken: while the hook is still on screen
// when there is one, never in a screen-share stretch or under a full-frame
// B-roll insert. Reads only the scene; any thread.

#include "Render/ClipScene.h"

namespace vantrel::PosterMoment {

// Whether output time t suits a poster.
bool isPosterMoment(const ClipScene& scene, double t);

// The output time of the scene's poster still.
double posterFrameTime(const ClipScene& scene);

} // namespace vantrel::PosterMoment
