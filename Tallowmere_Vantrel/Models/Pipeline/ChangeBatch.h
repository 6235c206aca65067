#pragma once
// Inside the controller's own code: the batch that holds back `changed` until
// the outermost one ends (then sent once if anything changed), and the
// compare-then-tell assignment.

#include "Pipeline/EpisodeController.h"

#include <utility>

namespace vantrel {

class ChangeBatch {
public:
    explicit ChangeBatch(EpisodeController& controller) : controller_(controller) { ++controller_.batchDepth_; }
    ~ChangeBatch() {
        if (--controller_.batchDepth_ == 0 && std::exchange(controller_.pendingChange_, false))
            emit controller_.changed();
    }

private:
    EpisodeController& controller_;
};

// Stores a value and tells the screens only when it differs from the stored one;
// true when it did.
template <class T>
bool EpisodeController::assign(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    touch();
    return true;
}

} // namespace vantrel
