/*
 * Samples a ladder's S-parameters on a copy of it whose end resistances serve as the port
 * references, and traces S11 finely enough to draw. One function evaluates just the frequencies it
 * is given, the other adds band edges and further points where S11 moves fast. Both put the load's
 * resistance in place of a zero source resistance before the Response is built from the copy.
 */
#include "laddersim/analysis/s_parameters.h"

#include <algorithm>
#include <cmath>

namespace laddersim {

SParameters s_parameters(const Ladder& ladder, const Losses& losses, const SParameterRequest& request) {
    Ladder ported = ladder;
    if (ported.source_r.v == 0 && ported.load_r) ported.source_r = *ported.load_r;
    // The reference is also the termination, so S21 here is that of the ladder loaded with the
    // source resistance, not with its own load.
    if (!ladder.load_r || !request.port2_to_load) ported.load_r = Value{ported.source_r.v, 0};
    SParameters s{ported.source_r.v, ported.load_r->v, {}};
    const Response response(ported, losses);
    s.points.reserve(request.f_hz.size());
    for (long double f : request.f_hz) {
        const Complex zout = response.output_impedance(f);
        s.points.push_back({f, response.s11(f), response.s21(f), (zout - s.r2_ohm) / (zout + s.r2_ohm)});
    }
    return s;
}

}  // namespace laddersim

namespace laddersim {

ReflectionTrace reflection_trace(const Ladder& ladder, const Losses& losses, std::vector<long double> f_hz,
                                 const std::vector<Band>& pass) {
    ReflectionTrace out;
    // The strict tests drop an edge at 0 or infinity; f_hz must arrive ascending, since its ends
    // are read before the sort.
    if (!f_hz.empty())
        for (const Band& b : pass)
            for (long double e : {b.lo_hz, b.hi_hz})
                if (e > f_hz.front() && e < f_hz.back()) out.edges_hz.push_back(e);
    f_hz.insert(f_hz.end(), out.edges_hz.begin(), out.edges_hz.end());
    std::sort(f_hz.begin(), f_hz.end());
    f_hz.erase(std::unique(f_hz.begin(), f_hz.end()), f_hz.end());

    Ladder referred = ladder;
    out.to_load = ladder.source_r.v == 0 && ladder.load_r;
    if (out.to_load) referred.source_r = *ladder.load_r;
    const Response response(referred, losses);
    // The step is judged at the precision a chart draws in.
    auto moves = [](const Complex& a, const Complex& b) {
        const std::complex<double> da(static_cast<double>(a.real()), static_cast<double>(a.imag()));
        const std::complex<double> db(static_cast<double>(b.real()), static_cast<double>(b.imag()));
        return std::abs(da - db);
    };
    for (std::size_t k = 0; k < f_hz.size(); ++k) {
        if (k == 0) {
            out.f_hz.push_back(f_hz[0]);
            out.s11.push_back(response.s11(f_hz[0]));
            continue;
        }
        // Depth first, on a stack of intervals still to sample.
        std::vector<std::pair<long double, Complex>> ahead{{f_hz[k], response.s11(f_hz[k])}};
        while (!ahead.empty()) {
            const auto [f, s] = ahead.back();
            const long double mid = std::sqrt(out.f_hz.back() * f);
            // From 1 kHz to 4 kHz the middle is 2 kHz: it goes on top and is settled first, so the
            // output ascends, while 4 kHz waits to be tested again from the last point kept. The
            // ratio and the stack limit end the halving where S11 jumps.
            if (moves(s, out.s11.back()) > 0.01 && f / out.f_hz.back() > 1 + 1e-9L && ahead.size() < 40) {
                ahead.emplace_back(mid, response.s11(mid));
                continue;
            }
            out.f_hz.push_back(f);
            out.s11.push_back(s);
            ahead.pop_back();
        }
    }
    return out;
}

}  // namespace laddersim
