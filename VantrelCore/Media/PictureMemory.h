#pragma once
// Picture memory for video decoders, kept from one decoder to the next. A
// decoder's own pool starts empty, so every picture a newly opened decoder
// needs was fresh memory the system had to hand over page by page: that made
// a reader's first seek cost about twice what a seek on a reader kept open
// costs. Decoders that draw from this shared pool reuse what closed decoders
// gave back; pictures are laid out as FFmpeg's own allocator lays them out.

#include "Media/FFmpegHandles.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vantrel::PictureMemory {

// Where a decoder's picture goes in one block of memory, laid out as FFmpeg's
// own allocator lays it out: lines widened until every plane's line meets the
// codec's alignment, planes on 64-byte boundaries, each followed by slack that
// optimised decoders may read or write past a plane's end.
struct PictureLayout {
    int linesize[4] = {};
    std::size_t offsets[4] = {};
    std::size_t planeBytes[4] = {};
    std::size_t bytes = 0; // the whole block
};

// The layout for the picture the decoder asks for (its format and size); none
// when it can't be worked out.
std::optional<PictureLayout> layoutFor(AVCodecContext& decoder, const AVFrame& picture);
// Points the picture's planes into `block`, laid out as given.
void placePlanes(AVFrame& picture, std::uint8_t* block, const PictureLayout& layout);

// Decoders give back at most this much memory to be kept for the next one;
// the oldest blocks beyond it are freed.
inline constexpr std::size_t keptBytesLimit = 64u << 20;

// Makes the decoder take its pictures from the shared pool. Call before
// avcodec_open2; decoders that can't use outside memory keep their own.
void useFor(AVCodecContext& decoder);

// Bytes given back and kept for the next decoder.
std::size_t keptBytes();

} // namespace vantrel::PictureMemory
