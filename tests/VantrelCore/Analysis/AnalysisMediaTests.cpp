// The frame sampler and the passes on generated video.

#include "Analysis/AnalysisPipeline.h"
#include "Analysis/FrameSampler.h"
#include "Analysis/ReadingStretches.h"
#include "Media/MediaError.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"

#include "ScriptedFaces.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

using namespace vantrel;

namespace {

std::vector<AnalysisFrame> framesOf(const std::string& name, TimeSpan span, double fps = 10) {
    std::vector<AnalysisFrame> frames;
    FrameSampler::sample(test::media(name), span, fps, [&](AnalysisFrame&& f) { frames.push_back(std::move(f)); });
    return frames;
}

// The real screen test without face detection, which the cut and screen checks don't need.
using test::NoFaces;

const std::filesystem::path megamind = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";

bool haveFaceMedia() {
    return std::filesystem::exists(test::media("face-pan.mp4"));
}

} // namespace

TEST(FrameSampler, DeliversTheFirstFrameAtOrAfterEachStep) {
    const auto frames = framesOf("video-30.mp4", {0, 3});
    ASSERT_EQ(frames.size(), 30u);
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i].t, i * 0.1, 0.002) << i;
    EXPECT_EQ(frames[0].luma.cols, 640);
    EXPECT_EQ(frames[0].luma.rows, 360);
    EXPECT_EQ(frames[0].colour.type(), CV_8UC3);

    const auto fromMiddle = framesOf("video-30.mp4", {1.0, 1.35});
    ASSERT_EQ(fromMiddle.size(), 4u);
    EXPECT_NEAR(fromMiddle[0].t, 1.0, 0.002);

    const auto beforeZero = framesOf("video-30.mp4", {-0.5, 0.2});
    ASSERT_FALSE(beforeZero.empty());
    EXPECT_EQ(beforeZero[0].t, 0);

    // A source with fewer frames per second than asked has every frame once.
    EXPECT_EQ(framesOf("shots.mp4", {0, 1}, 30).size(), 10u);
}

// The frames a sampler must deliver, worked out from every frame time of the
// source by the sampling rule itself.
std::vector<double> expectedTimes(const std::vector<double>& frameTimes, TimeSpan span, double fps) {
    std::vector<double> times;
    const double first = std::max(span.start, 0.0);
    double next = span.start;
    for (const double t : frameTimes) {
        if (t >= span.end - 0.001)
            break;
        if (t < first - 0.001 || !(next <= t + 0.001))
            continue;
        times.push_back(t);
        next = std::max(next + 1 / fps, t + 0.5 / fps);
    }
    return times;
}

std::vector<double> timesOf(const std::vector<AnalysisFrame>& frames) {
    std::vector<double> times;
    for (const AnalysisFrame& f : frames)
        times.push_back(std::round(f.t * 1000) / 1000);
    return times;
}

std::vector<double> rounded(std::vector<double> times) {
    for (double& t : times)
        t = std::round(t * 1000) / 1000;
    return times;
}

// bframes.mp4: 30 frames per second, a key frame each second, reordered
// B-frames. A start just before a key frame needs the frame shown ahead of it,
// which belongs to the previous group; skipped frames must never be due ones.
TEST(FrameSampler, DeliversEveryDueFrameOfReorderedVideo) {
    const struct {
        TimeSpan span;
        double fps;
    } cases[] = {{{0.95, 1.2}, 30}, {{1.95, 2.5}, 10}, {{0, 3}, 10}, {{0.3, 2.9}, 7}, {{0.5, 2.01}, 4}};
    std::vector<double> everyFrame;
    for (int i = 0; i < 90; ++i)
        everyFrame.push_back(i / 30.0);
    for (const auto& c : cases)
        EXPECT_EQ(timesOf(framesOf("bframes.mp4", c.span, c.fps)), rounded(expectedTimes(everyFrame, c.span, c.fps)))
            << c.span.start << "–" << c.span.end << " at " << c.fps;
}

// Megamind.avi packs a B-frame with the frame after it into one packet, whose
// time is the later one's: that time must not get the B-frame skipped, with
// or without the decoder's own threads.
TEST(FrameSampler, DeliversEveryDueFrameOfPackedFrames) {
    if (!std::filesystem::exists(megamind))
        GTEST_SKIP() << "opencv-doc's Megamind.avi is not installed";
    std::vector<double> everyFrame;
    FrameSampler::Reader(megamind).read({0, 60}, 1000, [&](FrameSampler::DuePicture&& p) { everyFrame.push_back(p.t); });
    ASSERT_GT(everyFrame.size(), 260u);
    const TimeSpan span{0, 11};
    for (const int threads : {0, 1}) {
        std::vector<double> sampled;
        FrameSampler::Reader(megamind, threads).read(span, 10, [&](FrameSampler::DuePicture&& p) {
            sampled.push_back(std::round(p.t * 1000) / 1000);
        });
        EXPECT_EQ(sampled, rounded(expectedTimes(everyFrame, span, 10))) << threads << " decoding threads";
    }
}

// One reader over several stretches, as the persons pass reads its windows,
// delivers what a fresh reader would for each, forwards and backwards.
TEST(FrameSampler, ReadsStretchAfterStretchLikeFreshReaders) {
    for (const std::string name : {"bframes.mp4", "video-30.mp4"}) {
        FrameSampler::Reader reader(test::media(name));
        for (const TimeSpan span : {TimeSpan{0.2, 0.5}, TimeSpan{0.55, 0.8}, TimeSpan{1.5, 1.9}, TimeSpan{0.1, 0.4},
                                    TimeSpan{2.5, 5}, TimeSpan{1, 1.3}}) {
            std::vector<double> times;
            reader.read(span, 10, [&](FrameSampler::DuePicture&& p) { times.push_back(std::round(p.t * 1000) / 1000); });
            EXPECT_EQ(times, timesOf(framesOf(name, span))) << name << " " << span.start;
        }
    }
}

// One reader reading on from stretch to stretch without seeking, as the
// analysis reads the persons pass's windows: the decoder has been handed
// frames past a stretch's end by the time that end is found (more of them
// the more threads it has), and those may be due in the next stretch.
TEST(FrameSampler, AReaderReadingOnIntoTheNextStretchLosesNoFrameDecodedAhead) {
    const std::vector<TimeSpan> stretches{{0.1, 0.5}, {0.55, 0.9}, {0.95, 1.9}, {1.95, 3}};
    for (const std::string name : {"bframes.mp4", "open-gop.mp4"})
        for (const int threads : {1, 4})
            for (const double fps : {10.0, 30.0}) {
                FrameSampler::Reader reader(test::media(name), threads);
                for (const TimeSpan& stretch : stretches) {
                    std::vector<double> times;
                    reader.read(stretch, fps,
                                [&](FrameSampler::DuePicture&& p) { times.push_back(std::round(p.t * 1000) / 1000); });
                    EXPECT_EQ(times, timesOf(framesOf(name, stretch, fps)))
                        << name << " with " << threads << " decoding threads at " << fps << ", from " << stretch.start;
                }
            }
}

// Stretches meeting on the sampling grid, each read by a reader of its own
// as readers side by side read them, together deliver what one reading of the
// whole span does: also where a frame lies within the slack of a boundary
// (1.0004, as sums of steps or time bases may put one), where the stretch
// before must leave it to the next.
TEST(FrameSampler, StretchesMeetingOnTheGridDeliverWhatOneReadingDoes) {
    for (const std::string name : {"bframes.mp4", "video-30.mp4"})
        for (const double fps : {10.0, 30.0}) {
            std::vector<double> joined;
            for (const TimeSpan stretch : {TimeSpan{0, 1.0004}, TimeSpan{1.0004, 1.5}, TimeSpan{1.5, 3}}) {
                FrameSampler::Reader reader(test::media(name), 1);
                reader.read(stretch, fps,
                            [&](FrameSampler::DuePicture&& p) { joined.push_back(std::round(p.t * 1000) / 1000); });
            }
            EXPECT_EQ(joined, timesOf(framesOf(name, {0, 3}, fps))) << name << " at " << fps;
        }
}

// Where the analysis cuts a span: at a key frame as it is shown, one stretch
// read by a reader of its own each. With reordered frames a key frame is
// decoded before frames shown just ahead of it; in an open group frames shown
// ahead of it are decoded after it, from pictures before it. Cut there, or a
// frame either side, the stretches together deliver what one reading does,
// whether each reader opens the file itself or two take turns with the
// packets of one opened file, as readers side by side do: the second reads
// its stretch while the first is in the middle of its own, and with small
// batches the first then finds its place in the file again.
TEST(FrameSampler, StretchesCutAroundKeyFramesDeliverWhatOneReadingDoes) {
    const TimeSpan whole{0, 3};
    const double fps = 30;
    const struct {
        const char* what;
        bool sharing;
        std::size_t batchBytes;
    } modes[] = {{"files of their own", false, 0}, {"one file shared", true, std::size_t{32} << 20},
                 {"one file shared in small batches", true, 3000}};
    for (const std::string name : {"bframes.mp4", "open-gop.mp4"}) {
        std::vector<double> keys = FrameSampler::Reader(test::media(name), 1).keyFrameTimes(whole);
        EXPECT_EQ(rounded(keys), (std::vector<double>{0, 1, 2})) << name << ": the times key frames are shown";
        EXPECT_EQ(readingStretches(whole, keys, 1 / fps, 0.5).size(), 3u) << name;
        const std::vector<double> expected = timesOf(framesOf(name, whole, fps));
        for (const auto& mode : modes)
            for (const int framesAfter : {-1, 0, 1}) {
                std::vector<TimeSpan> stretches{whole};
                for (const double key : {1.0, 2.0}) {
                    const double cut = key + framesAfter / fps;
                    stretches.back().end = cut;
                    stretches.push_back(TimeSpan{cut, whole.end});
                }
                FrameSampler::Reader first(test::media(name), 1);
                const auto packets = mode.sharing ? first.shareInput(mode.batchBytes) : nullptr;
                FrameSampler::Reader second = mode.sharing ? FrameSampler::Reader(packets, 1)
                                                           : FrameSampler::Reader(test::media(name), 1);
                std::vector<std::vector<double>> times(stretches.size());
                const auto into = [&](std::size_t i) {
                    return [&times, i](FrameSampler::DuePicture&& p) {
                        times[i].push_back(std::round(p.t * 1000) / 1000);
                    };
                };
                first.read(stretches[0], fps, [&](FrameSampler::DuePicture&& p) {
                    if (times[0].empty())
                        second.read(stretches[1], fps, into(1));
                    into(0)(std::move(p));
                });
                first.read(stretches[2], fps, into(2));
                std::vector<double> joined;
                for (const auto& stretch : times)
                    joined.insert(joined.end(), stretch.begin(), stretch.end());
                EXPECT_EQ(joined, expected) << name << ", " << mode.what << ", cut " << framesAfter
                                            << " frames after the key frames";
            }
    }
}

// Packed frames (Megamind.avi) carry no time of their own: readers sharing
// the file still get every frame of their stretches.
TEST(FrameSampler, ReadersSharingAFileGetEveryDueFrameOfPackedFrames) {
    if (!std::filesystem::exists(megamind))
        GTEST_SKIP() << "opencv-doc's Megamind.avi is not installed";
    const double fps = 10;
    std::vector<double> expected;
    FrameSampler::Reader(megamind).read({0, 11}, fps, [&](FrameSampler::DuePicture&& p) {
        expected.push_back(std::round(p.t * 1000) / 1000);
    });
    FrameSampler::Reader first(megamind, 1);
    FrameSampler::Reader second(first.shareInput(), 1);
    std::vector<double> joined;
    for (const TimeSpan stretch : {TimeSpan{0, 4}, TimeSpan{4, 7.5}, TimeSpan{7.5, 11}})
        (stretch.start == 4 ? second : first).read(stretch, fps, [&](FrameSampler::DuePicture&& p) {
            joined.push_back(std::round(p.t * 1000) / 1000);
        });
    EXPECT_EQ(joined, expected);
}

TEST(FrameSampler, ExpandsLumaToFullRange) {
    const auto frames = framesOf("shots.mp4", {0, 0.05});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].luma.at<std::uint8_t>(10, 10), 0);      // black background
    EXPECT_GE(frames[0].luma.at<std::uint8_t>(160, 100), 250);  // the white square
}

TEST(FrameSampler, TurnsRotatedVideoToItsDisplayedShape) {
    const MediaInfo info = MediaProbe::probe(test::media("rotated.mp4"));
    const auto frames = framesOf("rotated.mp4", {0, 0.05});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].luma.cols, info.width);
    EXPECT_EQ(frames[0].luma.rows, info.height);
    EXPECT_EQ(frames[0].colour.cols * info.height, frames[0].colour.rows * info.width);
}

// A frame whose colour copy is left for later holds none until asked, and
// then the very copy made at once, turned like its luma; what it kept for the
// copy goes with the frame.
TEST(FrameSampler, MakesTheColourCopyLeftForLaterAsItWouldHaveMadeItAtOnce) {
    for (const std::string name : {"shots.mp4", "rotated.mp4"}) {
        FrameSampler::Reader reader(test::media(name));
        std::vector<FrameSampler::DuePicture> pictures;
        reader.read({0, 0.35}, 10, [&](FrameSampler::DuePicture&& p) { pictures.push_back(std::move(p)); });
        ASSERT_GE(pictures.size(), 3u) << name;
        for (FrameSampler::DuePicture& picture : pictures) {
            const AnalysisFrame atOnce = FrameSampler::convert(picture);
            std::weak_ptr<const LaterPicture> later;
            {
                const AnalysisFrame deferred = FrameSampler::convertColourLater(std::move(picture));
                EXPECT_TRUE(deferred.colour.empty()) << name;
                ASSERT_TRUE(deferred.laterColour) << name;
                later = deferred.laterColour;
                EXPECT_EQ(cv::norm(deferred.luma, atOnce.luma, cv::NORM_INF), 0) << name;
                const cv::Mat& colour = colourOf(deferred);
                ASSERT_EQ(colour.size(), atOnce.colour.size()) << name;
                EXPECT_EQ(cv::norm(colour, atOnce.colour, cv::NORM_INF), 0) << name;
                EXPECT_EQ(colourOf(deferred).data, colour.data) << name;
            }
            EXPECT_TRUE(later.expired()) << name;
        }
    }
}

// Readers sharing one pool decode into it and hand on pictures that convert
// exactly as those of a reader with the decoder's own buffers, times and
// turns kept; once handed back, their memory serves the next reader instead
// of growing the pool.
TEST(FrameSampler, ReadersSharingAPoolHandOnTruePicturesAndReuseTheirMemory) {
    for (const std::string name : {"shots.mp4", "rotated.mp4", "video-30.mp4"}) {
        std::vector<AnalysisFrame> expected;
        FrameSampler::Reader own(test::media(name));
        own.read({0, 1}, 10, [&](FrameSampler::DuePicture&& p) { expected.push_back(FrameSampler::convert(p)); });

        const auto pool = std::make_shared<PicturePool>();
        std::set<const std::uint8_t*> firstMemory;
        std::vector<FrameSampler::DuePicture> held;
        for (const TimeSpan& half : {TimeSpan{0, 0.5}, TimeSpan{0.5, 1}}) {
            FrameSampler::Reader reader(test::media(name), 1);
            reader.shareCopies(pool);
            reader.read(half, 10, [&](FrameSampler::DuePicture&& p) { held.push_back(std::move(p)); });
        }
        ASSERT_EQ(held.size(), expected.size()) << name;
        for (std::size_t i = 0; i < held.size(); ++i) {
            const AnalysisFrame copied = FrameSampler::convert(held[i]);
            EXPECT_DOUBLE_EQ(copied.t, expected[i].t) << name << " " << i;
            ASSERT_EQ(copied.luma.size(), expected[i].luma.size()) << name;
            EXPECT_EQ(cv::norm(copied.luma, expected[i].luma, cv::NORM_INF), 0) << name << " " << i;
            ASSERT_EQ(copied.colour.size(), expected[i].colour.size()) << name;
            EXPECT_EQ(cv::norm(copied.colour, expected[i].colour, cv::NORM_INF), 0) << name << " " << i;
            firstMemory.insert(held[i].frame->data[0]);
        }
        EXPECT_EQ(firstMemory.size(), held.size()) << name;
        held.clear();
        const std::size_t made = pool->buffersMade();
        EXPECT_GT(made, 0u) << name;

        FrameSampler::Reader next(test::media(name), 1);
        next.shareCopies(pool);
        next.read({0, 1}, 10, [&](FrameSampler::DuePicture&& p) { held.push_back(std::move(p)); });
        ASSERT_EQ(held.size(), expected.size()) << name;
        for (const FrameSampler::DuePicture& picture : held)
            EXPECT_TRUE(firstMemory.contains(picture.frame->data[0])) << name << " at " << picture.t;
        EXPECT_EQ(pool->buffersMade(), made) << name;
    }
}

TEST(FrameSampler, Failures) {
    try {
        framesOf("audio-only.m4a", {0, 1});
        FAIL() << "no error";
    } catch (const VantrelError& e) {
        EXPECT_EQ(e.kind(), VantrelError::Kind::noVideoTrack);
        EXPECT_STREQ(e.what(), "audio-only.m4a has no video track.");
    }
    EXPECT_ANY_THROW(framesOf("not-media.mp4", {0, 1}));

    std::stop_source stop;
    int delivered = 0;
    EXPECT_THROW(FrameSampler::sample(test::media("video-30.mp4"), {0, 3}, 10,
                                      [&](AnalysisFrame&&) {
                                          if (++delivered == 2)
                                              stop.request_stop();
                                      },
                                      stop.get_token()),
                 OperationCancelled);
    EXPECT_EQ(delivered, 2);
}

TEST(SpanPass, FindsTheCutsAndTheScreen) {
    AnalysisPipeline pipeline;
    pipeline.analyzer = std::make_shared<NoFaces>();
    std::vector<double> fractions;
    const auto result =
        pipeline.analyseSpan(test::media("shots.mp4"), {0, 6}, {}, [&](double f) { fractions.push_back(f); });
    ASSERT_EQ(result.samples.size(), 60u);
    for (const VisualSample& s : result.samples) {
        const bool atCut = std::abs(s.t - 2.0) < 0.01 || std::abs(s.t - 4.0) < 0.01;
        EXPECT_EQ(s.cut, atCut) << s.t;
        EXPECT_EQ(s.screen, s.t >= 1.99 && s.t < 3.99) << s.t;
        EXPECT_TRUE(s.faces.empty()) << s.t;
        EXPECT_EQ(s.t, std::round(s.t * 1000) / 1000);
    }
    ASSERT_EQ(fractions.size(), 60u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_LE(fractions.back(), 1.0);

    // The black bar beside the slide is dark in most sampled frames: the content
    // ends where it begins. (Limited-range black would read as lit everywhere.)
    const NormRect bounds = result.content.bounds();
    EXPECT_EQ(bounds.x, 0);
    EXPECT_NEAR(bounds.w, 135.0 / 160, 1e-9);
    EXPECT_EQ(bounds.h, 1);
}

TEST(FaceAnalyzer, FindsFacesWhosePrintsTellPersonsApart) {
    if (!haveFaceMedia())
        GTEST_SKIP() << "the portrait videos were not made";
    const FaceAnalyzer analyzer;
    const auto frames = framesOf("two-faces.mp4", {0, 2}, 1);
    ASSERT_EQ(frames.size(), 2u);
    std::vector<FeaturePrint> left, right;
    for (const AnalysisFrame& frame : frames) {
        const auto faces = analyzer.faces(frame);
        ASSERT_EQ(faces.size(), 2u) << frame.t;
        for (const FaceSample& f : faces) {
            // Each portrait is 300 px of the 360 px frame; its face is about a sixth of it.
            EXPECT_NEAR(f.box.h, 0.16, 0.04);
            EXPECT_NEAR(f.box.y, 0.19, 0.04);
            EXPECT_EQ(f.track, -1);
            EXPECT_GT(f.mouth, 0); // the portrait smiles with an open mouth
            const auto print = analyzer.print(f.box, frame);
            ASSERT_TRUE(print);
            (f.box.midX() < 0.5 ? left : right).push_back(*print);
        }
        EXPECT_FALSE(analyzer.looksLikeScreen(frame, faces));
    }
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    const double limit = AnalysisPipeline::defaultSamePersonDistance;
    EXPECT_LT(FaceAnalyzer::distance(left[0], left[1]), limit);
    EXPECT_LT(FaceAnalyzer::distance(right[0], right[1]), limit);
    EXPECT_GT(FaceAnalyzer::distance(left[0], right[1]), limit);
    EXPECT_GT(FaceAnalyzer::distance(right[0], left[1]), limit);
}

// Between whole-frame searches the faces are only looked for around where they
// just were: the moving face and the two still ones must come out as the
// whole-frame search finds them, in the same tracks.
TEST(SpanPass, FacesFollowedBetweenFullSearchesMatchFullSearches) {
    if (!haveFaceMedia())
        GTEST_SKIP() << "the portrait videos were not made";
    for (const char* name : {"face-pan.mp4", "two-faces.mp4"}) {
        AnalysisPipeline everyFrame;
        everyFrame.fullDetectionEvery = 1;
        const AnalysisPipeline followed; // the default: every few samples and at cuts
        ASSERT_GT(followed.fullDetectionEvery, 1);
        const auto full = everyFrame.analyseSpan(test::media(name), {0, 3}, {}, {});
        const auto tracked = followed.analyseSpan(test::media(name), {0, 3}, {}, {});
        ASSERT_EQ(full.samples.size(), 30u) << name;
        ASSERT_EQ(tracked.samples.size(), full.samples.size()) << name;
        std::set<int> tracks;
        for (std::size_t i = 0; i < full.samples.size(); ++i) {
            // Either search may list the faces of a frame in another order.
            auto a = full.samples[i].faces;
            auto b = tracked.samples[i].faces;
            for (auto* faces : {&a, &b})
                std::sort(faces->begin(), faces->end(), [](const FaceSample& x, const FaceSample& y) { return x.box.x < y.box.x; });
            ASSERT_EQ(b.size(), a.size()) << name << " at " << full.samples[i].t;
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_NEAR(b[k].box.x, a[k].box.x, 0.01) << name << " at " << full.samples[i].t;
                EXPECT_NEAR(b[k].box.y, a[k].box.y, 0.01) << name;
                EXPECT_NEAR(b[k].box.h, a[k].box.h, 0.01) << name;
                EXPECT_EQ(b[k].track, a[k].track) << name;
                tracks.insert(b[k].track);
            }
        }
        EXPECT_EQ(tracks.size(), std::string(name) == "face-pan.mp4" ? 1u : 2u) << name;
    }
}

namespace {

// The portrait's first frame of the panning video, optionally turned (degrees)
// and scaled about the face.
AnalysisFrame portraitFrame(double degrees, double scale) {
    const AnalysisFrame first = framesOf("face-pan.mp4", {0, 0.05}).at(0);
    const cv::Point2f centre(first.luma.cols * 0.3f, first.luma.rows * 0.35f);
    const cv::Mat turn = cv::getRotationMatrix2D(centre, degrees, scale);
    AnalysisFrame frame;
    cv::warpAffine(first.luma, frame.luma, turn, first.luma.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::Mat colourTurn = turn.clone();
    const double fx = static_cast<double>(first.colour.cols) / first.luma.cols;
    colourTurn.at<double>(0, 2) *= fx;
    colourTurn.at<double>(1, 2) *= fx;
    cv::warpAffine(first.colour, frame.colour, colourTurn, first.colour.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return frame;
}

} // namespace

// The face's texture comes from a picture aligned by the eyes: the same face
// tilted and nearer or farther keeps a close print, closer than the texture of
// the face cut out where the box says.
TEST(FaceAnalyzer, PrintsOfATiltedOrRescaledFaceStayClose) {
    if (!haveFaceMedia())
        GTEST_SKIP() << "the portrait was not found";
    const FaceAnalyzer analyzer;
    const AnalysisFrame upright = portraitFrame(0, 1);
    const auto uprightFaces = analyzer.faces(upright);
    ASSERT_EQ(uprightFaces.size(), 1u);
    const FeaturePrint reference = *analyzer.print(uprightFaces[0].box, upright);
    for (const auto& [degrees, scale] : {std::pair{12.0, 1.0}, std::pair{-10.0, 0.85}, std::pair{0.0, 0.8}}) {
        const AnalysisFrame moved = portraitFrame(degrees, scale);
        const auto faces = analyzer.faces(moved);
        ASSERT_EQ(faces.size(), 1u) << degrees << " " << scale;
        const auto aligned = analyzer.print(faces[0].box, moved);
        ASSERT_TRUE(aligned);
        const double apart = FaceAnalyzer::distance(reference, *aligned);
        EXPECT_LT(apart, 0.5 * AnalysisPipeline::defaultSamePersonDistance) << degrees << " " << scale;
        const auto region = FaceAnalyzer::printRegion(faces[0].box);
        ASSERT_TRUE(region);
        const double unaligned = FaceAnalyzer::distance(
            FaceAnalyzer::describe(upright.colour, *FaceAnalyzer::printRegion(uprightFaces[0].box)),
            FaceAnalyzer::describe(moved.colour, *region));
        EXPECT_LT(apart, unaligned) << degrees << " " << scale;
    }
    EXPECT_TRUE(FaceAnalyzer::alignedFace(upright.luma, {100, 100}, {102, 100}).empty());
    EXPECT_EQ(FaceAnalyzer::alignedFace(upright.luma, {100, 100}, {140, 110}).size(),
              cv::Size(FaceAnalyzer::faceChipSize, FaceAnalyzer::faceChipSize));
}

// Real footage of two persons at one table (and a diner behind her): she is
// on screen until 3.9 s and from 6.3 s to 8.3 s, he between and after (a
// medium shot, then a close-up). No person found may hold faces of both; and
// reading the whole source once finds what the two passes find one after the
// other. She and he are on screen about as long, so either may come first:
// persons are matched by where their faces are.
TEST(PersonsPass, TellsTheTwoPersonsOfRealFootageApart) {
    if (!std::filesystem::exists(megamind))
        GTEST_SKIP() << "opencv-doc's Megamind.avi is not installed";
    const AnalysisPipeline pipeline;
    const VisualAnalysis persons = pipeline.analyseEpisode(megamind, std::nullopt, {});
    ASSERT_GE(persons.persons.size(), 2u);

    const double duration = MediaProbe::probe(megamind).duration;
    const auto whole = pipeline.analyseWhole(megamind, {0, duration}, std::nullopt, {});
    const auto span = pipeline.analyseSpan(megamind, {0, duration}, persons.persons, {});
    ASSERT_EQ(whole.episode.persons.size(), persons.persons.size());
    std::map<std::string, std::string> asInThePasses;
    std::set<std::string> matched;
    for (const Person& found : whole.episode.persons) {
        const auto apart = [&](const Person& p) {
            return std::hypot(p.typicalBox.midX() - found.typicalBox.midX(),
                              p.typicalBox.midY() - found.typicalBox.midY());
        };
        const Person& match = *std::min_element(persons.persons.begin(), persons.persons.end(),
                                                [&](const Person& a, const Person& b) { return apart(a) < apart(b); });
        EXPECT_NEAR(found.screenTime, match.screenTime, 0.1) << found.id;
        EXPECT_NEAR(found.typicalBox.midX(), match.typicalBox.midX(), 0.05) << found.id;
        asInThePasses[found.id] = match.id;
        matched.insert(match.id);
    }
    EXPECT_EQ(matched.size(), persons.persons.size());
    ASSERT_EQ(whole.span.samples.size(), span.samples.size());
    std::size_t faces = 0, named = 0, same = 0;
    for (std::size_t i = 0; i < span.samples.size(); ++i) {
        const auto& a = span.samples[i].faces;
        const auto& b = whole.span.samples[i].faces;
        ASSERT_EQ(a.size(), b.size()) << span.samples[i].t;
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].box, b[k].box);
            EXPECT_EQ(a[k].track, b[k].track);
            ++faces;
            named += a[k].person.has_value();
            same += a[k].person == (b[k].person ? std::optional(asInThePasses[*b[k].person]) : std::nullopt);
        }
    }
    EXPECT_GT(named, faces / 2);
    EXPECT_EQ(same, faces);

    // The biggest face of each sample away from the cuts, named after its person.
    std::set<std::string> hers, his;
    for (const VisualSample& sample : span.samples) {
        const double t = sample.t;
        if (std::abs(t - 3.9) < 0.3 || std::abs(t - 6.3) < 0.3 || std::abs(t - 8.3) < 0.3 || sample.faces.empty())
            continue;
        const auto biggest = std::max_element(sample.faces.begin(), sample.faces.end(), [](const auto& x, const auto& y) {
            return x.box.area() < y.box.area();
        });
        if (biggest->person)
            ((t < 3.9 || (t > 6.3 && t < 8.3)) ? hers : his).insert(*biggest->person);
    }
    EXPECT_FALSE(hers.empty());
    EXPECT_FALSE(his.empty());
    for (const std::string& id : hers)
        EXPECT_EQ(his.count(id), 0u) << id << " holds faces of both";
}

// The same footage has three persons: she, he, and a diner at the table behind
// her (a small face right of hers in her shots). His medium shot and his
// close-up differ most in how much of his clothes the print's region holds,
// yet they must stay one person, and the diner must not join either of them.
TEST(PersonsPass, KeepsOnePersonAcrossShotSizesOfRealFootage) {
    if (!std::filesystem::exists(megamind))
        GTEST_SKIP() << "opencv-doc's Megamind.avi is not installed";
    const AnalysisPipeline pipeline;
    const VisualAnalysis persons = pipeline.analyseEpisode(megamind, std::nullopt, {});
    const double duration = MediaProbe::probe(megamind).duration;
    const auto span = pipeline.analyseSpan(megamind, {0, duration}, persons.persons, {});

    std::map<std::string, std::set<std::string>> named;
    for (const VisualSample& sample : span.samples) {
        const double t = sample.t;
        if (std::abs(t - 3.9) < 0.3 || std::abs(t - 6.3) < 0.3 || std::abs(t - 8.3) < 0.3 || sample.faces.empty())
            continue;
        const bool hers = t < 3.9 || (t > 6.3 && t < 8.3);
        const auto biggest = std::max_element(sample.faces.begin(), sample.faces.end(), [](const auto& x, const auto& y) {
            return x.box.area() < y.box.area();
        });
        for (auto face = sample.faces.begin(); face != sample.faces.end(); ++face) {
            if (!face->person)
                continue;
            if (hers && face->box.midX() > 0.58 && face->box.h < 0.2)
                named["diner"].insert(*face->person);
            else if (face == biggest)
                named[hers ? "her" : t < 6.3 ? "his medium shot" : "his close-up"].insert(*face->person);
        }
    }
    for (const char* who : {"her", "his medium shot", "his close-up", "diner"})
        EXPECT_EQ(named[who].size(), 1u) << who;
    EXPECT_EQ(named["his medium shot"], named["his close-up"]);
    std::set<std::string> ids;
    for (const char* who : {"her", "his close-up", "diner"})
        ids.insert(named[who].begin(), named[who].end());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(persons.persons.size(), 3u);
}
