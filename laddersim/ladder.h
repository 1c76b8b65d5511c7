#pragma once
// The ladder as a report draws it: branches from the source end to the load end, between a
// source resistor and a load that is a resistor or open.

#include <optional>
#include <vector>

namespace laddersim {

enum class BranchKind {
    series_inductor,   // L in the signal conductor
    series_capacitor,  // C in the signal conductor
    shunt_capacitor,   // C across the rails
    series_tank,       // L parallel C in the signal conductor: blocks at its resonance
    shunt_arm,         // L in series with C across the rails: shorts at its resonance
};

// A value as a report prints it: the step of its last printed digit bounds how far the part it
// names may lie from the value the program computed. A step of 0 means an exact value.
struct Value {
    long double v = 0;
    long double step = 0;
};

struct Branch {
    BranchKind kind = BranchKind::shunt_capacitor;
    Value L;          // henrys; unused by a capacitor-only branch
    Value C;          // farads; unused by an inductor-only branch
    int position = 0; // position in the report: element number, or elliptic section number
    int line = 0;     // session line of the branch's first value
};

struct Ladder {
    Value source_r;
    std::optional<Value> load_r;  // empty: the far end is open (extreme termination)
    std::vector<Branch> branches; // source to load
};

}  // namespace laddersim
