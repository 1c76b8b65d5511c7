#include "laddersim/figures/requirement.h"

#include <limits>

namespace laddersim {

Requirement requirement_of(const Design& d) {
    constexpr long double above_all = std::numeric_limits<long double>::infinity();
    Requirement r;
    if (d.high_pass) {
        r.pass = {{d.pass_edge_hz, above_all}};
        r.stop = {{0, d.stop_edge_hz}};
    } else {
        r.pass = {{0, d.pass_edge_hz}};
        r.stop = {{d.stop_edge_hz, above_all}};
    }
    if (d.ripple_db) r.ripple_max_db = d.ripple_db->value.v;
    if (d.stop_min_db) r.stop_min_db = d.stop_min_db->value.v;
    else if (d.stop_edge_loss_db) r.stop_min_db = d.stop_edge_loss_db->value.v;
    return r;
}

}  // namespace laddersim
