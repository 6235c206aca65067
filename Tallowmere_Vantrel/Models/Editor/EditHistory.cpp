/*
 * Keeps undo and redo stacks of snapshots. record pushes a snapshot, evicts the oldest past the
 * limit, and remembers what it dropped so forgetLastRecord can reverse it exactly. takeUndo and
 * takeRedo clear that memory, so forgetting works only straight after record. Styles are restored
 * through their JSON document form, one leaf at a time.
 */
#include "EditHistory.h"

#include "Model/JsonCoding.h"

#include <set>
#include <string>

namespace vantrel {

namespace {

// Leaves are compared as the style document writes them, so every setting of
// the style (nested groups included) takes part without a list to keep up.
void restoreLeaves(Json& current, const Json& leaving, const Json& back) {
    // The union of both documents' keys, so a setting that only one side has (added or removed by
    // the edit) is restored too.
    std::set<std::string> keys;
    for (const auto& [key, value] : leaving.items()) keys.insert(key);
    for (const auto& [key, value] : back.items()) keys.insert(key);
    for (const std::string& key : keys) {
        const Json* left = leaving.contains(key) ? &leaving.at(key) : nullptr;
        const Json* wanted = back.contains(key) ? &back.at(key) : nullptr;
        // When both sides are objects the function recurses, so only the changed leaves inside a
        // group are touched; a group missing from current is created empty first.
        if (left && wanted && left->is_object() && wanted->is_object()) {
            Json& group = current[key];
            if (!group.is_object()) group = Json::object();
            restoreLeaves(group, *left, *wanted);
            continue;
        }
        // Settings the edit left alone keep current's value: leaving 40, back 40, current 52 stays
        // 52, while leaving 40, back 32 sets 32 whatever current holds.
        if ((!left && !wanted) || (left && wanted && *left == *wanted)) continue;
        // A key that back lacks is erased from current.
        if (wanted) current[key] = *wanted;
        else current.erase(key);
    }
}

Json document(const Style& style) {
    Json json = Json::object();
    JsonWriter out(json);
    style.encode(out);
    return json;
}

} // namespace

Style restoringChanges(const Style& current, const Style& leaving, const Style& back) {
    if (leaving == back) return current;
    try {
        Json result = document(current);
        restoreLeaves(result, document(leaving), document(back));
        return Style::decode(JsonReader(result));
    } catch (const std::exception&) {
        // A style that can't be written as a document (a number that is not
        // finite) goes back whole.
        return back;
    }
}

Style EditSnapshot::styleFrom(const Style& current) const {
    return leaving ? restoringChanges(current, *leaving, style) : style;
}

void EditHistory::record(EditSnapshot before) {
    LastRecord last;
    undo_.push_back(std::move(before));
    // Past 100 steps the front, which is the oldest, is evicted and kept in last.
    if (undo_.size() > limit) {
        last.evicted = std::move(undo_.front());
        undo_.erase(undo_.begin());
    }
    last.redo = std::move(redo_);
    redo_.clear();
    last_ = std::move(last);
}

void EditHistory::forgetLastRecord() {
    if (!last_ || undo_.empty()) return;
    undo_.pop_back();
    // The evicted oldest step returns to the front, and the redo stack that record emptied is put
    // back.
    if (last_->evicted) undo_.insert(undo_.begin(), std::move(*last_->evicted));
    redo_ = std::move(last_->redo);
    last_.reset();
}

void EditHistory::noteLeft(const Style& style) {
    // Only the first note for the newest step sticks; later calls leave it as it is.
    if (!undo_.empty() && !undo_.back().leaving) undo_.back().leaving = style;
}

std::optional<EditSnapshot> EditHistory::takeUndo() {
    if (undo_.empty()) return std::nullopt;
    last_.reset();
    EditSnapshot s = std::move(undo_.back());
    undo_.pop_back();
    return s;
}

std::optional<EditSnapshot> EditHistory::takeRedo() {
    if (redo_.empty()) return std::nullopt;
    last_.reset();
    EditSnapshot s = std::move(redo_.back());
    redo_.pop_back();
    return s;
}

void EditHistory::keepForRedo(EditSnapshot snapshot) { redo_.push_back(std::move(snapshot)); }
void EditHistory::keepForUndo(EditSnapshot snapshot) { undo_.push_back(std::move(snapshot)); }

} // namespace vantrel
