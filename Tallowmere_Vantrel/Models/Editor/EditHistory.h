#pragma once
// The editor's undo and redo history: snapshots of the clip and the episode
// style, at most 100 undo steps. A step puts back the whole clip but only the
// style settings its edit changed, so style changes made since without an undo
// step (a logo, bleeped words) stay.

#include "Model/Clip.h"
#include "Model/Style.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vantrel {

struct EditSnapshot {
    Clip clip{};
    Style style{}; // the episode style to go back to
    // The episode style the edit left (undo) or the step left (redo): the
    // settings where it differs from `style` are the ones to put back. None
    // while not known yet: then every setting goes back.
    std::optional<Style> leaving{};

    bool operator==(const EditSnapshot&) const = default;
    // The episode style to show after stepping back from `current`.
    Style styleFrom(const Style& current) const;
};

// `current` with every setting where `leaving` and `back` differ set to `back`'s value.
Style restoringChanges(const Style& current, const Style& leaving, const Style& back);

class EditHistory {
public:
    static constexpr std::size_t limit = 100;

    // A new edit: appended (the oldest goes past the limit) and redo emptied.
    void record(EditSnapshot before);
    // Takes back the last record(): its edit never reached disk.
    void forgetLastRecord();
    // What the newest recorded edit left, when not noted yet.
    void noteLeft(const Style& style);

    std::optional<EditSnapshot> takeUndo();
    std::optional<EditSnapshot> takeRedo();
    // The state a step leaves, kept for stepping the other way (no limit here:
    // the two stacks together never pass it).
    void keepForRedo(EditSnapshot snapshot);
    void keepForUndo(EditSnapshot snapshot);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    const std::vector<EditSnapshot>& undoStack() const { return undo_; }
    const std::vector<EditSnapshot>& redoStack() const { return redo_; }

private:
    std::vector<EditSnapshot> undo_; // oldest first
    std::vector<EditSnapshot> redo_;
    // What the last record() dropped, for forgetLastRecord().
    struct LastRecord {
        std::optional<EditSnapshot> evicted;
        std::vector<EditSnapshot> redo;
    };
    std::optional<LastRecord> last_;
};

} // namespace vantrel
