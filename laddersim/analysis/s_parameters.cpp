#include "laddersim/analysis/s_parameters.h"

namespace laddersim {

SParameters s_parameters(const Ladder& ladder, const Losses& losses, const SParameterRequest& request) {
    Ladder ported = ladder;
    if (ported.source_r.v == 0 && ported.load_r) ported.source_r = *ported.load_r;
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
