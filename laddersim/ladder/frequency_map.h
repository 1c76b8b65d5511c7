#pragma once
// How a design's frequencies are seen by its figures: the low-pass view u, in which its pass
// band is [0, the pass edge's u]. A low-pass report is its own view (u = f); a high-pass
// report is seen through u = 1/f; a ladder transformed from a low-pass through the
// transform's low-pass frequency, one side of a band form's centre at a time (side 0 below,
// 1 above).

#include <cstddef>
#include <optional>
#include <vector>

#include "laddersim/ladder/transform.h"

namespace laddersim {

// A frequency that stands for a limit at infinity, as a multiple of a band's edge: this far
// above every resonance of a ladder its response differs from the limit by parts in 1e24,
// the second power of the ratio, below what long double resolves.
inline constexpr long double far_beyond_band = 1e12L;

class FrequencyMap {
public:
    static FrequencyMap low_pass() { return FrequencyMap(false, std::nullopt); }
    static FrequencyMap reciprocal() { return FrequencyMap(true, std::nullopt); }
    static FrequencyMap of(const Transform& t) { return FrequencyMap(false, t); }

    // One side for a low-pass or high-pass, one below and one above the centre for a band form.
    std::size_t sides() const {
        return transform_ && transform_->kind != TransformKind::high_pass ? 2 : 1;
    }
    // u of a frequency.
    long double to_lowpass(long double f_hz) const {
        if (transform_) return lowpass_frequency(*transform_, f_hz);
        return reciprocal_ ? 1.0L / f_hz : f_hz;
    }
    // The frequency on a side at which the view is u: infinite where u stands for the limit at
    // infinity.
    long double image(long double u, std::size_t side) const {
        if (transform_) return transformed_frequencies(*transform_, u)[side];
        return reciprocal_ ? 1.0L / u : u;
    }
    const std::optional<Transform>& transform() const { return transform_; }

private:
    FrequencyMap(bool reciprocal, std::optional<Transform> t) : reciprocal_(reciprocal), transform_(t) {}
    bool reciprocal_ = false;
    std::optional<Transform> transform_;
};

}  // namespace laddersim
