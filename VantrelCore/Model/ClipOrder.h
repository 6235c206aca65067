#pragma once
// The display order of a plan's clips: best hooks first after the first
// search, then stable, with later clips added at the end.

#include "Model/Clip.h"

#include <string>
#include <vector>

namespace vantrel::ClipOrder {

// Ids by hook score, highest first (no score counts as 0); ties keep input order.
std::vector<std::string> byHook(const std::vector<Clip>& clips);
// The first search's clips (ids "c" + a number up to firstSearch) by hook, then the rest in list order.
std::vector<std::string> initial(const std::vector<Clip>& clips, long long firstSearch);
// The stored ids that still name a clip, then every other clip's id in list order.
std::vector<std::string> settled(const std::vector<std::string>& order, const std::vector<Clip>& clips);
// The clips in the order's sequence, then the clips it does not place.
std::vector<Clip> apply(const std::vector<std::string>& order, const std::vector<Clip>& clips);

} // namespace vantrel::ClipOrder
