#include "laddersim/design/rounding.h"

#include <cmath>
#include <utility>

namespace laddersim {

namespace {

// Values of one decade, from 1 up, times 100 (E96) or 10 (E12, E24).
const std::vector<int> e12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
const std::vector<int> e24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                           33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
const std::vector<int> e96{100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
                           140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191,
                           196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267,
                           274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374,
                           383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523,
                           536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                           750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

}  // namespace

std::optional<Series> series_named(std::string_view name) {
    if (name == "E12") return Series::e12;
    if (name == "E24") return Series::e24;
    if (name == "E96") return Series::e96;
    return std::nullopt;
}

std::string_view series_name(Series s) {
    switch (s) {
    case Series::e12: return "E12";
    case Series::e24: return "E24";
    case Series::e96: return "E96";
    }
    return "";
}

Bracket bracket_in_series(long double v, Series s) {
    if (!(v > 0) || !std::isfinite(v)) return {v, v};
    const std::vector<int>& values = s == Series::e12 ? e12 : s == Series::e24 ? e24 : e96;
    const long double unit = s == Series::e96 ? 100.0L : 10.0L;
    const long double decade = std::pow(10.0L, std::floor(std::log10(v)));
    Bracket b{0, INFINITY};
    // The neighbours below and above the decade count too: v may sit just inside either end.
    // A value within a few units in the last place of a series value is that value.
    for (long double d : {decade / 10, decade, decade * 10})
        for (int n : values) {
            const long double candidate = d * n / unit;
            if (std::fabs(candidate / v - 1) < 1e-15L) return {candidate, candidate};
            if (candidate < v) b.below = std::max(b.below, candidate);
            else b.above = std::min(b.above, candidate);
        }
    return b;
}

long double nearest_in_series(long double v, Series s) {
    if (!(v > 0) || !std::isfinite(v)) return v;
    const Bracket b = bracket_in_series(v, s);
    // Nearest by ratio; a tie goes down.
    return std::log(v / b.below) <= std::log(b.above / v) ? b.below : b.above;
}

namespace {

// The pair of series values for a resonator, by the rule in the header.
std::pair<long double, long double> rounded_pair(long double l, long double c, Series s) {
    const Bracket bl = bracket_in_series(l, s), bc = bracket_in_series(c, s);
    auto cost = [&](long double a, long double b) {
        return std::fabs(std::log(a * b / (l * c))) + std::fabs(std::log(a / b * c / l)) / 8;
    };
    std::pair<long double, long double> best{bl.below, bc.below};
    for (const auto& p : {std::pair{bl.below, bc.above}, std::pair{bl.above, bc.below},
                          std::pair{bl.above, bc.above}})
        if (cost(p.first, p.second) < cost(best.first, best.second)) best = p;
    return best;
}

// A rounded part is a new exact value: no printed digits stand behind it.
void round_part(Part& p, long double to) {
    p.value = {to, 0};
    p.line = 0;
}

void round_network(Network& n, Series s) {
    if (n.join == Network::Join::part) {
        if (n.part.kind != PartKind::resistor && n.part.value.v > 0)
            round_part(n.part, nearest_in_series(n.part.value.v, s));
        return;
    }
    if (const auto r = resonator_parts(n); r && r->inductor->value.v > 0 && r->capacitor->value.v > 0) {
        const auto [l, c] = rounded_pair(r->inductor->value.v, r->capacitor->value.v, s);
        round_part(*r->inductor, l);
        round_part(*r->capacitor, c);
        return;
    }
    for (Network& m : n.members) round_network(m, s);
}

// Every resonator of a network before and after its rounding, the parts counted from `index`
// in for_each_part order. A resonator with a part no shop can make has no resonance to move.
void moved_resonances(const Network& exact, const Network& rounded, std::size_t branch, std::size_t& index,
                      std::vector<MovedResonance>& out) {
    if (exact.join == Network::Join::part) {
        ++index;
        return;
    }
    const auto e = resonator_of(exact);
    const auto q = resonator_of(rounded);
    if (e && q) {
        const std::size_t inductor = e->inductor == &exact.members[0].part ? index : index + 1;
        const std::size_t capacitor = inductor == index ? index + 1 : index;
        if (e->inductor->value.v > 0 && e->capacitor->value.v > 0)
            out.push_back({branch, inductor, capacitor, resonance_hz(e->inductor->value.v, e->capacitor->value.v),
                           resonance_hz(q->inductor->value.v, q->capacitor->value.v)});
        index += 2;
        return;
    }
    for (std::size_t k = 0; k < exact.members.size(); ++k)
        moved_resonances(exact.members[k], rounded.members[k], branch, index, out);
}

}  // namespace

Rounding round_to_series(const Ladder& ladder, Series s) {
    Rounding r{ladder, {}, {}};
    std::size_t index = 0;
    for (std::size_t b = 0; b < r.ladder.branches.size(); ++b) {
        Network& n = r.ladder.branches[b].network;
        const Network before = n;
        round_network(n, s);
        std::vector<const Part*> exact, rounded;
        for_each_part_of(before, [&](const Part& p) { exact.push_back(&p); });
        for_each_part_of(std::as_const(n), [&](const Part& p) { rounded.push_back(&p); });
        std::size_t first = index;
        moved_resonances(before, n, b, first, r.resonators);
        for (std::size_t k = 0; k < exact.size(); ++k, ++index)
            if (exact[k]->kind != PartKind::resistor) r.parts.push_back({b, index, *exact[k], *rounded[k]});
    }
    return r;
}

Ladder rounded_ladder(const Ladder& ladder, Series s) { return round_to_series(ladder, s).ladder; }

}  // namespace laddersim
