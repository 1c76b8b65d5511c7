#include "laddersim/analysis/dissipation.h"

#include "laddersim/analysis/band_search.h"

#include <cmath>
#include <limits>

namespace laddersim {

namespace {

// A high-pass band's counterpart of DC.
constexpr long double far_above = 1000;

const long double half_power_db = 10 * std::log10(2.0L);

// The pass band's 3 dB edge near its edge `edge`, on the side of the stop band edge `stop`:
// the outermost frequency towards the stop band at which the loss is at most `level`,
// sought from the band's centre (from a quarter of the edge for a low-pass).
long double edge_3db(const Response& r, long double centre, long double edge, long double stop,
                     long double level) {
    // From well inside the band out to the stop-band edge, on a log scale.
    const long double from = centre > 0 ? centre : edge / 4, to = stop;
    const int n = 256;
    auto f_at = [&](int k) { return from * std::pow(to / from, static_cast<long double>(k) / n); };
    int inside = -1;
    for (int k = 0; k <= n; ++k) {
        if (bounded_loss_db(r, f_at(k)) > level) break;
        inside = k;
    }
    if (inside < 0) return from;
    if (inside == n) return to;
    auto loss = [&](long double x) { return bounded_loss_db(r, std::exp(x)); };
    return std::exp(crossing(loss, level, std::log(f_at(inside)), std::log(f_at(inside + 1))));
}

}  // namespace

long double lossless_reference_shift_db(const Ladder& ladder, const Response& ideal, const Response& real) {
    if (!ideal.open_load()) return 0;
    const long double f = ladder.open_reference_hz;
    return 10 * std::log10(ideal.power_ratio(f) / real.power_ratio(f));
}

long double pass_centre_hz(const Band& b) {
    if (b.lo_hz <= 0) return 0;
    if (std::isinf(b.hi_hz)) return b.lo_hz * far_above;
    return std::sqrt(b.lo_hz * b.hi_hz);
}

DissipationFigures dissipation_figures(const Ladder& ladder, const Losses& losses,
                                       const Requirement& req) {
    DissipationFigures d;
    const Response ideal(ladder), real(ladder, losses);
    const Search search = search_for(ladder, req);
    d.ideal = compliance(ideal, req, search);
    d.real = compliance(real, req, search);
    if (req.pass.empty()) return d;
    const Band& band = req.pass.front();
    d.centre_hz = pass_centre_hz(band);
    const long double shift = lossless_reference_shift_db(ladder, ideal, real);
    auto real_loss = [&](long double f) { return bounded_loss_db(real, f) + shift; };
    d.ideal_centre_db = bounded_loss_db(ideal, d.centre_hz);
    d.real_centre_db = real_loss(d.centre_hz);
    const long double w = 2 * pi * d.centre_hz;
    d.estimate_db = 20 / std::log(10.0L) / 2 * ideal.group_delay_s(d.centre_hz) *
                    (losses.inductor.rate(w) + losses.capacitor.rate(w));

    // Each finite edge of a pass band, against the stop-band edge beside it.
    for (const Band& p : req.pass)
        for (const long double edge : {p.lo_hz, p.hi_hz}) {
            if (!(edge > 0) || std::isinf(edge)) continue;
            long double stop = std::numeric_limits<long double>::quiet_NaN();
            for (const Band& s : req.stop)
                for (const long double e : {s.lo_hz, s.hi_hz})
                    if (e > 0 && !std::isinf(e) && (std::isnan(stop) || std::fabs(std::log(e / edge)) <
                                                                          std::fabs(std::log(stop / edge))))
                        stop = e;
            if (std::isnan(stop) || stop == edge) continue;
            EdgeFigures e;
            e.edge_hz = edge;
            e.ideal_droop_db = bounded_loss_db(ideal, edge) - d.ideal_centre_db;
            e.real_droop_db = real_loss(edge) - d.real_centre_db;
            e.ideal_3db_hz = edge_3db(ideal, d.centre_hz, edge, stop, d.ideal.least_pass_db + half_power_db);
            e.real_3db_hz = edge_3db(real, d.centre_hz, edge, stop, d.real.least_pass_db + half_power_db);
            d.edges.push_back(e);
        }
    return d;
}

}  // namespace laddersim
