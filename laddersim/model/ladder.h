#pragma once
// The ladder as a report draws it: branches from the source end to the load end, between a
// source resistor and a load that is a resistor or open. A branch is any two-terminal network
// of parts joined in series and in parallel, so that the ladders made from other ladders
// (frequency transforms, coupled resonators) are ladders of the same kind.

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace laddersim {

inline constexpr long double pi = 3.141592653589793238462643383279502884L;

// A value as a report prints it: the step of its last printed digit bounds how far the part it
// names may lie from the value the program computed. A step of 0 means an exact value.
struct Value {
    long double v = 0;
    long double step = 0;
};

enum class PartKind { inductor, capacitor, resistor };

// What each kind of part is called and measured in: the parts list, the netlist, the fault
// messages and the rounding all name parts from this one table.
struct PartKindInfo {
    PartKind kind;
    char letter;           // as netlists and parts lists name a part: L2, C1
    const char* name;      // "inductor"
    const char* quantity;  // "inductance"
    const char* unit;      // "H"
};
inline constexpr PartKindInfo part_kinds[] = {
    {PartKind::inductor, 'L', "inductor", "inductance", "H"},
    {PartKind::capacitor, 'C', "capacitor", "capacitance", "F"},
    {PartKind::resistor, 'R', "resistor", "resistance", "ohm"},
};
constexpr const PartKindInfo& part_kind(PartKind kind) { return part_kinds[static_cast<int>(kind)]; }
static_assert(part_kind(PartKind::inductor).kind == PartKind::inductor &&
              part_kind(PartKind::capacitor).kind == PartKind::capacitor &&
              part_kind(PartKind::resistor).kind == PartKind::resistor);

struct Part {
    PartKind kind = PartKind::capacitor;
    Value value;  // henrys, farads or ohms
    int line = 0; // session line that printed it, or printed the value a transform made it
                  // from; 0 for a part a rounding or a coupled-resonator design made
};

// A two-terminal network: one part, or members joined in series or in parallel.
struct Network {
    enum class Join { part, series, parallel };
    Join join = Join::part;
    Part part;                     // when join == part
    std::vector<Network> members;  // otherwise
};

enum class Placement { series, shunt };  // in the signal conductor, or across the rails

struct Branch {
    Placement placement = Placement::shunt;
    Network network;
    int position = 0;  // element or section number in the report; in a ladder a transform
                       // made, the branch's number in order from the source
    int line = 0;      // session line of the branch's first value
};

struct Ladder {
    Value source_r;
    std::optional<Value> load_r;    // empty: the far end is open (extreme termination)
    std::vector<Branch> branches;   // source to load
    // An open load has no available power to refer the loss to: it is referred to the
    // open-circuit output at this frequency, where the ladder passes everything. DC for the
    // reports' low-pass ladders; the centre of a band-pass made from one, a frequency far above
    // every part of a high-pass.
    long double open_reference_hz = 0;
};

Network one_part(PartKind kind, Value value, int line = 0);
inline Network inductor(Value v, int line = 0) { return one_part(PartKind::inductor, v, line); }
inline Network capacitor(Value v, int line = 0) { return one_part(PartKind::capacitor, v, line); }
inline Network resistor(Value v, int line = 0) { return one_part(PartKind::resistor, v, line); }

Network series_of(std::vector<Network> members);
Network parallel_of(std::vector<Network> members);

// Every part of a network or of a ladder's branches, source end first, members in order.
// The terminations are not parts: they are the impedances the filter works between.
template <class N, class F>
void for_each_part_of(N& network, F&& f) {
    if (network.join == Network::Join::part) {
        f(network.part);
        return;
    }
    for (auto& m : network.members) for_each_part_of(m, f);
}

template <class F>
void for_each_part(const Ladder& ladder, F&& f) {
    for (const Branch& b : ladder.branches) for_each_part_of(b.network, f);
}

template <class F>
void for_each_part(Ladder& ladder, F&& f) {
    for (Branch& b : ladder.branches) for_each_part_of(b.network, f);
}

std::size_t part_count(const Ladder& ladder);

// What the printed digits of a ladder's values leave open: every printed value (the
// terminations, then the parts in for_each_part order) moved in turn by half a step of its
// last digit, with `f` called on the moved ladder and the value put back after it. Values
// with no printed digits behind them (a step of zero) are left where they are.
template <class F>
void for_each_half_step(Ladder& ladder, F&& f) {
    auto move = [&](Value& value) {
        if (value.step <= 0) return;
        const long double keep = value.v;
        value.v += value.step / 2;
        f();
        value.v = keep;
    };
    move(ladder.source_r);
    if (ladder.load_r) move(*ladder.load_r);
    for_each_part(ladder, [&](Part& p) { move(p.value); });
}

// The inductor and the capacitor of a two-part network of one of each, joined either way (a
// tank or an arm): the resonator form the reports print. Empty for any other network.
template <class P>
struct ResonatorParts {
    P* inductor;
    P* capacitor;
};
using Resonator = ResonatorParts<const Part>;
std::optional<Resonator> resonator_of(const Network& network);
// The same pair with values one may change: a rounding moves both parts of a resonator.
std::optional<ResonatorParts<Part>> resonator_parts(Network& network);

// The resonance of an inductance and a capacitance, in hertz: a resonator's loss pole.
inline long double resonance_hz(long double l, long double c) { return 1 / (2 * pi * std::sqrt(l * c)); }

}  // namespace laddersim
