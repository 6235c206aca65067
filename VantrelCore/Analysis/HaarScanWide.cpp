// Eight neighbouring windows of a row at a time with AVX2, in the very
// arithmetic of the one-at-a-time evaluation: the same float products and
// sums, the same double sums of leaves. Their corners lie side by side in the
// integral images, so each is one or two plain loads; eight windows go on
// through the stages while any of them is left, which costs far less than
// gathering the scattered windows that are left into full lanes.

#include "Analysis/HaarScan.h"

#include <immintrin.h>

namespace vantrel {

namespace {

#define VANTREL_WIDE __attribute__((target("avx2")))

// Eight windows `Stride` pixels apart, from the first one's place.
template <int Stride>
VANTREL_WIDE inline __m256i loadEight(const std::int32_t* p) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if constexpr (Stride == 1) {
        return first;
    } else {
        const __m256 a = _mm256_castsi256_ps(first);
        const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8)));
        const __m256 even = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        return _mm256_permute4x64_epi64(_mm256_castps_si256(even), _MM_SHUFFLE(3, 1, 2, 0));
    }
}

template <int Stride>
struct Neighbours {
    const std::int32_t* at;
    VANTREL_WIDE __m256i operator()(const int (&c)[4]) const {
        const __m256i topLeft = loadEight<Stride>(at + c[0]), topRight = loadEight<Stride>(at + c[1]);
        const __m256i bottomLeft = loadEight<Stride>(at + c[2]), bottomRight = loadEight<Stride>(at + c[3]);
        return _mm256_add_epi32(_mm256_sub_epi32(_mm256_sub_epi32(topLeft, topRight), bottomLeft), bottomRight);
    }
};

VANTREL_WIDE inline __m256 weighted(float weight, __m256i sum) {
    return _mm256_mul_ps(_mm256_set1_ps(weight), _mm256_cvtepi32_ps(sum));
}

// The lanes whose windows pass the stage.
template <class Sums>
VANTREL_WIDE inline int stagePasses(const HaarPlan& plan, const HaarStage& stage, const Sums& sumOf, __m256 norm) {
    __m256d low = _mm256_setzero_pd(), high = _mm256_setzero_pd();
    const HaarPlannedStump* stump = plan.stumps.data() + stage.first;
    for (int i = 0; i < stage.count; ++i, ++stump) {
        __m256 value = _mm256_add_ps(weighted(stump->weights[0], sumOf(stump->corners[0])),
                                     weighted(stump->weights[1], sumOf(stump->corners[1])));
        if (stump->rects == 3)
            value = _mm256_add_ps(value, weighted(stump->weights[2], sumOf(stump->corners[2])));
        value = _mm256_mul_ps(value, norm);
        const __m256 below = _mm256_cmp_ps(value, _mm256_set1_ps(stump->threshold), _CMP_LT_OQ);
        const __m256 leaf = _mm256_blendv_ps(_mm256_set1_ps(stump->right), _mm256_set1_ps(stump->left), below);
        low = _mm256_add_pd(low, _mm256_cvtps_pd(_mm256_castps256_ps128(leaf)));
        high = _mm256_add_pd(high, _mm256_cvtps_pd(_mm256_extractf128_ps(leaf, 1)));
    }
    const __m256d threshold = _mm256_set1_pd(static_cast<double>(stage.threshold));
    const int failed = _mm256_movemask_pd(_mm256_cmp_pd(low, threshold, _CMP_LT_OQ)) |
                       (_mm256_movemask_pd(_mm256_cmp_pd(high, threshold, _CMP_LT_OQ)) << 4);
    return ~failed & 0xff;
}

// The spread of four windows' pixels into their feature scale, and which of
// them are uneven enough to look at.
VANTREL_WIDE inline __m128 normOfFour(__m128i total, __m128i squares, double area, int& even) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d t = _mm256_cvtepi32_pd(total);
    __m256d s = _mm256_cvtepi32_pd(squares);
    // The sum of squares is unsigned.
    s = _mm256_add_pd(s, _mm256_and_pd(_mm256_cmp_pd(s, zero, _CMP_LT_OQ), _mm256_set1_pd(4294967296.0)));
    const __m256d a = _mm256_set1_pd(area);
    const __m256d spread = _mm256_sub_pd(_mm256_mul_pd(a, s), _mm256_mul_pd(t, t));
    const __m256d positive = _mm256_cmp_pd(spread, zero, _CMP_GT_OQ);
    const __m128 norm = _mm256_cvtpd_ps(_mm256_div_pd(_mm256_set1_pd(1.0), _mm256_sqrt_pd(spread)));
    const __m256d small = _mm256_cmp_pd(_mm256_mul_pd(a, _mm256_cvtps_pd(norm)), _mm256_set1_pd(1e-1), _CMP_LT_OQ);
    even = _mm256_movemask_pd(_mm256_and_pd(positive, small));
    return norm;
}

template <int Stride>
VANTREL_WIDE void scanRows(const HaarPlan& plan, const HaarScale& scale, std::vector<cv::Point>& hits) {
    thread_local std::vector<float> rowNorms;
    thread_local std::vector<std::uint8_t> looked, passed;
    const int positions = (scale.working.width + Stride - 1) / Stride;
    const int groups = (positions + 7) / 8;
    rowNorms.resize(static_cast<std::size_t>(groups) * 8);
    looked.resize(static_cast<std::size_t>(groups));
    passed.resize(static_cast<std::size_t>(groups));

    for (int y = 0; y < scale.working.height; y += Stride) {
        const int row = y * plan.step;
        for (int g = 0; g < groups; ++g) {
            const int at = row + g * 8 * Stride;
            const Neighbours<Stride> sums{scale.sum + at};
            const Neighbours<Stride> squares{scale.squares + at};
            const __m256i total = sums(plan.normCorners);
            const __m256i totalSquares = squares(plan.normCorners);
            int evenLow = 0, evenHigh = 0;
            const __m128 low =
                normOfFour(_mm256_castsi256_si128(total), _mm256_castsi256_si128(totalSquares), plan.normArea, evenLow);
            const __m128 high = normOfFour(_mm256_extracti128_si256(total, 1),
                                           _mm256_extracti128_si256(totalSquares, 1), plan.normArea, evenHigh);
            const __m256 norm = _mm256_set_m128(high, low);
            _mm256_storeu_ps(rowNorms.data() + g * 8, norm);
            const int even = evenLow | (evenHigh << 4);
            looked[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(even);
            passed[static_cast<std::size_t>(g)] =
                even ? static_cast<std::uint8_t>(stagePasses(plan, plan.stages[0], sums, norm)) : 0;
        }
        // Past a window the first stage turned down, the next one is stepped
        // over, as one at a time does; what is left goes on, eight at a time.
        bool stepOver = false;
        for (int g = 0; g < groups; ++g) {
            int alive = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int k = g * 8 + bit;
                if (k >= positions)
                    break;
                if (stepOver) {
                    stepOver = false;
                    continue;
                }
                if (!((looked[static_cast<std::size_t>(g)] >> bit) & 1))
                    continue;
                if (!((passed[static_cast<std::size_t>(g)] >> bit) & 1)) {
                    stepOver = true;
                    continue;
                }
                alive |= 1 << bit;
            }
            if (!alive)
                continue;
            const Neighbours<Stride> sums{scale.sum + row + g * 8 * Stride};
            const __m256 norm = _mm256_loadu_ps(rowNorms.data() + g * 8);
            for (std::size_t s = 1; s < plan.stages.size() && alive; ++s)
                alive &= stagePasses(plan, plan.stages[s], sums, norm);
            while (alive) {
                const int bit = __builtin_ctz(static_cast<unsigned>(alive));
                alive &= alive - 1;
                hits.emplace_back((g * 8 + bit) * Stride, y);
            }
        }
    }
}

#undef VANTREL_WIDE

} // namespace

bool scanHaarWide(const HaarPlan& plan, const HaarScale& scale, std::vector<cv::Point>& hits) {
    static const bool available = __builtin_cpu_supports("avx2");
    if (!available || (scale.stride != 1 && scale.stride != 2))
        return false;
    if (scale.stride == 1)
        scanRows<1>(plan, scale, hits);
    else
        scanRows<2>(plan, scale, hits);
    return true;
}

} // namespace vantrel
