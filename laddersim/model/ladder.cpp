/*
 * Builds networks from single parts upwards and reads them back: joins take ownership of their
 * members, and a walk or a match on the finished tree then counts the parts or finds an
 * inductor-capacitor pair.
 */
#include "laddersim/model/ladder.h"

#include <type_traits>

#include <utility>

namespace laddersim {

Network one_part(PartKind kind, Value value, int line) {
    Network n;
    n.part = Part{kind, value, line};
    return n;
}

namespace {

// Only a single member is collapsed. A series join inside another stays a level of its own, and an
// empty list gives a join without parts.
Network joined(Network::Join join, std::vector<Network> members) {
    // A join of one member is that member: a network never holds a needless level.
    if (members.size() == 1) return std::move(members.front());
    Network n;
    n.join = join;
    n.members = std::move(members);
    return n;
}

}  // namespace

Network series_of(std::vector<Network> members) {
    return joined(Network::Join::series, std::move(members));
}

Network parallel_of(std::vector<Network> members) {
    return joined(Network::Join::parallel, std::move(members));
}

// Counts parts, not branches: a series inductor followed by a shunt tank gives 3.
std::size_t part_count(const Ladder& ladder) {
    std::size_t n = 0;
    for_each_part(ladder, [&](const Part&) { ++n; });
    return n;
}

namespace {

// P takes its constness from N, so one body serves both functions below. The pointers lead into
// the network's members and last only while that vector is unchanged.
template <class N, class P = std::conditional_t<std::is_const_v<N>, const Part, Part>>
std::optional<ResonatorParts<P>> resonator_in(N& network) {
    if (network.join == Network::Join::part || network.members.size() != 2) return std::nullopt;
    auto& a = network.members[0];
    auto& b = network.members[1];
    if (a.join != Network::Join::part || b.join != Network::Join::part) return std::nullopt;
    if (a.part.kind == PartKind::inductor && b.part.kind == PartKind::capacitor)
        return ResonatorParts<P>{&a.part, &b.part};
    // Capacitor first: swapped, so that the inductor still leads the result.
    if (a.part.kind == PartKind::capacitor && b.part.kind == PartKind::inductor)
        return ResonatorParts<P>{&b.part, &a.part};
    return std::nullopt;
}

}  // namespace

std::optional<Resonator> resonator_of(const Network& network) { return resonator_in(network); }
std::optional<ResonatorParts<Part>> resonator_parts(Network& network) { return resonator_in(network); }

}  // namespace laddersim
