#include "laddersim/synthesis/design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "laddersim/model/units.h"

namespace laddersim::synthesis {

namespace {

// The frequency, normalised, at which the response is 3.01 dB down: 1 but for the
// delay-normalised Bessel and the responses with finite zeros, found from the defining function
// where its loss rises through 3.01 dB: above the elliptic's ripple edge, below the inverse
// Chebyshev's stop edge.
long double half_power_w(const AllPole& a) {
    const long double target = 10 * std::log10(2.0L);
    long double lo, hi;
    if (a.response == Response::bessel && a.delay_normalised) lo = 0.1L, hi = 4.0L * a.order + 4;
    else if (a.response == Response::elliptic && a.ripple_db < target) lo = 1, hi = 1 / a.selectivity;
    else if (a.response == Response::inverse_chebyshev && a.stop_min_db > target) lo = 0, hi = 1;
    else return 1;
    for (int i = 0; i < 200 && hi - lo > hi * 1e-18L; ++i) {
        const long double mid = (lo + hi) / 2;
        (loss_db(a, mid) < target ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The form an even-order elliptic takes between these ends: type b where the ends pass no more
// at DC than the ripple's trough there (RL/RS beyond the limit the ripple sets, as for an
// even-order Chebyshev) or into an open end, type c otherwise, equal ends among them.
EvenType even_type_between(const Requirements& r, long double ripple_db) {
    // Into an open end the voltage transfer is the response itself, its DC trough too.
    if (!r.load_ohms) return EvenType::b;
    const long double q = *r.load_ohms / r.source_ohms;
    const long double t = 4 * q / ((1 + q) * (1 + q)), trough = std::pow(10.0L, -ripple_db / 10);
    // The synthesis takes a ratio within 1e-5 of the limit as the limit.
    return t <= trough * (1 + 1e-5L) ? EvenType::b : EvenType::c;
}

// The order, ripple, stop edge or stop-band loss an elliptic or inverse Chebyshev response
// takes from the requirements, the rest following: `fc` the ripple edge (elliptic) or the
// edge given with --cutoff (inverse Chebyshev, to find its order), `u` the stop edge on the
// low-pass. Sets the normalising frequency: the ripple edge, or the inverse Chebyshev's stop edge.
void resolve_finite_zeros(const Requirements& r, Designed& d, long double fc) {
    using W = RequirementError::Which;
    AllPole& a = d.response;
    const bool elliptic = a.response == Response::elliptic;
    if (!d.lowpass_stop_edge_hz && !(elliptic && r.order && r.stop_min_db && a.ripple_db > 0))
        throw RequirementError(W::stop_edge, "is needed for this response");
    // An even-order inverse Chebyshev has no reflection at DC: type b between any ends.
    a.even_type = EvenType::b;
    if (!elliptic) {
        if (!r.stop_min_db) throw RequirementError(W::stop_min, "is needed: the stop band's least loss");
        a.stop_min_db = *r.stop_min_db;
        const long double u = *d.lowpass_stop_edge_hz;
        if (r.order) {
            a.order = *r.order;
        } else {
            // The least order whose loss at the cutoff stays within the ripple allowed.
            if (!(fc > 0) || !(a.ripple_db > 0))
                throw RequirementError(W::order, "give the order, or --cutoff and --ripple (the loss allowed there) to find it");
            int n = 1;
            for (a.order = n; n <= max_order; ++n, a.order = n)
                if (loss_db(a, fc / u) <= a.ripple_db) break;
            if (n > max_order)
                throw RequirementError(W::order, "no order up to " + std::to_string(max_order) + " keeps the loss at the cutoff within " + format_number(a.ripple_db, 6) + " dB");
            d.order_found = true;
        }
        a.ripple_db = 0;
        d.lowpass_cutoff_hz = u;
        d.stop_loss_db = a.stop_min_db;
        return;
    }
    if (!(a.ripple_db > 0) && !(r.order && r.stop_min_db))
        throw RequirementError(W::order, "an elliptic response needs three of the order, --ripple, --stop-edge and --stop-min");
    const bool ripple_given = a.ripple_db > 0;
    if (ripple_given) a.even_type = even_type_between(r, a.ripple_db);
    if (!d.lowpass_stop_edge_hz) {
        a.order = *r.order;
        a.selectivity = elliptic_selectivity(a, *r.stop_min_db);
        d.lowpass_stop_edge_hz = fc / a.selectivity;
    }
    a.selectivity = fc / *d.lowpass_stop_edge_hz;
    if (r.order) {
        a.order = *r.order;
    } else {
        if (!r.stop_min_db) throw RequirementError(W::order, "give the order, or --stop-min to find it");
        const long double degree = elliptic_degree(a.selectivity, a.ripple_db, *r.stop_min_db);
        a.order = static_cast<int>(std::ceil(degree * (1 - 1e-12L)));
        // The degree is the type-a function's; an even order's form, its stop edge moved out,
        // may fall short of it, and the odd order above then meets it.
        if (a.order % 2 == 0 && elliptic_stop_min_db(a) < *r.stop_min_db * (1 - 1e-9L)) ++a.order;
        if (a.order > max_order)
            throw RequirementError(W::stop_min, "the degree equation asks for order " + format_number(degree, 6) + ", more than " + std::to_string(max_order));
        d.order_found = true;
    }
    if (!ripple_given) {
        a.ripple_db = elliptic_ripple_db(a, *r.stop_min_db);
        // Type b's ripple follows from its own map: where the ends cannot have it, type c.
        if (even_type_between(r, a.ripple_db) == EvenType::c) {
            a.even_type = EvenType::c;
            a.ripple_db = elliptic_ripple_db(a, *r.stop_min_db);
        }
    }
    d.stop_loss_db = elliptic_stop_min_db(a);
    if (r.stop_min_db && *d.stop_loss_db < *r.stop_min_db * (1 - 1e-9L))
        throw RequirementError(W::stop_min, "order " + std::to_string(a.order) + " with this ripple and stop edge gives " +
                                                format_number(*d.stop_loss_db, 6) + " dB, not " + format_number(*r.stop_min_db, 6));
}

// The prototype at fc_hz, its values scaled by rs: the source resistance, or the load's for a
// ladder driven from an ideal source.
Ladder scaled(const Prototype& p, long double fc_hz, long double rs) {
    const long double w = 2 * pi * fc_hz;
    Ladder l;
    l.source_r = {p.ideal_source ? 0 : rs, 0};
    if (p.load) l.load_r = Value{*p.load * rs, 0};
    bool series = p.form == Form::series_first;
    for (std::size_t k = 0; k < p.g.size(); ++k, series = !series) {
        Branch b;
        b.placement = series ? Placement::series : Placement::shunt;
        const long double henrys = p.g[k] * rs / w, farads = p.g[k] / (rs * w);
        const long double other = k < p.resonating.size() ? p.resonating[k] : 0;
        if (other == 0) b.network = series ? inductor({henrys, 0}) : capacitor({farads, 0});
        else if (series) b.network = parallel_of({inductor({henrys, 0}), capacitor({other / (rs * w), 0})});
        else b.network = series_of({inductor({other * rs / w, 0}), capacitor({farads, 0})});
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

    if (has_finite_zeros(d.response.response)) {
        resolve_finite_zeros(r, d, fc);
    } else if (r.order) {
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
    if (has_finite_zeros(d.response.response)) fc = d.lowpass_cutoff_hz;
    else if (d.lowpass_stop_edge_hz) d.stop_loss_db = loss_db(d.response, *d.lowpass_stop_edge_hz / fc);
    d.half_power_hz = fc * half_power_w(d.response);

    const Approximation a = approximate(d.response, Poles::left_out);
    // The delay at DC, sum -Re(1/p) over the poles: E'(0) / E(0) where they are left out.
    Real tau = 0;
    for (const Complex& p : a.poles) tau += -p.real() / norm(p);
    if (a.poles.empty()) tau = a.denominator[1] / a.denominator[0];
    d.dc_delay_s = static_cast<long double>(tau) / (2 * pi * fc);

    const bool ideal_source = r.source_ohms == 0;
    if (ideal_source && !r.load_ohms)
        throw RequirementError(W::load, "open, with a zero-ohm source: an ideal source into an open ladder has no "
                                        "resistor to shape its response; give the load's resistance");
    std::optional<long double> ratio;
    if (r.load_ohms && !ideal_source) ratio = *r.load_ohms / r.source_ohms;
    try {
        d.prototype = ideal_source ? synthesize_from_ideal_source(a, r.first) : synthesize(a, ratio, r.first);
    } catch (const SynthesisError& e) {
        const W which = e.cause == SynthesisError::Cause::ratio  ? W::load
                        : e.cause == SynthesisError::Cause::parts ? W::stop_min
                                                                  : W::form;
        throw RequirementError(which, e.what());
    }
    d.lowpass = scaled(d.prototype, fc, ideal_source ? *r.load_ohms : r.source_ohms);
    return d;
}

}  // namespace laddersim::synthesis
