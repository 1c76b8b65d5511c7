// The ladder drawing of the all-pole low-pass designers. The two columns of asterisks are
// its rails: a rung across them is a shunt capacitor or a termination, an L in the
// right-hand rail a series inductor, and every value stands beside its element with five
// significant digits. The two programs' labels differ only in what follows each "=":
// eqriplp sets the value right after it, bwlp after a blank.
#pragma once

#include <string>
#include <string_view>

#include "lowpass/element_scaling.h"

namespace lowpass {

class LadderDrawing {
public:
    explicit LadderDrawing(std::string_view after_equals);

    // The whole ladder from the source: the resistor R, the elements of the form and, for an
    // equal termination, the load resistor at the far end; an extreme one leaves it open.
    void ladder(float R, Ladder ladder, float N, const ElementTable& L, const ElementTable& C,
                float load) const;

private:
    // The elements between the terminations, from the source: pairs of rungs up to position
    // N - 1, the first of each pair an inductor (L first) or a capacitor (C first); a C-first
    // ladder ends on its capacitor at N; a rail closes the body.
    void l_first_body(float N, const ElementTable& L, const ElementTable& C) const;
    void c_first_body(float N, const ElementTable& L, const ElementTable& C) const;

    void resistor(float ohms) const;
    void rail() const;
    void capacitor(float farads) const;
    void inductor(float henrys) const;

    std::string resistor_label_;
    std::string capacitor_label_;
    std::string inductor_label_;
};

}  // namespace lowpass
