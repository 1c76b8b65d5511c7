#include "laddersim/figures/figures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "laddersim/figures/measure.h"

namespace laddersim {

namespace {

using Measure = std::function<long double(const Response&)>;

// First-order bound of what the printed digits leave open: each printed value moved by half
// a step of its last digit, the moves added without regard to sign.
long double printed_spread(const Ladder& ladder, const Measure& measure, long double base) {
    long double spread = 0;
    Ladder moved = ladder;
    auto nudge = [&](Value& v) {
        if (v.step <= 0) return;
        const long double keep = v.v;
        v.v += v.step / 2;
        const long double m = measure(Response(moved));
        if (std::isfinite(m)) spread += std::fabs(m - base);
        v.v = keep;
    };
    nudge(moved.source_r);
    if (moved.load_r) nudge(*moved.load_r);
    for_each_part(moved, [&](Part& p) { nudge(p.value); });
    return spread;
}

}  // namespace

// The programs compute the attenuation and the 3 dB point from the approximating function,
// whose 0 dB is the pass-band peak. Between resistors that peak is the maximum power
// transfer, the reference of the loss itself. An open load has no available power, and its
// loss is referred to the output at DC, where an even-order equal-ripple ladder sits at a
// ripple maximum: the figures are then referred to the peak, as the programs compute them.
long double peak_reference(const Response& r, const Bands& bands) {
    return r.open_load() ? pass_band(r, bands).min_db : 0.0L;
}

Bands bands_of(const Design& d) { return {d.pass_edge_hz, d.stop_edge_hz, d.high_pass}; }

std::vector<Figure> measure_figures(const Design& d, const Ladder* rounded) {
    const Bands bands = bands_of(d);
    const FrequencyUnit fu = frequency_unit(d);
    const char* f_unit = fu.name;
    const long double f_shown = fu.per_hz;
    std::vector<Figure> out;
    const Response exact(d.ladder);

    auto add = [&](std::string name, std::string unit, long double shown,
                   std::optional<Printed> claim, const Measure& m, bool estimate = false) {
        Figure f;
        f.name = std::move(name);
        f.unit = std::move(unit);
        f.shown = shown;
        f.claim = std::move(claim);
        f.measured = m(exact);
        if (rounded) f.rounded = m(Response(*rounded));
        if (f.claim) {
            f.tolerance = printed_spread(d.ladder, m, f.measured) + f.claim->value.step / 2 +
                          // what the measurement itself resolves
                          std::fabs(f.measured) * 1e-12L;
            const long double diff = std::fabs(f.measured - f.claim->value.v);
            f.verdict = estimate ? Verdict::estimate : diff <= f.tolerance ? Verdict::agrees
                                                                          : Verdict::differs;
        }
        out.push_back(std::move(f));
    };

    add("ripple", "dB", 1, d.ripple_db, [&](const Response& l) {
        const PassBand p = pass_band(l, bands);
        return p.max_db - p.min_db;
    });
    add("3 dB frequency", f_unit, f_shown, d.f3_hz,
        [&](const Response& l) { return half_power_frequency(l, bands, peak_reference(l, bands)); },
        d.f3_is_estimate);
    add("loss at FS", "dB", 1, d.stop_edge_loss_db, [&](const Response& l) {
        return l.loss_db(d.stop_edge_hz) - peak_reference(l, bands);
    });

    // Each claimed loss pole brackets its search: from halfway (on a log scale) to the poles
    // on either side of it, so that every zero is sought once.
    std::vector<long double> sorted;
    for (const Printed& p : d.poles_hz) sorted.push_back(p.value.v);
    std::sort(sorted.begin(), sorted.end());
    auto bracket = [&](long double p) {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), p);
        const long double lo = it == sorted.begin() ? p / 1.5L : std::sqrt(p * *(it - 1));
        const long double hi = it + 1 == sorted.end() ? p * 1.5L : std::sqrt(p * *(it + 1));
        return std::pair{lo, hi};
    };
    if (d.stop_band_equiripple) {
        add("stop-band min", "dB", 1, d.stop_edge_loss_db, [&](const Response& l) {
            std::vector<long double> zeros;
            for (long double p : sorted) {
                const auto [lo, hi] = bracket(p);
                zeros.push_back(transmission_zero(l, lo, hi));
            }
            return stop_band_minimum(l, bands, zeros);
        });
    }
    for (std::size_t k = 0; k < d.poles_hz.size(); ++k) {
        const auto [lo, hi] = bracket(d.poles_hz[k].value.v);
        add("loss pole " + std::to_string(k + 1), f_unit, f_shown, d.poles_hz[k],
            [lo = lo, hi = hi](const Response& l) { return transmission_zero(l, lo, hi); });
    }
    if (!d.high_pass)
        add("delay at DC", "s", 1, d.delay_s,
            [](const Response& l) { return l.group_delay_s(0); });
    if (!exact.open_load()) {
        add("load", "ohm", 1, d.load_r,
            [&](const Response& l) { return matched_load(l, bands); });
    } else {
        Figure f;
        f.name = "load";
        f.unit = "ohm";
        f.open = true;
        out.push_back(f);
    }
    return out;
}

bool all_agree(const std::vector<Figure>& figures) {
    return std::none_of(figures.begin(), figures.end(),
                        [](const Figure& f) { return f.verdict == Verdict::differs; });
}

}  // namespace laddersim
