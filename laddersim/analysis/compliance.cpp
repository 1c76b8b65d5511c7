#include "laddersim/analysis/compliance.h"

#include "laddersim/analysis/band_search.h"
#include "laddersim/model/frequency_map.h"
#include "laddersim/numerics/polynomial.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace laddersim {

namespace {

constexpr long double infinity = std::numeric_limits<long double>::infinity();

// A loss this high at a root of a branch's immittance is a transmission zero, not a common
// factor of its polynomials: at a true zero found to double precision the loss reads 300 dB
// or more.
constexpr long double zero_loss_db = 200;

// A frequency of a pass band from a variable t in [0, 1] in which the ripples of an
// equal-ripple response are about evenly spaced: they crowd towards the band edges in f.
long double pass_frequency(const Band& b, long double t) {
    if (b.lo_hz <= 0) return b.hi_hz * std::sin(pi / 2 * t);
    if (std::isinf(b.hi_hz)) {
        const long double s = std::sin(pi / 2 * t);
        return s * far_beyond_band > 1 ? b.lo_hz / s : b.lo_hz * far_beyond_band;
    }
    // Band-pass: the low-pass view x = f/f0 - f0/f runs from -width to +width.
    const long double f0 = std::sqrt(b.lo_hz * b.hi_hz);
    const long double x = std::sin(pi * (t - 0.5L)) * (b.hi_hz - b.lo_hz) / f0;
    return f0 * (x + std::sqrt(x * x + 4)) / 2;
}

// The samples no neighbour exceeds (maximum) or undercuts, the ends counted.
std::vector<std::size_t> sampled_extrema(const std::vector<long double>& ys, bool maximum) {
    const long double sign = maximum ? 1.0L : -1.0L;
    std::vector<std::size_t> local;
    for (std::size_t k = 0; k < ys.size(); ++k) {
        const bool left = k == 0 || sign * ys[k] >= sign * ys[k - 1];
        const bool right = k + 1 == ys.size() || sign * ys[k] >= sign * ys[k + 1];
        if (left && right) local.push_back(k);
    }
    return local;
}

// The bounded loss at every frequency of hz by the engine's batch call.
std::vector<long double> batch_bounded_loss_db(const Response& r, const std::vector<long double>& hz) {
    std::vector<long double> out = r.loss_db(hz);
    for (long double& v : out) v = std::min(v, loss_ceiling_db);
    return out;
}

struct PassExtremes {
    long double max_db = -infinity, min_db = infinity;
};

// The extremes of a function of frequency over a pass band, sampled at `hz` (m + 1 samples,
// even in t). With seeds, only the samples around the peaks and dips climbed to from them
// are taken, and the ends: between a peak and the next dip the loss only falls, so the
// samples there hold no extremum. Where the climbs do not keep the seeds' order, the
// response has not the nominal's shape, and every sample is taken.
// With `batch`, of_f is that response's bounded loss, and the samples come from the batch call.
template <class F>
PassExtremes band_extremes(F of_f, const Band& b, const std::vector<long double>& hz,
                           const std::vector<PassSeed>& seeds = {}, Extremes* where = nullptr,
                           const Response* batch = nullptr, bool peaks = true) {
    auto loss = [&](long double t) { return of_f(pass_frequency(b, t)); };
    const std::size_t m = hz.size() - 1;
    auto t_of = [m](std::size_t k) { return static_cast<long double>(k) / static_cast<long double>(m); };
    // With `batch` every sample comes from the batch call at once, cheaper than the few the
    // climbs below would take one by one.
    const Samples samples = batch ? Samples::batch : Samples::exact;
    std::vector<long double> ys = batch ? batch_bounded_loss_db(*batch, hz) : std::vector<long double>(m + 1);
    std::vector<char> taken(m + 1, 0);
    auto at = [&](std::size_t k) {
        if (!taken[k]) {
            if (!batch) ys[k] = of_f(hz[k]);
            taken[k] = 1;
        }
        return ys[k];
    };
    bool in_order = !seeds.empty();
    std::size_t last = 0;
    for (const PassSeed& s : seeds) {
        const long double sign = s.peak ? 1.0L : -1.0L;
        std::size_t k = s.at;
        while (k > 0 && sign * at(k - 1) > sign * at(k)) --k;
        if (k == s.at)
            while (k < m && sign * at(k + 1) > sign * at(k)) ++k;
        if (k < last) {
            in_order = false;
            break;
        }
        last = k;
    }
    std::vector<long double> ts, vs;
    for (std::size_t k = 0; k <= m; ++k) {
        if (in_order && !taken[k] && k != 0 && k != m) continue;
        ts.push_back(t_of(k));
        vs.push_back(at(k));
    }
    const Refine refine = where ? Refine::every : Refine::contenders;
    const std::vector<Extremum> dips = local_extrema(loss, ts, vs, false, refine, Resolution::values, samples);
    if (!peaks) return {-infinity, best_of(dips, false).value};
    const std::vector<Extremum> tops = local_extrema(loss, ts, vs, true, refine, Resolution::values, samples);
    if (where) {
        for (const Extremum& e : tops) where->peaks_hz.push_back(pass_frequency(b, e.x));
        for (const Extremum& e : dips) where->dips_hz.push_back(pass_frequency(b, e.x));
    }
    return {best_of(tops, true).value, best_of(dips, false).value};
}

// The least loss over a stop band, between the resonances that split it.
long double stop_least(const Response& r, Band b, const std::vector<long double>& resonances,
                       Extremes* where = nullptr) {
    std::vector<long double> inside;
    for (long double z : resonances)
        if (z > b.lo_hz && z < b.hi_hz) inside.push_back(z);
    std::sort(inside.begin(), inside.end());
    // Beyond the outermost resonance the loss dips once more before it rises to the zero at
    // DC or at infinity; two decades take in that dip.
    if (b.lo_hz <= 0) b.lo_hz = (inside.empty() ? b.hi_hz : inside.front()) / 100;
    if (std::isinf(b.hi_hz)) b.hi_hz = (inside.empty() ? b.lo_hz : inside.back()) * 100;
    std::vector<long double> splits{std::log(b.lo_hz)};
    for (long double z : inside) splits.push_back(std::log(z));
    splits.push_back(std::log(b.hi_hz));
    // Evenly in log f between the resonances; the band's own edges count as they are.
    std::vector<long double> hz = dip_samples(splits);
    for (long double& x : hz) x = std::exp(x);
    const std::vector<Extremum> dips = dips_between([&](long double x) { return bounded_loss_db(r, std::exp(x)); },
                                                    splits, batch_bounded_loss_db(r, hz), Samples::batch,
                                                    where ? Refine::every : Refine::contenders, Resolution::values);
    if (where)
        for (const Extremum& e : dips) where->stop_dips_hz.push_back(std::exp(e.x));
    return best_of(dips, false).value;
}

// A network's impedance as a ratio of polynomials in p = s / w0, lowest power first.
using Polynomial = std::vector<long double>;
struct Rational {
    Polynomial num, den;
};

Polynomial sum(const Polynomial& a, const Polynomial& b) {
    Polynomial out(std::max(a.size(), b.size()), 0);
    for (std::size_t k = 0; k < a.size(); ++k) out[k] += a[k];
    for (std::size_t k = 0; k < b.size(); ++k) out[k] += b[k];
    return out;
}

Polynomial product(const Polynomial& a, const Polynomial& b) {
    Polynomial out(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) out[i + j] += a[i] * b[j];
    return out;
}

Rational impedance(const Network& n, long double w0) {
    if (n.join == Network::Join::part) {
        const long double v = n.part.value.v;
        switch (n.part.kind) {
        case PartKind::inductor: return {{0, w0 * v}, {1}};
        case PartKind::capacitor: return {{1}, {0, w0 * v}};
        case PartKind::resistor: return {{v}, {1}};
        }
    }
    Rational z = impedance(n.members.front(), w0);
    for (std::size_t k = 1; k < n.members.size(); ++k) {
        const Rational m = impedance(n.members[k], w0);
        const Polynomial cross = sum(product(z.num, m.den), product(m.num, z.den));
        z = n.join == Network::Join::series ? Rational{cross, product(z.den, m.den)}
                                            : Rational{product(z.num, m.num), cross};
    }
    return z;
}

// The frequencies at which a branch blocks the path: a shunt branch's impedance vanishes, a
// series branch's has a pole. The impedance is worked out in p = s / w0, w0 the resonance of
// the branch's typical L and C, so that its coefficients are of one size; a root on the
// imaginary axis (to a part in 1e6, the roots' own resolution for the polynomials of these
// branches) is a zero.
void branch_zeros(const Branch& b, std::vector<long double>& out) {
    long double log_l = 0, log_c = 0;
    int ls = 0, cs = 0;
    bool usable = true;
    for_each_part_of(b.network, [&](const Part& p) {
        if (!(p.value.v > 0) || !std::isfinite(p.value.v)) usable = p.kind == PartKind::resistor && p.value.v >= 0;
        if (p.kind == PartKind::inductor) log_l += std::log(p.value.v), ++ls;
        if (p.kind == PartKind::capacitor) log_c += std::log(p.value.v), ++cs;
    });
    if (!usable || ls == 0 || cs == 0) return;  // zeros at DC or infinity only
    const long double w0 = 1 / std::sqrt(std::exp(log_l / ls + log_c / cs));
    const Rational z = impedance(b.network, w0);
    Polynomial c = b.placement == Placement::shunt ? z.num : z.den;
    // A root at p = 0 is a zero at DC, no split of a band.
    while (c.size() > 1 && c.front() == 0) c.erase(c.begin());
    // An LC network's polynomial has powers of one parity, here even: in q = -p^2 = (w / w0)^2
    // its roots are real, and one of them, the usual case, is had in closed form.
    bool even = true;
    for (std::size_t k = 1; k < c.size(); k += 2) even = even && c[k] == 0;
    if (even) {
        Polynomial q;
        for (std::size_t k = 0; k < c.size(); k += 2) q.push_back(k % 4 == 0 ? c[k] : -c[k]);
        if (q.size() == 2) {
            if (const long double w2 = -q[0] / q[1]; w2 > 0) out.push_back(w0 * std::sqrt(w2) / (2 * pi));
            return;
        }
        for (const std::complex<double> r : numerics::polynomial_roots(q))
            if (r.real() > 0 && std::fabs(r.imag()) <= 1e-6 * std::abs(r))
                out.push_back(w0 * std::sqrt(static_cast<long double>(r.real())) / (2 * pi));
        return;
    }
    for (const std::complex<double> p : numerics::polynomial_roots(c))
        if (p.imag() > 0 && std::fabs(p.real()) <= 1e-6 * std::abs(p))
            out.push_back(w0 * static_cast<long double>(p.imag()) / (2 * pi));
}

}  // namespace

long double bounded_loss_db(const Response& r, long double f_hz) {
    return std::min(r.loss_db(f_hz), loss_ceiling_db);
}

std::vector<std::vector<long double>> branch_zeros_hz(const Ladder& ladder) {
    std::vector<std::vector<long double>> out;
    for (const Branch& b : ladder.branches) {
        out.emplace_back();
        branch_zeros(b, out.back());
        std::sort(out.back().begin(), out.back().end());
    }
    return out;
}

std::vector<long double> resonances_hz(const Ladder& ladder) {
    std::vector<long double> out;
    for (const std::vector<long double>& zeros : branch_zeros_hz(ladder)) out.insert(out.end(), zeros.begin(), zeros.end());
    // A band-stop's zero at its centre comes from several branches: one split serves.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Search search_for(const Ladder& ladder, const Requirement& req) {
    // Some eight samples to each ripple: an n-part ladder has up to n extrema in a band,
    // evenly spaced in the variable the samples are even in.
    const std::size_t m = 32 + 6 * part_count(ladder);
    Search s;
    for (const Band& b : req.pass) {
        std::vector<long double> hz(m + 1);
        for (std::size_t k = 0; k <= m; ++k)
            hz[k] = pass_frequency(b, static_cast<long double>(k) / static_cast<long double>(m));
        s.pass_hz.push_back(std::move(hz));
    }
    s.resonances_hz = resonances_hz(ladder);
    return s;
}

void seed_pass_bands(Search& search, const Response& nominal, const Requirement& req) {
    search.pass_seeds.clear();
    for (std::size_t b = 0; b < req.pass.size() && b < search.pass_hz.size(); ++b) {
        std::vector<long double> ys;
        for (long double f : search.pass_hz[b]) ys.push_back(bounded_loss_db(nominal, f));
        std::vector<PassSeed> seeds;
        for (std::size_t k : sampled_extrema(ys, true)) seeds.push_back({k, true});
        for (std::size_t k : sampled_extrema(ys, false)) seeds.push_back({k, false});
        std::sort(seeds.begin(), seeds.end(), [](const PassSeed& x, const PassSeed& y) { return x.at < y.at; });
        search.pass_seeds.push_back(std::move(seeds));
    }
}

bool meets(const Requirement& r, long double ripple_db, long double stop_min_db) {
    return ripple_db <= r.ripple_max_db + r.slack_db && stop_min_db >= r.stop_min_db - r.slack_db;
}

namespace {

Compliance compliance_of(const Requirement& req, const PassExtremes& p, long double stop) {
    Compliance c;
    c.least_pass_db = req.pass.empty() ? 0 : p.min_db;
    c.ripple_db = req.pass.empty() ? 0 : p.max_db - p.min_db;
    c.stop_min_db = req.stop.empty() ? 0 : stop - c.least_pass_db;
    c.meets = meets(req, c.ripple_db, c.stop_min_db);
    return c;
}

}  // namespace

Compliance compliance(const Response& response, const Requirement& req, const Search& search, Extremes* where) {
    if (where) *where = {};
    PassExtremes p;
    for (std::size_t k = 0; k < req.pass.size() && k < search.pass_hz.size(); ++k) {
        // A transmission zero inside the pass band (a trial's or a rounding's pole moved
        // there): the loss has no bound there, and the greatest loss is the ceiling, wherever
        // a search of samples would have stopped short of it. No peak of the samples can
        // exceed it, and without `where` none is sought.
        std::vector<long double> zeros_inside;
        for (long double z : search.resonances_hz)
            if (z > req.pass[k].lo_hz && z < req.pass[k].hi_hz && bounded_loss_db(response, z) >= zero_loss_db)
                zeros_inside.push_back(z);
        const PassExtremes e = band_extremes([&](long double f) { return bounded_loss_db(response, f); },
                                             req.pass[k], search.pass_hz[k],
                                             k < search.pass_seeds.size() ? search.pass_seeds[k]
                                                                          : std::vector<PassSeed>{},
                                             where, &response, where || zeros_inside.empty());
        p.max_db = std::max(p.max_db, e.max_db);
        p.min_db = std::min(p.min_db, e.min_db);
        for (long double z : zeros_inside) {
            p.max_db = loss_ceiling_db;
            if (where) where->peaks_hz.push_back(z);
        }
    }
    long double stop = infinity;
    for (const Band& b : req.stop) stop = std::min(stop, stop_least(response, b, search.resonances_hz, where));
    return compliance_of(req, p, stop);
}

std::vector<long double> places_hz(const Extremes& near) {
    std::vector<long double> hz = near.peaks_hz;
    hz.insert(hz.end(), near.dips_hz.begin(), near.dips_hz.end());
    hz.insert(hz.end(), near.stop_dips_hz.begin(), near.stop_dips_hz.end());
    return hz;
}

Compliance compliance_at(const Requirement& req, const Extremes& near, const std::vector<long double>& loss_db) {
    auto at = loss_db.begin();
    auto bounded = [&] { return std::min(*at++, loss_ceiling_db); };
    PassExtremes p;
    for (std::size_t k = 0; k < near.peaks_hz.size(); ++k) p.max_db = std::max(p.max_db, bounded());
    for (std::size_t k = 0; k < near.dips_hz.size(); ++k) p.min_db = std::min(p.min_db, bounded());
    long double stop = infinity;
    for (std::size_t k = 0; k < near.stop_dips_hz.size(); ++k) stop = std::min(stop, bounded());
    return compliance_of(req, p, stop);
}

Compliance compliance_near(const Response& response, const Requirement& req, const Extremes& near) {
    // Every place at once, by the batch call.
    return compliance_at(req, near, response.loss_db(places_hz(near)));
}

namespace {

long double return_loss_db(const Response& response, long double f) {
    const long double g = std::abs(response.s11(f));
    return g > 0 ? std::min(-20 * std::log10(g), loss_ceiling_db) : loss_ceiling_db;
}

bool reactive(const Ladder& ladder) {
    bool only_lc = true;
    for_each_part(ladder, [&](const Part& p) { only_lc = only_lc && p.kind != PartKind::resistor; });
    return only_lc;
}

}  // namespace

long double least_return_loss_db(const Response& response, const Requirement& req,
                                 const Search& search) {
    long double least = loss_ceiling_db;
    for (std::size_t k = 0; k < req.pass.size() && k < search.pass_hz.size(); ++k) {
        auto return_loss = [&](long double f) { return return_loss_db(response, f); };
        least = std::min(least, band_extremes(return_loss, req.pass[k], search.pass_hz[k]).min_db);
    }
    return least;
}

long double least_return_loss_db(const Ladder& ladder, const Response& response, const Requirement& req,
                                 const Searched& searched) {
    if (!reactive(ladder) || req.pass.empty()) {
        // A search taken from what was found laid no samples of the pass bands.
        const bool laid = searched.search.pass_hz.size() == req.pass.size();
        return least_return_loss_db(response, req, laid ? searched.search : search_for(ladder, req));
    }
    long double least = loss_ceiling_db;
    for (long double f : searched.where.peaks_hz) least = std::min(least, return_loss_db(response, f));
    return least;
}

long double vswr_of(long double return_loss_db) {
    const long double g = std::pow(10.0L, -return_loss_db / 20);
    return (1 + g) / (1 - g);
}

Compliance compliance(const Ladder& ladder, const Losses& losses, const Requirement& req) {
    return compliance(Response(ladder, losses), req, search_for(ladder, req));
}

Searched searched(const Ladder& ladder, const Requirement& req) {
    Searched s{search_for(ladder, req), {}, {}};
    s.compliance = compliance(Response(ladder), req, s.search, &s.where);
    return s;
}

Searched searched(const Ladder& ladder, const Requirement& req, const Found& found) {
    // The pass bands' samples (a sine each) are laid only where the pass band is searched.
    const std::vector<long double> zeros = resonances_hz(ladder);
    Searched s{{{}, zeros, {}}, {}, {}};
    auto inside = [](const Band& b, long double f) { return f > b.lo_hz && f < b.hi_hz; };
    const bool pass_found = req.pass.size() == 1 && std::isfinite(found.pass_max_db) &&
                            std::isfinite(found.pass_min_db) &&
                            std::none_of(zeros.begin(), zeros.end(), [&](long double z) { return inside(req.pass[0], z); });
    bool stop_found = found.stop_min_db && req.stop.size() == 1 && std::isfinite(*found.stop_min_db);
    if (stop_found) {
        std::vector<long double> own;
        for (long double z : zeros)
            if (inside(req.stop[0], z)) own.push_back(z);
        std::vector<long double> seen = found.zeros_hz;
        std::sort(seen.begin(), seen.end());
        stop_found = own.size() == seen.size() &&
                     std::equal(own.begin(), own.end(), seen.begin(),
                                [](long double a, long double b) { return std::fabs(a - b) <= 1e-6L * a; });
    }
    if (!pass_found || !stop_found) {
        // What was not found is searched, with the response's own samples.
        const Response r(ladder);
        if (!pass_found) {
            s.search = search_for(ladder, req);
            s.compliance = compliance(r, req, s.search, &s.where);
            return s;
        }
        long double stop = infinity;
        for (const Band& b : req.stop) stop = std::min(stop, stop_least(r, b, zeros, &s.where));
        s.where.peaks_hz = found.peaks_hz;
        s.where.dips_hz = found.dips_hz;
        s.compliance = compliance_of(req, {found.pass_max_db, found.pass_min_db}, stop);
        return s;
    }
    s.where = {found.peaks_hz, found.dips_hz, found.stop_dips_hz};
    s.compliance = compliance_of(req, {found.pass_max_db, found.pass_min_db}, *found.stop_min_db);
    return s;
}

namespace {

// The moves of the printed digits added without regard to sign; the larger of the two figures.
struct DigitsSpread {
    long double ripple = 0, stop = 0;
    void add(const Compliance& moved, const Compliance& exact) {
        ripple += std::fabs(moved.ripple_db - exact.ripple_db);
        stop += std::fabs(moved.stop_min_db - exact.stop_min_db);
    }
    long double db() const { return std::max(ripple, stop); }
};

}  // namespace

long double printed_digits_spread_db(const Ladder& ladder, const Requirement& req, const Searched& exact) {
    DigitsSpread spread;
    Ladder moved = ladder;
    for_each_half_step(moved, [&] { spread.add(compliance_near(Response(moved), req, exact.where), exact.compliance); });
    return spread.db();
}

long double printed_digits_spread_db(const Requirement& req, const Searched& exact,
                                     const std::vector<std::vector<long double>>& moved_loss_db) {
    DigitsSpread spread;
    for (const std::vector<long double>& loss : moved_loss_db) spread.add(compliance_at(req, exact.where, loss), exact.compliance);
    return spread.db();
}

}  // namespace laddersim
