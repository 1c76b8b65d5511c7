#pragma once
// A report's design carried through a frequency transform: the ladder made from its low-pass,
// held to the low-pass's claims at their images.

#include <optional>

#include "laddersim/analysis/requirement.h"
#include "laddersim/model/transform.h"
#include "laddersim/reading/session.h"

namespace laddersim {

// The design with its ladder replaced by the image of its low-pass: high-pass from f1_hz,
// band-pass or band-stop between f1_hz and f2_hz; with resonator_l_h, the coupled-resonator
// band-pass of that resonator inductance. The report's claims and edges stay as printed; the
// figures take their images. Throws TransformError for a high-pass report (the transforms start
// from a low-pass) and for what the coupled form cannot build. The band's edges are the images of
// the low-pass frequency `edge_hz`, by default the report's pass edge; a ladder designed from
// requirements whose map is anchored elsewhere (an inverse Chebyshev, scaled by its stop edge,
// its 3.01 dB point wherever the order puts it) gives its own.
Design transformed_design(const Design& report, TransformKind kind, long double f1_hz,
                          long double f2_hz, std::optional<long double> resonator_l_h = std::nullopt,
                          std::optional<long double> edge_hz = std::nullopt);

// The same limits over the images of the bands: a low-pass band [a, b] becomes one band for a
// high-pass and one on either side of the centre for a band form; the two halves of a band that
// reaches the centre (the pass band of a band-pass, the stop band of a band-stop) are one band.
// Bands come out in rising order of frequency.
Requirement transformed(const Requirement& lowpass, const FrequencyMap& map);

}  // namespace laddersim
