#include "Analysis/RecyclingMatAllocator.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace vantrel {

namespace {

class RecyclingMatAllocator final : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, size_t* step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override {
        // Memory the caller owns is only wrapped, as by any picture.
        if (data)
            return cv::Mat::getStdAllocator()->allocate(dims, sizes, type, data, step, flags, usage);
        std::size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step)
                step[i] = total;
            total *= static_cast<std::size_t>(sizes[i]);
        }
        auto* u = new cv::UMatData(this);
        u->data = u->origdata = take(total);
        u->size = total;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override {
        if (!u)
            return;
        CV_Assert(u->urefcount == 0 && u->refcount == 0);
        give(u->origdata, u->size);
        delete u;
    }

private:
    // About the samples an analysis has in flight: its batches waiting for
    // the workers and the results waiting to be handed on.
    static constexpr std::size_t keptPerSize = 128;

    uchar* take(std::size_t bytes) const {
        {
            std::lock_guard lock(mutex_);
            auto kept = free_.find(bytes);
            if (kept != free_.end() && !kept->second.empty()) {
                uchar* p = kept->second.back();
                kept->second.pop_back();
                return p;
            }
        }
        return static_cast<uchar*>(cv::fastMalloc(bytes));
    }

    void give(uchar* p, std::size_t bytes) const {
        {
            std::lock_guard lock(mutex_);
            std::vector<uchar*>& kept = free_[bytes];
            if (kept.size() < keptPerSize) {
                kept.push_back(p);
                return;
            }
        }
        cv::fastFree(p);
    }

    mutable std::mutex mutex_;
    mutable std::unordered_map<std::size_t, std::vector<uchar*>> free_;
};

} // namespace

cv::MatAllocator& recyclingMatAllocator() {
    // Never destroyed: pictures freed while the process ends still give
    // their memory back to it.
    static auto* allocator = new RecyclingMatAllocator;
    return *allocator;
}

} // namespace vantrel
