#pragma once
// Whether two scenes of a clip play from the same composition: the same kept
// spans, the same layout plan and the same B-roll footage at the same times.
// A B-roll piece's mode or search query is drawn by the scene alone, so a
// change of those swaps the scene instead of composing the clip again.

#include "Render/ClipScene.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// What the composition takes from one B-roll piece the scene shows.
struct BRollKey {
    std::string id;
    std::optional<std::string> file;
    double start = 0;
    double end = 0;
    double offset = 0;
    bool operator==(const BRollKey&) const = default;
};

// One key per B-roll piece the scene shows, in the clip's order.
std::vector<BRollKey> brollKeys(const ClipScene& scene);

bool sameComposition(const ClipScene& a, const ClipScene& b);
// Whether the scenes draw the same picture beneath their overlays: the same
// composition with every B-roll piece shown the same way.
bool samePicture(const ClipScene& a, const ClipScene& b);

} // namespace vantrel
