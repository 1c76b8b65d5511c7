/*
 * Retunes the resonators of a trial ladder and finds which parts form one. Both functions number
 * parts in for_each_part order, so an index from resonator_partners fits a Trimmer. Trimmers act
 * in plan order, each reading its partner's value as it stands then.
 */
#include "laddersim/design/trim.h"

#include <algorithm>
#include <cmath>

namespace laddersim {

void trim(Ladder& trial, const TrimPlan& plan, std::vector<long double>& needed) {
    std::vector<Part*> parts;
    for_each_part(trial, [&](Part& p) { parts.push_back(&p); });
    needed.resize(plan.trimmers.size());
    for (std::size_t k = 0; k < plan.trimmers.size(); ++k) {
        const Trimmer& t = plan.trimmers[k];
        Part& part = *parts[t.part];
        const long double w = 2 * pi * t.target_hz;
        // The value that resonates with the partner as built at the target: 1 / (w^2 X).
        const long double value = 1 / (w * w * parts[t.partner]->value.v);
        const long double change = value / part.value.v - 1;
        // Kept before the clamp: with a range of 0.1, a needed change of 0.15 is recorded whole
        // while the part grows by 0.1.
        needed[k] = change;
        part.value.v *= 1 + std::clamp(change, -plan.range, plan.range);
    }
}

std::vector<std::size_t> resonator_partners(const Ladder& ladder) {
    std::vector<const Part*> parts;
    for_each_part(ladder, [&](const Part& p) { parts.push_back(&p); });
    std::vector<std::size_t> partner(parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) partner[k] = k;
    auto index = [&](const Part* p) {
        return static_cast<std::size_t>(std::find(parts.begin(), parts.end(), p) - parts.begin());
    };
    // By reference, since index matches parts by address and a copied branch would have others.
    for (const Branch& b : ladder.branches)
        if (const auto r = resonator_of(b.network)) {
            const std::size_t l = index(r->inductor), c = index(r->capacitor);
            partner[l] = c;
            partner[c] = l;
        }
    return partner;
}

}  // namespace laddersim
