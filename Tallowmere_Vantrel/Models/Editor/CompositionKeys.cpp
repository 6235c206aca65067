#include "CompositionKeys.h"

namespace vantrel {

std::vector<BRollKey> brollKeys(const ClipScene& scene) {
    std::vector<BRollKey> keys;
    for (const ClipScene::BRollEntry& entry : scene.broll())
        keys.push_back({entry.item.id, entry.item.file, entry.item.start, entry.item.end, entry.item.offset});
    return keys;
}

bool sameComposition(const ClipScene& a, const ClipScene& b) {
    return a.cuts() == b.cuts() && a.plan() == b.plan() && brollKeys(a) == brollKeys(b);
}

} // namespace vantrel
