/*
 * Checks that PictureMemory keeps the memory a closed VideoDecoder gives back and hands it to a
 * later decoder. No block may back two live pictures, and old contents must not show through.
 */
#include "Media/PictureMemory.h"
#include "Media/VideoDecoder.h"

#include "FrameIndex.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

TEST(PictureMemory, ADecoderOpenedLaterReusesWhatClosedOnesGaveBackAndStaysExact) {
    std::vector<cv::Mat> first;
    {
        VideoDecoder decoder(test::media("frame-index.mp4"));
        while (std::optional<DecodedFrame> frame = decoder.next()) first.push_back(frame->image(DecodedFrame::Format::gray));
    }
    // frame-index.mp4 holds 120 frames, and each frame draws its own index.
    ASSERT_EQ(first.size(), 120u);
    // The first decoder is closed by now, so the memory it gave back is being kept: more than zero
    // bytes, and no more than keptBytesLimit.
    const std::size_t kept = PictureMemory::keptBytes();
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, PictureMemory::keptBytesLimit);

    // Every picture held at once: no block may back two pictures, and reused
    // memory must not show through what the decoder draws.
    VideoDecoder decoder(test::media("frame-index.mp4"));
    std::vector<DecodedFrame> held;
    while (std::optional<DecodedFrame> frame = decoder.next()) held.push_back(std::move(*frame));
    // Holding all 120 pictures at once draws on that kept memory, so fewer bytes stay kept.
    EXPECT_LT(PictureMemory::keptBytes(), kept);
    ASSERT_EQ(held.size(), first.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        const cv::Mat picture = held[i].image(DecodedFrame::Format::gray);
        EXPECT_EQ(test::frameIndexOf(picture), static_cast<int>(i));
        // Each held picture must match the first pass exactly, not merely show the right drawn
        // index.
        EXPECT_EQ(cv::norm(picture, first[i], cv::NORM_INF), 0);
    }
}

} // namespace
} // namespace vantrel
