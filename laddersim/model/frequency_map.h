#pragma once
// How a design's frequencies are seen by its figures: the low-pass view u, in which its pass
// band is [0, the pass edge's u]. A low-pass report is its own view (u = f); a high-pass
// report is seen through u = 1/f; a ladder transformed from a low-pass through the
// transform's low-pass frequency, one side of a band form's centre at a time (side 0 below,
// 1 above). The map is the one answer to what form a design has and where its bands lie.

#include <cstddef>
#include <optional>
#include <vector>

#include "laddersim/model/transform.h"

namespace laddersim {

// A frequency that stands for a limit at infinity, as a multiple of a band's edge: this far
// above every resonance of a ladder its response differs from the limit by parts in 1e24,
// the second power of the ratio, below what long double resolves.
inline constexpr long double far_beyond_band = 1e12L;

// The form a design's ladder has.
enum class FilterForm { low_pass, high_pass, band_pass, band_stop };

class FrequencyMap {
public:
    static FrequencyMap low_pass() { return FrequencyMap(false, std::nullopt, false); }
    static FrequencyMap reciprocal() { return FrequencyMap(true, std::nullopt, false); }
    // A ladder made from a low-pass by the transform; `coupled` for the narrow-band
    // coupled-resonator form of a band-pass rather than its exact image.
    static FrequencyMap of(const Transform& t, bool coupled = false) { return FrequencyMap(false, t, coupled); }

    FilterForm form() const {
        if (!transform_) return reciprocal_ ? FilterForm::high_pass : FilterForm::low_pass;
        switch (transform_->kind) {
        case TransformKind::high_pass: return FilterForm::high_pass;
        case TransformKind::band_pass: return FilterForm::band_pass;
        case TransformKind::band_stop: return FilterForm::band_stop;
        }
        return FilterForm::low_pass;
    }
    // Made from a low-pass by a transform: the design's claims are its low-pass's, carried
    // through the map to its bands.
    bool transformed() const { return transform_.has_value(); }
    bool is_coupled() const { return coupled_; }
    // The transform's edges (fc, f1, f2); only for a transformed map.
    const Transform& edges() const { return *transform_; }

    // One side for a low-pass or high-pass, one below and one above the centre for a band form.
    std::size_t sides() const {
        return transform_ && transform_->kind != TransformKind::high_pass ? 2 : 1;
    }
    // u of a frequency.
    long double to_lowpass(long double f_hz) const {
        if (transform_) return lowpass_frequency(*transform_, f_hz);
        return reciprocal_ ? 1.0L / f_hz : f_hz;
    }
    // The frequencies at which the view is u, one a side, in rising order: infinite where u
    // stands for the limit at infinity.
    std::vector<long double> images(long double u) const {
        if (transform_) return transformed_frequencies(*transform_, u);
        return {reciprocal_ ? 1.0L / u : u};
    }
    long double image(long double u, std::size_t side) const {
        if (transform_) return transformed_frequencies(*transform_, u)[side];
        return reciprocal_ ? 1.0L / u : u;
    }
    // The centre of a transformed design's bands (f1 for a high-pass); empty for a report's
    // own view, whose bands are placed by its edges.
    std::optional<long double> centre_hz() const {
        if (!transform_) return std::nullopt;
        return laddersim::centre_hz(*transform_);
    }

private:
    FrequencyMap(bool reciprocal, std::optional<Transform> t, bool coupled)
        : reciprocal_(reciprocal), transform_(t), coupled_(coupled) {}
    bool reciprocal_ = false;
    std::optional<Transform> transform_;
    bool coupled_ = false;
};

}  // namespace laddersim
