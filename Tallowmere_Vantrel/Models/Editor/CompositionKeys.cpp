/*
 * Two scenes share a composition when their cut lists, layout plans and per-piece B-roll keys (id,
 * file, start, end, offset) all match. samePicture also requires equal modes, compared piece by
 * piece.
 */
#include "CompositionKeys.h"

#include <algorithm>

namespace vantrel {

std::vector<BRollKey> brollKeys(const ClipScene& scene) {
    std::vector<BRollKey> keys;
    for (const ClipScene::BRollEntry& entry : scene.broll())
        keys.push_back({entry.item.id, entry.item.file, entry.item.start, entry.item.end, entry.item.offset});
    return keys;
}

bool sameComposition(const ClipScene& a, const ClipScene& b) {
    // Keys leave out the mode, so a scene that changes only a mode still counts as the same
    // composition.
    return a.cuts() == b.cuts() && a.plan() == b.plan() && brollKeys(a) == brollKeys(b);
}

bool samePicture(const ClipScene& a, const ClipScene& b) {
    if (!sameComposition(a, b)) return false;
    return std::equal(a.broll().begin(), a.broll().end(), b.broll().begin(), b.broll().end(),
                      [](const ClipScene::BRollEntry& x, const ClipScene::BRollEntry& y) {
                          return x.item.mode == y.item.mode;
                      });
}

} // namespace vantrel
