#include "laddersim/figures/figures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "laddersim/figures/measure.h"

namespace laddersim {

namespace {

// A ladder's response with the searches every figure shares done once: its pass band and,
// for an elliptic design, its stop band.
struct View {
    const Response& response;
    PassBand pass;
    std::optional<StopBand> stop;
    std::vector<long double> zeros_hz;  // the loss poles' zeros, by section (a full view only)
    bool near = false;  // measured near the exact ladder: every search starts from its result
};

}  // namespace

// The programs compute the attenuation and the 3 dB point from the approximating function,
// whose 0 dB is the pass-band peak. Between resistors that peak is the maximum power
// transfer, the reference of the loss itself. An open load has no available power, and its
// loss is referred to the output at DC, where an even-order equal-ripple ladder sits at a
// ripple maximum: the figures are then referred to the peak, as the programs compute them.
long double peak_reference(const View& v) { return v.response.open_load() ? v.pass.min_db : 0.0L; }

// A figure's measurement on a view; `exact` is the exact ladder's value, where a search near
// it starts.
using Measure = std::function<long double(const View&, long double exact)>;

struct Pending {
    Figure figure;
    Measure measure;
    bool estimate = false;
};

Bands bands_of(const Design& d) { return {d.pass_edge_hz, d.stop_edge_hz, d.high_pass}; }

long double peak_reference(const Response& r, const Bands& bands) {
    return r.open_load() ? pass_band(r, bands).min_db : 0.0L;
}

std::vector<Figure> measure_figures(const Design& d, const Ladder* rounded) {
    const Bands bands = bands_of(d);
    const FrequencyUnit fu = frequency_unit(d);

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
    auto full_view = [&](const Response& r) {
        View v{r, pass_band(r, bands), std::nullopt, {}};
        for (const Printed& p : d.poles_hz) {
            const auto [lo, hi] = bracket(p.value.v);
            v.zeros_hz.push_back(transmission_zero(r, lo, hi, p.value.v));
        }
        if (d.stop_band_equiripple) v.stop = stop_band_minimum(r, bands, v.zeros_hz);
        return v;
    };
    const Response exact_response(d.ladder);
    const View exact = full_view(exact_response);

    std::vector<Pending> pending;
    auto add = [&](std::string name, std::string unit, long double shown, std::optional<Printed> claim,
                   Measure m, bool estimate = false) {
        Figure f;
        f.name = std::move(name);
        f.unit = std::move(unit);
        f.shown = shown;
        f.claim = std::move(claim);
        pending.push_back({std::move(f), std::move(m), estimate});
    };

    add("ripple", "dB", 1, d.ripple_db, [](const View& v, long double) { return v.pass.max_db - v.pass.min_db; });
    add("3 dB frequency", fu.name, fu.per_hz, d.f3_hz,
        [&](const View& v, long double near) {
            return v.near ? half_power_near(v.response, bands, peak_reference(v), near)
                          : half_power_frequency(v.response, bands, peak_reference(v));
        },
        d.f3_is_estimate);
    add("loss at FS", "dB", 1, d.stop_edge_loss_db,
        [&](const View& v, long double) { return v.response.loss_db(d.stop_edge_hz) - peak_reference(v); });
    if (d.stop_band_equiripple)
        add("stop-band min", "dB", 1, d.stop_edge_loss_db, [](const View& v, long double) { return v.stop->min_db; });
    for (std::size_t k = 0; k < d.poles_hz.size(); ++k) {
        const auto [lo, hi] = bracket(d.poles_hz[k].value.v);
        add("loss pole " + std::to_string(k + 1), fu.name, fu.per_hz, d.poles_hz[k],
            [lo = lo, hi = hi, k](const View& v, long double near) {
                return v.near ? transmission_zero_near(v.response, lo, hi, near) : v.zeros_hz[k];
            });
    }
    if (!d.high_pass)
        add("delay at DC", "s", 1, d.delay_s, [](const View& v, long double) { return v.response.group_delay_s(0); });
    if (!exact_response.open_load())
        add("load", "ohm", 1, d.load_r,
            [&](const View& v, long double) { return matched_load(v.response, bands, v.pass); });

    for (Pending& p : pending) p.figure.measured = p.measure(exact, 0);
    if (rounded) {
        const Response r(*rounded);
        const View v = full_view(r);
        for (Pending& p : pending) p.figure.rounded = p.measure(v, 0);
    }

    // A figure may lie from its claim by what the printed digits leave open: each printed
    // value moved by half a step of its last digit, the moves added without regard to sign.
    // One moved ladder serves every figure.
    std::vector<long double> spread(pending.size(), 0);
    Ladder moved = d.ladder;
    auto nudge = [&](Value& value) {
        if (value.step <= 0) return;
        const long double keep = value.v;
        value.v += value.step / 2;
        const Response r(moved);
        View v{r, pass_band_near(r, bands, exact.pass), std::nullopt, {}, true};
        if (exact.stop) v.stop = stop_band_near(r, bands, *exact.stop);
        for (std::size_t k = 0; k < pending.size(); ++k) {
            if (!pending[k].figure.claim) continue;
            const long double m = pending[k].measure(v, pending[k].figure.measured);
            if (std::isfinite(m)) spread[k] += std::fabs(m - pending[k].figure.measured);
        }
        value.v = keep;
    };
    nudge(moved.source_r);
    if (moved.load_r) nudge(*moved.load_r);
    for_each_part(moved, [&](Part& p) { nudge(p.value); });

    std::vector<Figure> out;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        Figure& f = pending[k].figure;
        if (f.claim) {
            f.tolerance = spread[k] + f.claim->value.step / 2 +
                          // what the measurement itself resolves
                          std::fabs(f.measured) * 1e-12L;
            const long double diff = std::fabs(f.measured - f.claim->value.v);
            f.verdict = pending[k].estimate ? Verdict::estimate
                        : diff <= f.tolerance ? Verdict::agrees
                                              : Verdict::differs;
        }
        out.push_back(std::move(f));
    }
    if (exact_response.open_load()) {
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
