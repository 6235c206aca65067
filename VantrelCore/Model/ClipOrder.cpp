/*
 * Orders a plan's clips for display. byHook ranks clip ids by hook score. initial takes the clips
 * whose id is "c" plus a number up to firstSearch, ranks them with byHook and passes that order to
 * settled. settled keeps the stored ids that still name a clip and appends every other clip in
 * list order. apply turns such an id order back into clips, so a stored order still works after
 * clips are added or removed.
 */
#include "Model/ClipOrder.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace vantrel::ClipOrder {

namespace {
// The number after "c": an optional sign, then decimal digits only, within 64 bits.
std::optional<long long> searchNumber(const std::string& id) {
    // Needs "c" and at least one more character. "c07" gives 7 and "c-3" gives -3, while "c", "c+"
    // and "c1a" give none.
    if (id.size() < 2 || id[0] != 'c') return std::nullopt;
    size_t at = 1;
    bool negative = false;
    if (id[at] == '+' || id[at] == '-') {
        negative = id[at] == '-';
        ++at;
    }
    if (at == id.size()) return std::nullopt;
    unsigned long long value = 0;
    // The negative limit is one larger because the smallest long long has no positive counterpart.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (; at < id.size(); ++at) {
        const char c = id[at];
        if (c < '0' || c > '9') return std::nullopt;
        const unsigned digit = unsigned(c - '0');
        // Rejects before multiplying, so value * 10 + digit never passes limit. With the positive
        // limit, 922337203685477580 followed by 7 is accepted and followed by 8 is not.
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    // Negating a value equal to limit as a long long would overflow, so that case returns the
    // minimum directly.
    if (negative) return value == limit ? std::numeric_limits<long long>::min() : -static_cast<long long>(value);
    return static_cast<long long>(value);
}
} // namespace

std::vector<std::string> byHook(const std::vector<Clip>& clips) {
    std::vector<size_t> index(clips.size());
    std::iota(index.begin(), index.end(), 0);
    // Sorting positions rather than clips lets the position break ties, which keeps equal scores
    // in input order. Scores 50, none, 80 give positions 2, 0, 1.
    std::sort(index.begin(), index.end(), [&](size_t a, size_t b) {
        const int sa = clips[a].hookScore.value_or(0), sb = clips[b].hookScore.value_or(0);
        return sa != sb ? sa > sb : a < b;
    });
    std::vector<std::string> ids;
    ids.reserve(clips.size());
    for (size_t i : index) ids.push_back(clips[i].id);
    return ids;
}

std::vector<std::string> initial(const std::vector<Clip>& clips, long long firstSearch) {
    std::vector<Clip> first;
    for (const Clip& clip : clips) {
        const auto n = searchNumber(clip.id);
        // Ids that don't parse, such as "intro", are left to settled, which appends them after the
        // ranked ones.
        if (n && *n <= firstSearch) first.push_back(clip);
    }
    return settled(byHook(first), clips);
}

std::vector<std::string> settled(const std::vector<std::string>& order, const std::vector<Clip>& clips) {
    std::set<std::string> present;
    for (const Clip& clip : clips) present.insert(clip.id);
    std::vector<std::string> result;
    std::set<std::string> kept;
    for (const std::string& id : order) {
        // Ids of clips no longer in the list are dropped.
        if (!present.count(id)) continue;
        result.push_back(id);
        kept.insert(id);
    }
    for (const Clip& clip : clips)
        if (!kept.count(clip.id)) result.push_back(clip.id);
    return result;
}

std::vector<Clip> apply(const std::vector<std::string>& order, const std::vector<Clip>& clips) {
    std::map<std::string, size_t> first;
    // emplace keeps the first index for a repeated id, so lookups reach the first clip with that
    // id.
    for (size_t i = 0; i < clips.size(); ++i) first.emplace(clips[i].id, i);
    std::vector<Clip> result;
    std::set<std::string> placed;
    for (const std::string& id : order) {
        auto it = first.find(id);
        if (it == first.end()) continue;
        result.push_back(clips[it->second]);
        placed.insert(id);
    }
    // A clip whose id the order placed is not added again, even a second clip sharing it.
    for (const Clip& clip : clips)
        if (!placed.count(clip.id)) result.push_back(clip);
    return result;
}

} // namespace vantrel::ClipOrder
