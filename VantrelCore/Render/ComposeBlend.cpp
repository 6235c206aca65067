/*
 * Blends an image of premultiplied ARGB pixels onto a planar frame at a pixel position, scaled by
 * an overall alpha and clipped to the frame. Plane 0 gets one new luma value per covered pixel;
 * planes 1 and 2 get one chroma value per 2 x 2 block, from the sum of the four image pixels over
 * it. When OpenCV's 128-bit intrinsics are available, runs of eight pixels (or four chroma blocks)
 * go through float vector sums, with scalar fixed-point loops for the rest of each row.
 */
#include "Render/ComposeBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <opencv2/core/hal/intrin.hpp>

namespace vantrel {

namespace {

// BT.709 limited range in 16-bit fixed point; the offsets are per unit of
// alpha because the colours are premultiplied.
constexpr int yOffset = 4112;   // 16 / 255
constexpr int yR = 11966, yG = 40254, yB = 4064;
constexpr int cOffset = 32896;  // 128 / 255
constexpr int uR = -6596, uG = -22189, uB = 28784;
constexpr int vR = 28784, vG = -26145, vB = -2639;
// x / 255 as x * 257 / 65536.
constexpr int by255 = 257;

inline std::uint8_t clampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

#if CV_SIMD128
using namespace cv;

// Four bytes widened to 32-bit lanes, from any address.
inline v_uint32x4 loadFour(const std::uint8_t* bytes) {
    alignas(16) std::uint8_t copy[16] = {};
    std::memcpy(copy, bytes, 4);
    // The copy into a zeroed aligned buffer keeps the widening load from reading past the four
    // bytes at the given address, which may be near the end of a row.
    return v_load_expand_q(copy);
}

// The same sums in single precision, four pixels at a time.
struct VectorBlend {
    v_float32x4 factor;
    v_uint32x4 byteMask = v_setall_u32(0xFF);

    // Unlike the scalar path, which truncates each channel with a shift, the factor here scales
    // the channels in float.
    explicit VectorBlend(int alphaFactor) : factor(v_setall_f32(alphaFactor / 256.0f)) {}

    v_float32x4 channel(const v_uint32x4& pixels, int shift) const {
        // Picks one byte of each pixel by shift (24 alpha, 16 red, 8 green, 0 blue) and scales it
        // by the alpha factor.
        return v_cvt_f32(v_reinterpret_as_s32((pixels >> shift) & byteMask)) * factor;
    }

    // New luma of four pixels from their image pixels and the luma under them.
    v_int32x4 luma(const v_uint32x4& p, const std::uint8_t* under) const {
        const v_float32x4 a = channel(p, 24), r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
        const v_float32x4 d = v_cvt_f32(v_reinterpret_as_s32(loadFour(under)));
        v_float32x4 y = a * v_setall_f32(16.0f / 255) + r * v_setall_f32(0.182586f) + g * v_setall_f32(0.614231f) +
                        b * v_setall_f32(0.062007f);
        // The luma below is kept in the proportion (255 - a) / 255, the usual over blend for
        // premultiplied colours.
        y = y + d * (v_setall_f32(255) - a) * v_setall_f32(1.0f / 255);
        return v_round(y);
    }
};
#endif

} // namespace

void blendOver(ComposedFrame& frame, const Image& image, int left, int top, double alpha) {
    // The negated test also rejects a NaN alpha.
    if (image.empty() || !(alpha > 0)) return;
    // Alpha becomes a factor out of 256: 0.5 gives 128; 1.0 and above give 256, which skips the
    // scaling below.
    const int factor = static_cast<int>(std::lround(std::min(alpha, 1.0) * 256));
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    // Clipped to the frame; an image wholly off the frame returns here.
    const int x1 = std::min(left + image.width, frame.width()), y1 = std::min(top + image.height, frame.height());
    if (x1 <= x0 || y1 <= y0) return;

    std::uint8_t* lumaPlane = frame.plane(0);
    const int lumaStride = frame.stride(0);
    for (int y = y0; y < y1; ++y) {
        // Starts at the image column under x0, skipping columns clipped off at the left.
        const std::uint32_t* source = &image.pixels[static_cast<std::size_t>(y - top) * image.width + (x0 - left)];
        std::uint8_t* luma = lumaPlane + static_cast<std::ptrdiff_t>(y) * lumaStride;
        int x = x0;
#if CV_SIMD128
        const VectorBlend vectors(factor);
        for (; x + 8 <= x1; x += 8) {
            const v_uint32x4 p0 = v_load(source + (x - x0)), p1 = v_load(source + (x - x0) + 4);
            // All eight pixels zero means all fully transparent, so the luma is left untouched.
            if (v_check_all((p0 | p1) == v_setzero_u32())) continue; // transparent
            const v_int16x8 values = v_pack(vectors.luma(p0, luma + x), vectors.luma(p1, luma + x + 4));
            // The packs saturate to bytes and only the low eight bytes, the eight new luma values,
            // are stored.
            v_store_low(luma + x, v_pack_u(values, values));
        }
#endif
        for (; x < x1; ++x) {
            const std::uint32_t p = source[x - x0];
            if (p == 0) continue;
            int a = alphaOf(p), r = redOf(p), g = greenOf(p), b = blueOf(p);
            if (factor < 256) a = (a * factor) >> 8, r = (r * factor) >> 8, g = (g * factor) >> 8, b = (b * factor) >> 8;
            // The 32768 rounds to nearest at the shift. Opaque white (a = r = g = b = 255) gives
            // 15433748, and shifting by 16 gives 235.
            const int value = yOffset * a + yR * r + yG * g + yB * b + luma[x] * (255 - a) * by255 + 32768;
            luma[x] = clampByte(value >> 16);
        }
    }

    // Each chroma sample takes the mean of the four image pixels over it
    // (those outside the image count as transparent).
    const int cx0 = x0 / 2, cy0 = y0 / 2;
    // cx0 rounds down and cx1 up, so a block half inside the image is still blended; the end is
    // capped at the chroma plane's size.
    const int cx1 = std::min((x1 + 1) / 2, frame.planeWidth(1)), cy1 = std::min((y1 + 1) / 2, frame.planeHeight(1));
    auto imageRow = [&](int y) -> const std::uint32_t* {
        // Rows outside the image give null, and pixel then returns 0 for every column.
        return y >= top && y < top + image.height ? &image.pixels[static_cast<std::size_t>(y - top) * image.width] : nullptr;
    };
    auto pixel = [&](const std::uint32_t* row, int x) -> std::uint32_t {
        return row && x >= left && x < left + image.width ? row[x - left] : 0;
    };
    for (int cy = cy0; cy < cy1; ++cy) {
        const std::uint32_t* upper = imageRow(2 * cy);
        const std::uint32_t* lower = imageRow(2 * cy + 1);
        std::uint8_t* u = frame.plane(1) + static_cast<std::ptrdiff_t>(cy) * frame.stride(1);
        std::uint8_t* v = frame.plane(2) + static_cast<std::ptrdiff_t>(cy) * frame.stride(2);
        auto blendChroma = [&](int cx) {
            const std::uint32_t p[4] = {pixel(upper, 2 * cx), pixel(upper, 2 * cx + 1), pixel(lower, 2 * cx),
                                        pixel(lower, 2 * cx + 1)};
            // All four pixels transparent leaves the block's chroma unchanged.
            if ((p[0] | p[1] | p[2] | p[3]) == 0) return;
            int a4 = 0, r4 = 0, g4 = 0, b4 = 0;
            for (const std::uint32_t q : p) a4 += alphaOf(q), r4 += redOf(q), g4 += greenOf(q), b4 += blueOf(q);
            if (factor < 256) a4 = (a4 * factor) >> 8, r4 = (r4 * factor) >> 8, g4 = (g4 * factor) >> 8, b4 = (b4 * factor) >> 8;
            // a4 runs to 1020 (four times 255), so (1020 - a4) x 257, shifted by 18, keeps the
            // chroma below in the proportion (1020 - a4) / 1020; the 2 extra bits of shift turn
            // the four-pixel sums into a mean.
            const int keep = (1020 - a4) * by255;
            const int uValue = cOffset * a4 + uR * r4 + uG * g4 + uB * b4 + u[cx] * keep + (1 << 17);
            const int vValue = cOffset * a4 + vR * r4 + vG * g4 + vB * b4 + v[cx] * keep + (1 << 17);
            u[cx] = clampByte(uValue >> 18);
            v[cx] = clampByte(vValue >> 18);
        };
        int cx = cx0;
#if CV_SIMD128
        // The vector path needs both rows of the block inside the image.
        if (upper && lower) {
            // Blocks lying wholly inside the image, four chroma samples at a time.
            const VectorBlend vectors(factor);
            // For a positive left, (left + 1) / 2 is the first block whose left pixel lies inside
            // the image; blocks before it go through the scalar blend, which treats missing pixels
            // as transparent.
            const int inside = std::max(cx0, left > 0 ? (left + 1) / 2 : 0); // first block starting inside
            for (; cx < inside && cx < cx1; ++cx) blendChroma(cx);
            // Four blocks need eight image pixels per row, so the loop stops once they would pass
            // the image's right edge.
            for (; cx + 4 <= cx1 && 2 * cx + 8 <= left + image.width; cx += 4) {
                v_uint32x4 ue, uo, le, lo;
                // Splits eight consecutive pixels into the even and odd columns of four blocks.
                v_load_deinterleave(upper + (2 * cx - left), ue, uo);
                v_load_deinterleave(lower + (2 * cx - left), le, lo);
                if (v_check_all((ue | uo | le | lo) == v_setzero_u32())) continue;
                auto sum = [&](int shift) {
                    return vectors.channel(ue, shift) + vectors.channel(uo, shift) + vectors.channel(le, shift) +
                           vectors.channel(lo, shift);
                };
                const v_float32x4 a = sum(24), r = sum(16), g = sum(8), b = sum(0);
                const v_float32x4 keep = (v_setall_f32(1020) - a) * v_setall_f32(1.0f / 1020);
                const v_float32x4 quarter = v_setall_f32(0.25f);
                const v_float32x4 offset = a * v_setall_f32(128.0f / 255);
                const v_float32x4 uNew =
                    (offset - r * v_setall_f32(0.100644f) - g * v_setall_f32(0.338572f) + b * v_setall_f32(0.439216f)) * quarter +
                    v_cvt_f32(v_reinterpret_as_s32(loadFour(u + cx))) * keep;
                const v_float32x4 vNew =
                    (offset + r * v_setall_f32(0.439216f) - g * v_setall_f32(0.398942f) - b * v_setall_f32(0.040274f)) * quarter +
                    v_cvt_f32(v_reinterpret_as_s32(loadFour(v + cx))) * keep;
                const v_int32x4 zero = v_setzero_s32();
                const v_int16x8 packed = v_pack(v_round(uNew), v_round(vNew));
                // Bytes 0 to 3 hold the new U values and bytes 4 to 7 the new V values, each
                // saturated to 0 to 255.
                const v_uint8x16 bytes = v_pack_u(packed, v_reinterpret_as_s16(zero));
                alignas(16) std::uint8_t out[16];
                v_store(out, bytes);
                std::memcpy(u + cx, out, 4);
                std::memcpy(v + cx, out + 4, 4);
            }
        }
#endif
        // Whatever the vector loop left, up to the block end, goes through the scalar blend.
        for (; cx < cx1; ++cx) blendChroma(cx);
    }
}

} // namespace vantrel
