#include "Analysis/OrderedDetection.h"

#include "Analysis/AnalysisPipeline.h"
#include "Analysis/FrameSampler.h"

#include "ScriptedFaces.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <sched.h>

using namespace vantrel;

namespace {

using test::NoFaces;

using Taken = std::vector<std::pair<std::size_t, double>>; // stretch, time in ms

double milliseconds(double t) {
    return std::round(t * 1000);
}

// What fresh readers of each stretch deliver, stretch by stretch.
Taken readApart(const std::vector<TimeSpan>& stretches) {
    Taken taken;
    for (std::size_t i = 0; i < stretches.size(); ++i)
        FrameSampler::sample(test::media("video-30.mp4"), stretches[i], 10,
                             [&](AnalysisFrame&& frame) { taken.emplace_back(i, milliseconds(frame.t)); });
    return taken;
}

// Reads stretches of video-30.mp4 with a reader of one decoding thread per reading thread.
struct Readers {
    std::vector<TimeSpan> stretches;
    std::vector<std::unique_ptr<FrameSampler::Reader>> opened{8};
    std::atomic<int> started = 0;

    void operator()(std::size_t stretch, int reader, const OrderedDetection::Push& push) {
        ++started;
        auto& opener = opened.at(static_cast<std::size_t>(reader));
        if (!opener)
            opener = std::make_unique<FrameSampler::Reader>(test::media("video-30.mp4"), 1);
        opener->read(stretches[stretch], 10, push);
    }
};

} // namespace

// Stretches read side by side come out stretch by stretch, every picture once
// and in the order read, on the thread that runs them; a second run starts afresh.
TEST(OrderedDetection, HandsOnEveryPictureInStretchOrderOnTheCallingThread) {
    const std::vector<TimeSpan> stretches{{0, 0.5}, {0.5, 1.2}, {1.2, 1.3}, {1.3, 2}, {2, 2.05}, {2.05, 3}};
    Taken taken;
    bool elsewhere = false;
    const auto caller = std::this_thread::get_id();
    OrderedDetection detection(std::make_shared<NoFaces>(), 4, 28,
                               [&](std::size_t stretch, AnalysisFrame& frame, const LumaThumb&,
                                   std::vector<FaceSample>&&) {
                                   elsewhere = elsewhere || std::this_thread::get_id() != caller;
                                   taken.emplace_back(stretch, milliseconds(frame.t));
                               });
    // One reader holds nothing ahead, as the pipeline runs it on two cores.
    for (const auto& [readers, ahead] : {std::pair{3, 1}, std::pair{1, 0}}) {
        taken.clear();
        Readers read{stretches};
        detection.run(stretches.size(), readers, ahead, std::ref(read));
        EXPECT_EQ(taken, readApart(stretches)) << readers << " readers";
        EXPECT_EQ(read.started, static_cast<int>(stretches.size()));
    }
    EXPECT_FALSE(elsewhere);
}

// The first failure, a reader's or the taker's, comes out of the run once
// what was started has ended; readers stop rather than read every stretch,
// and nothing of the failed run is left over for the next.
TEST(OrderedDetection, EndsTheRunWithItsFirstFailure) {
    std::vector<TimeSpan> stretches;
    for (int i = 0; i < 30; ++i)
        stretches.push_back({i * 0.1, (i + 1) * 0.1});
    Taken taken;
    bool failTaking = true;
    OrderedDetection detection(std::make_shared<NoFaces>(), 1, 28,
                               [&](std::size_t stretch, AnalysisFrame& frame, const LumaThumb&,
                                   std::vector<FaceSample>&&) {
                                   if (stretch == 5 && failTaking)
                                       throw std::runtime_error("taken");
                                   taken.emplace_back(stretch, milliseconds(frame.t));
                               });
    Readers read{stretches};
    try {
        detection.run(stretches.size(), 3, 1, std::ref(read));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "taken");
    }
    EXPECT_LT(read.started, 30);
    failTaking = false;

    Readers failing{stretches};
    try {
        detection.run(stretches.size(), 3, 1, [&](std::size_t stretch, int reader, const OrderedDetection::Push& push) {
            if (stretch == 2)
                throw std::runtime_error("unreadable");
            failing(stretch, reader, push);
        });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unreadable");
    }
    EXPECT_LT(failing.started, 29);

    taken.clear();
    Readers last{{{0, 0.3}, {0.3, 0.6}}};
    detection.run(2, 2, 1, std::ref(last));
    EXPECT_EQ(taken, readApart({{0, 0.3}, {0.3, 0.6}}));
}

// The models are read ahead on a worker; when they can't be, that is no
// failure of the run: it comes out where a face needs them.
TEST(OrderedDetection, ReadsTheModelsAheadAndLeavesTheirFailureToTheirUse) {
    class ModelsUnreadable : public NoFaces {
    public:
        mutable std::atomic<int> attempts = 0;
        void loadModels() const override {
            ++attempts;
            throw std::runtime_error("no model");
        }
    };
    const auto analyzer = std::make_shared<ModelsUnreadable>();
    const std::vector<TimeSpan> stretches{{0, 0.5}, {0.5, 1.2}};
    Taken taken;
    {
        OrderedDetection detection(analyzer, 4, 28,
                                   [&](std::size_t stretch, AnalysisFrame& frame, const LumaThumb&,
                                       std::vector<FaceSample>&&) { taken.emplace_back(stretch, milliseconds(frame.t)); });
        Readers read{stretches};
        detection.run(stretches.size(), 2, 1, std::ref(read));
    }
    EXPECT_EQ(taken, readApart(stretches));
    EXPECT_EQ(analyzer->attempts, 1);
}

namespace {

// One face that stays, a second that comes in at 0.55 s and a jump of the
// first to the other side at 1.65 s: tracks start without a cut.
class ComingAndJumping : public test::ScriptedFaceAnalyzer {
public:
    std::vector<FaceSample> faces(const AnalysisFrame& frame) const override {
        std::vector<FaceSample> found{{frame.t < 1.65 - 0.001 ? NormRect{0.1, 0.2, 0.2, 0.3} : NormRect{0.7, 0.2, 0.2, 0.3},
                                       0, -1, {}}};
        if (frame.t >= 0.55 - 0.001)
            found.push_back({{0.4, 0.5, 0.1, 0.15}, 0, -1, {}});
        return found;
    }
    std::vector<FaceSample> facesNear(const AnalysisFrame& frame, const std::vector<NormRect>&) const override {
        return faces(frame);
    }
    std::vector<FaceSample> facesAt(const AnalysisFrame& frame, const std::vector<NormRect>&) const override {
        return faces(frame);
    }
};

} // namespace

// A sample keeps its decoded picture for the colour copy wherever the taker
// may start a track (a face coming in or jumping, a cut, a restart the taker
// announces, a batch's first sample, where the tracks before are not known),
// and nowhere else.
TEST(OrderedDetection, KeepsThePictureOnlyWhereATrackMayStart) {
    constexpr int batch = 4;
    const double restartAt = 2.2; // mid-batch
    struct Seen {
        double t;
        bool mayStart;
        bool hasPicture;
    };
    std::vector<Seen> seen;
    AnalysisPipeline::TrackerState tracker;
    std::optional<LumaThumb> before;
    int index = 0;
    OrderedDetection detection(
        std::make_shared<ComingAndJumping>(), batch, 28,
        [&](std::size_t, AnalysisFrame& frame, const LumaThumb& thumb, std::vector<FaceSample>&& faces) {
            const bool restart = std::abs(frame.t - restartAt) < 0.001;
            const bool cut = restart || (before && before->distance(thumb) > 28);
            before = thumb;
            const bool started = !AnalysisPipeline::trackFaces(faces, cut, tracker).empty();
            const bool batchStart = index++ % batch == 0;
            seen.push_back({frame.t, started || batchStart,
                            !frame.colour.empty() || frame.laterColour != nullptr});
        },
        [&](double previous, double t) { return previous < restartAt - 0.001 && t >= restartAt - 0.001; });
    Readers read{{{0, 3}}};
    detection.run(1, 1, 0, std::ref(read));
    ASSERT_EQ(seen.size(), 30u);
    int started = 0;
    for (const Seen& s : seen) {
        EXPECT_EQ(s.hasPicture, s.mayStart) << "at " << s.t;
        started += s.mayStart && std::lround(s.t * 10) % batch != 0;
    }
    // The face coming in, the jump and the restart, all between batch starts.
    EXPECT_EQ(started, 3);
}

namespace {

// Holds every search until the test lets it go.
class HeldSearch : public test::ScriptedFaceAnalyzer {
public:
    std::vector<FaceSample> faces(const AnalysisFrame&) const override {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return go_; });
        return {};
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            go_ = true;
        }
        released_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    bool go_ = false;
};

std::size_t coresOfThisProcess() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<std::size_t>(CPU_COUNT(&set)) : 1;
}

} // namespace

// While the searches stall, readers stop once a batch for each core and one
// more wait unsearched (each holding at most the batch it is handing over),
// however much room ahead they are given: unsearched batches hold whole
// decoded pictures.
TEST(OrderedDetection, HoldsFewUnsearchedBatchesWhenTheSearchesFallBehind) {
    constexpr int batch = 2;
    constexpr int readers = 3;
    std::vector<TimeSpan> stretches;
    for (int i = 0; i < 6; ++i)
        stretches.push_back({i * 0.5, (i + 1) * 0.5});
    const auto search = std::make_shared<HeldSearch>();
    OrderedDetection detection(search, batch, 28, [](std::size_t, AnalysisFrame&, const LumaThumb&,
                                                     std::vector<FaceSample>&&) {});
    const std::size_t most = (coresOfThisProcess() + 1 + readers) * batch;
    ASSERT_LT(most, 30u) << "too many cores for this check";
    std::atomic<std::size_t> pushed = 0;
    Readers read{stretches};
    std::thread running([&] {
        detection.run(stretches.size(), readers, 100, [&](std::size_t stretch, int reader,
                                                          const OrderedDetection::Push& push) {
            read(stretch, reader, [&](FrameSampler::DuePicture&& picture) {
                ++pushed;
                push(std::move(picture));
            });
        });
    });
    const auto waitFor = [](const std::function<bool()>& condition) {
        for (int i = 0; i < 1000 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    };
    EXPECT_TRUE(waitFor([&] { return pushed >= (coresOfThisProcess() + 1) * batch; }));
    // Readers that went on would have pushed more meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(pushed, most);
    search->release();
    running.join();
    EXPECT_EQ(pushed, 30u);
}
