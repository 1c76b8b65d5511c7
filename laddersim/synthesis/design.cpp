#include "laddersim/synthesis/design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "laddersim/ladder/units.h"

namespace laddersim::synthesis {

namespace {

// The frequency, normalised, at which the response is 3.01 dB down: 1 but for the
// delay-normalised Bessel, found from its defining function.
long double half_power_w(const AllPole& a) {
    if (!(a.response == Response::bessel && a.delay_normalised)) return 1;
    long double lo = 0.1L, hi = 4.0L * a.order + 4;
    const long double target = 10 * std::log10(2.0L);
    for (int i = 0; i < 200 && hi - lo > hi * 1e-18L; ++i) {
        const long double mid = (lo + hi) / 2;
        (loss_db(a, mid) < target ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

Ladder scaled(const Prototype& p, long double fc_hz, long double rs) {
    const long double w = 2 * pi * fc_hz;
    Ladder l;
    l.source_r = {rs, 0};
    if (p.load) l.load_r = Value{*p.load * rs, 0};
    bool series = p.form == Form::series_first;
    for (std::size_t k = 0; k < p.g.size(); ++k, series = !series) {
        Branch b;
        b.placement = series ? Placement::series : Placement::shunt;
        b.network = series ? inductor({p.g[k] * rs / w, 0}) : capacitor({p.g[k] / (rs * w), 0});
        b.position = static_cast<int>(k) + 1;
        l.branches.push_back(b);
    }
    return l;
}

}  // namespace

long double edge_loss_db(const AllPole& a) {
    if (a.response == Response::chebyshev) return a.ripple_db;
    return loss_db(a, 1);
}

Designed design(const Requirements& r) {
    using W = RequirementError::Which;
    Designed d;
    d.response = r.response;
    d.band = r.band;
    // The low-pass edge: a band form's map takes any; the band's width keeps its parts of the
    // size a designer expects.
    long double fc = r.cutoff_hz;
    if (d.band) {
        d.band->fc_hz = fc = d.band->kind == TransformKind::high_pass ? d.band->f1_hz : d.band->f2_hz - d.band->f1_hz;
    }
    d.lowpass_cutoff_hz = fc;

    // The stop edge on the low-pass: the nearer of a band form's two sides.
    if (!r.stop_edges_hz.empty()) {
        long double u = std::numeric_limits<long double>::infinity();
        for (long double f : r.stop_edges_hz) u = std::min(u, d.band ? lowpass_frequency(*d.band, f) : f);
        if (!(u > fc))
            throw RequirementError(W::stop_edge, "lies inside the pass band");
        d.lowpass_stop_edge_hz = u;
    }

    if (r.order) {
        d.response.order = *r.order;
    } else {
        if (!d.lowpass_stop_edge_hz || !r.stop_min_db)
            throw RequirementError(W::order, "give the order, or --stop-edge and --stop-min to find it");
        const long double w = *d.lowpass_stop_edge_hz / fc;
        int n = 1;
        for (; n <= max_order; ++n) {
            AllPole a = d.response;
            a.order = n;
            if (loss_db(a, w) >= *r.stop_min_db) break;
        }
        if (n > max_order) {
            AllPole a = d.response;
            a.order = max_order;
            throw RequirementError(W::stop_min, "no order up to " + std::to_string(max_order) + " gives " +
                                                    format_number(*r.stop_min_db, 6) + " dB at the stop edge (order " +
                                                    std::to_string(max_order) + " gives " +
                                                    format_number(loss_db(a, w), 6) + " dB)");
        }
        d.response.order = n;
        d.order_found = true;
    }
    if (d.lowpass_stop_edge_hz) d.stop_loss_db = loss_db(d.response, *d.lowpass_stop_edge_hz / fc);
    d.half_power_hz = fc * half_power_w(d.response);

    const Approximation a = approximate(d.response);
    Real tau = 0;
    for (const Complex& p : a.poles) tau += -p.real() / norm(p);
    d.dc_delay_s = static_cast<long double>(tau) / (2 * pi * fc);

    std::optional<long double> ratio;
    if (r.load_ohms) ratio = *r.load_ohms / r.source_ohms;
    try {
        d.prototype = synthesize(a, ratio, r.first);
    } catch (const SynthesisError& e) {
        throw RequirementError(e.cause == SynthesisError::Cause::ratio ? W::load : W::form, e.what());
    }
    d.lowpass = scaled(d.prototype, fc, r.source_ohms);
    return d;
}

}  // namespace laddersim::synthesis
