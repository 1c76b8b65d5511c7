#include "laddersim/model/transform.h"

#include "laddersim/model/frequency_map.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "laddersim/model/units.h"
#include "laddersim/numerics/bracket.h"

namespace laddersim {

namespace {

constexpr long double two_pi = 6.283185307179586476925286766559005768L;
constexpr long double infinity = std::numeric_limits<long double>::infinity();

// A new part of value v made from a printed value p: v is a fixed multiple or reciprocal
// multiple of p, so half a step of p's last digit moves v by the same fraction. It keeps p's
// line, so that a fault in it can be traced to the printed value.
Network made_from(PartKind kind, long double v, const Part& p) {
    const long double step = p.value.v != 0 ? std::fabs(v * p.value.step / p.value.v) : 0;
    return one_part(kind, {v, step}, p.line);
}

Network joined(Network::Join join, Network a, Network b) {
    return join == Network::Join::series ? series_of({std::move(a), std::move(b)})
                                         : parallel_of({std::move(a), std::move(b)});
}

// With s the complex frequency of the transformed ladder and p that of the low-pass (both in
// rad/s), the transforms are p = wc wh / s (high-pass), p = (wc / B)(s + w0^2 / s) (band-pass)
// and p = wc B s / (s^2 + w0^2) (band-stop), with B = 2 pi (f2 - f1) and w0^2 = 4 pi^2 f1 f2.
// An inductor's impedance pL and a capacitor's admittance pC then become those of one part,
// or of an L and a C in series or in parallel.
Network image(const Part& p, const Transform& t) {
    if (p.kind == PartKind::resistor) return resistor(p.value, p.line);
    const bool inductor = p.kind == PartKind::inductor;
    const long double x = p.value.v;  // henrys or farads
    const long double wc = two_pi * t.fc_hz;
    const PartKind same = p.kind;
    const PartKind dual = inductor ? PartKind::capacitor : PartKind::inductor;
    // The part of the image that is the same kind as the original (an L from an L) lies in
    // series with its partner for an inductor's band-pass image, in parallel for a capacitor's.
    const Network::Join in_line = inductor ? Network::Join::series : Network::Join::parallel;
    const Network::Join across = inductor ? Network::Join::parallel : Network::Join::series;
    switch (t.kind) {
    case TransformKind::high_pass:
        return made_from(dual, 1.0L / (wc * two_pi * t.f1_hz * x), p);
    case TransformKind::band_pass: {
        const long double b = two_pi * (t.f2_hz - t.f1_hz);
        const long double w0_2 = two_pi * two_pi * t.f1_hz * t.f2_hz;
        return joined(in_line, made_from(same, x * wc / b, p),
                      made_from(dual, b / (wc * x * w0_2), p));
    }
    case TransformKind::band_stop: {
        const long double b = two_pi * (t.f2_hz - t.f1_hz);
        const long double w0_2 = two_pi * two_pi * t.f1_hz * t.f2_hz;
        return joined(across, made_from(same, wc * x * b / w0_2, p),
                      made_from(dual, 1.0L / (wc * x * b), p));
    }
    }
    return {};
}

Network image(const Network& n, const Transform& t) {
    if (n.join == Network::Join::part) return image(n.part, t);
    Network out;
    out.join = n.join;
    for (const Network& m : n.members) out.members.push_back(image(m, t));
    return out;
}

}  // namespace

long double centre_hz(const Transform& t) {
    return t.kind == TransformKind::high_pass ? t.f1_hz : std::sqrt(t.f1_hz * t.f2_hz);
}

long double lowpass_frequency(const Transform& t, long double f) {
    const long double bw = t.f2_hz - t.f1_hz;
    const long double f0_2 = t.f1_hz * t.f2_hz;
    long double num = 0, den = 0;
    switch (t.kind) {
    case TransformKind::high_pass: num = t.fc_hz * t.f1_hz; den = f; break;
    case TransformKind::band_pass: num = t.fc_hz * std::fabs(f * f - f0_2); den = f * bw; break;
    case TransformKind::band_stop: num = t.fc_hz * f * bw; den = std::fabs(f0_2 - f * f); break;
    }
    return den == 0 ? infinity : num / den;
}

std::vector<long double> transformed_frequencies(const Transform& t, long double u) {
    if (t.kind == TransformKind::high_pass) return {t.fc_hz * t.f1_hz / u};
    // Both band forms give f^2 -+ a f - f0^2 = 0: a = u B / fc for a band-pass, fc B / u for a
    // band-stop. The roots a/2 +- sqrt(a^2/4 + f0^2), taken positive, and their product f0^2.
    const long double bw = t.f2_hz - t.f1_hz;
    const long double f0_2 = t.f1_hz * t.f2_hz;
    const long double a = t.kind == TransformKind::band_pass ? u * bw / t.fc_hz : t.fc_hz * bw / u;
    const long double upper = a / 2 + std::sqrt(a * a / 4 + f0_2);
    return {f0_2 / upper, upper};
}

long double image_of_dc_hz(const Transform& t) {
    switch (t.kind) {
    // The high-pass limit itself is at infinity.
    case TransformKind::high_pass: return t.f1_hz * far_beyond_band;
    case TransformKind::band_pass: return centre_hz(t);
    case TransformKind::band_stop: return 0;
    }
    return 0;
}

Ladder transformed(const Ladder& lowpass, const Transform& t) {
    Ladder out;
    out.source_r = lowpass.source_r;
    out.load_r = lowpass.load_r;
    out.open_reference_hz = image_of_dc_hz(t);
    // Numbered in order from the source, as the parts list and the netlist show them: the
    // report numbers its capacitors and its sections apart.
    for (const Branch& b : lowpass.branches) {
        Branch nb = b;
        nb.network = image(b.network, t);
        nb.position = static_cast<int>(out.branches.size()) + 1;
        out.branches.push_back(std::move(nb));
    }
    return out;
}

// ---------------------------------------------------------------- the coupled-resonator form

namespace {

const Part* single_part(const Network& n) {
    return n.join == Network::Join::part ? &n.part : nullptr;
}

}  // namespace

std::vector<long double> prototype_g(const Ladder& lp, long double fc_hz) {
    const long double wc = two_pi * fc_hz;
    const long double r0 = lp.source_r.v;
    // Its end resonators are coupled to the terminations through their external Q.
    if (!(r0 > 0)) throw TransformError("the coupled form needs a source resistance; the ladder is driven from an ideal source");
    std::vector<long double> g{1.0L};
    std::optional<Placement> last;
    for (const Branch& b : lp.branches) {
        const Part* p = single_part(b.network);
        const PartKind want = b.placement == Placement::series ? PartKind::inductor : PartKind::capacitor;
        if (!p || p->kind != want || (last && *last == b.placement))
            throw TransformError("the coupled form needs an all-pole ladder (eqriplp, bwlp)");
        if (!(p->value.v > 0))
            throw TransformError("the coupled form needs positive element values; the ladder has " +
                                 std::string(want == PartKind::inductor ? "an " : "a ") + part_kind(want).quantity +
                                 " of " + format_number(p->value.v, 5));
        g.push_back(want == PartKind::inductor ? wc * p->value.v / r0 : wc * p->value.v * r0);
        last = b.placement;
    }
    if (g.size() < 2) throw TransformError("the coupled form needs at least one element");
    if (!lp.load_r) g.push_back(infinity);
    else g.push_back(*last == Placement::shunt ? lp.load_r->v / r0 : r0 / lp.load_r->v);
    return g;
}

Couplings couplings(const std::vector<long double>& g, long double fbw) {
    const std::size_t n = g.size() - 2;
    Couplings c;
    c.qe_source = g[0] * g[1] / fbw;
    c.qe_load = g[n] * g[n + 1] / fbw;
    for (std::size_t i = 1; i < n; ++i) c.k.push_back(fbw / std::sqrt(g[i] * g[i + 1]));
    return c;
}

namespace {

// A series capacitor from a resistor r to a resonator presents, at w0, the resistor rp in
// parallel with a capacitance cp. Found from rp, the value the external Q asks for.
struct EndCoupling {
    long double series_c;  // 0 when rp equals r: the resistor then sits on the resonator itself
    long double parallel_c;
};

EndCoupling end_coupling(long double r, long double qe, long double l, long double w0) {
    const long double rp = qe * w0 * l;
    if (rp == r) return {0, 0};
    const long double qs = std::sqrt(rp / r - 1);  // the Q of r in series with the capacitor
    const long double ce = 1.0L / (w0 * r * qs);
    return {ce, ce * qs * qs / (1 + qs * qs)};
}

// The inductances the coupled form can be built with. Each resonator's own capacitor is c0
// less what its couplings take: k c0 for each coupling capacitor, and for an end resonator
// (qs / qe) c0 for the end coupling, where qs = sqrt(qe w0 L / r - 1) is the Q of the
// termination in series with its capacitor. The end coupling needs qe w0 L at least r, which
// sets the least L; qs grows with L, which sets the largest, where the first resonator's own
// capacitor reaches zero. Empty when even the least L leaves a resonator nothing: the band is
// then too wide for the couplings at any inductance.
std::optional<std::pair<long double, long double>> workable_inductances(const Ladder& lp, const Couplings& c,
                                                                        long double w0, std::size_t n) {
    struct End {
        long double r, qe;
        std::size_t node;
    };
    std::vector<End> ends{{lp.source_r.v, c.qe_source, 0}};
    if (lp.load_r) ends.push_back({lp.load_r->v, c.qe_load, n - 1});
    long double least = 0;
    for (const End& e : ends) least = std::max(least, e.r / (e.qe * w0));
    // What is left of each resonator's capacitance, as a fraction of c0; the least of them.
    auto left = [&](long double l) {
        long double worst = infinity;
        for (std::size_t i = 0; i < n; ++i) {
            long double share = 1;
            if (i > 0) share -= c.k[i - 1];
            if (i + 1 < n) share -= c.k[i];
            for (const End& e : ends)
                if (e.node == i) share -= std::sqrt(std::max(0.0L, e.qe * w0 * l / e.r - 1)) / e.qe;
            worst = std::min(worst, share);
        }
        return worst;
    };
    if (!(left(least) > 0)) return std::nullopt;
    long double most = 2 * least;
    while (left(most) > 0) most *= 2;
    // The fraction left falls steadily with L: TOMS 748 brackets its zero to a few ulps.
    return std::pair{least, numerics::root_from_below(left, most / 2, most, 48)};
}

}  // namespace

Ladder coupled_band_pass(const Ladder& lp, long double fc_hz, long double f1_hz, long double f2_hz,
                         long double resonator_l_h) {
    const std::vector<long double> g = prototype_g(lp, fc_hz);
    const long double f0 = std::sqrt(f1_hz * f2_hz);
    const long double w0 = two_pi * f0;
    const Couplings c = couplings(g, (f2_hz - f1_hz) / f0);
    const std::size_t n = g.size() - 2;
    // Each resonator alone tunes to w0 with c0; the coupling capacitors, and the end couplings
    // seen as a shunt capacitance, load its node, so its own capacitor is c0 less those.
    const auto workable = workable_inductances(lp, c, w0, n);
    if (!workable)
        throw TransformError("the band is too wide for the coupled form: the couplings take "
                             "more than a resonator's whole capacitance at any inductance");
    // The range as printed, rounded inwards at its last digit: every value in it works.
    auto inward = [](long double v, bool up) {
        const long double step = std::pow(10.0L, std::floor(std::log10(v)) - 4);
        return (up ? std::ceil(v / step) : std::floor(v / step)) * step;
    };
    if (resonator_l_h < workable->first || resonator_l_h > workable->second)
        throw TransformError("the resonator inductance " + engineering(resonator_l_h, "H", 5) + " is too " +
                             (resonator_l_h < workable->first ? "small" : "large") +
                             " for the coupled form of this band: it takes from " +
                             engineering(inward(workable->first, true), "H", 5) + " to " +
                             engineering(inward(workable->second, false), "H", 5));
    const long double c0 = 1.0L / (w0 * w0 * resonator_l_h);
    std::vector<long double> node_c(n, c0);
    std::vector<long double> between;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        between.push_back(c.k[i] * c0);
        node_c[i] -= between.back();
        node_c[i + 1] -= between.back();
    }
    const EndCoupling in = end_coupling(lp.source_r.v, c.qe_source, resonator_l_h, w0);
    node_c.front() -= in.parallel_c;
    std::optional<EndCoupling> out;
    if (lp.load_r) {
        out = end_coupling(lp.load_r->v, c.qe_load, resonator_l_h, w0);
        node_c.back() -= out->parallel_c;
    }
    for (long double x : node_c)
        if (!(x > 0))
            throw TransformError("the band is too wide for the coupled form: the couplings take "
                                 "more than a resonator's whole capacitance");

    Ladder l;
    l.source_r = lp.source_r;
    l.load_r = lp.load_r;
    l.open_reference_hz = f0;
    auto add = [&](Placement placement, Network network) {
        Branch b;
        b.placement = placement;
        b.network = std::move(network);
        b.position = static_cast<int>(l.branches.size()) + 1;
        l.branches.push_back(std::move(b));
    };
    if (in.series_c > 0) add(Placement::series, capacitor({in.series_c, 0}));
    // Design values, not printed ones: every part is exact.
    for (std::size_t i = 0; i < n; ++i) {
        add(Placement::shunt, parallel_of({inductor({resonator_l_h, 0}), capacitor({node_c[i], 0})}));
        if (i + 1 < n) add(Placement::series, capacitor({between[i], 0}));
    }
    if (out && out->series_c > 0) add(Placement::series, capacitor({out->series_c, 0}));
    return l;
}

}  // namespace laddersim
