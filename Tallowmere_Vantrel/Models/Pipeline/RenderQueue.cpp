#include "Pipeline/RenderQueue.h"

namespace vantrel {

void RenderQueue::setParallel(int parallel) {
    const bool changed = parallel != parallel_;
    parallel_ = parallel;
    if (changed) emit parallelChanged();
    pump();
}

void RenderQueue::pump() {
    // Nothing waits yet: renders are queued by the episode pipeline.
    ++pumps_;
}

} // namespace vantrel
