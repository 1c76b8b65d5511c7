#pragma once
// The figures of a design: what its report claims beside what its ladder measures, and the
// verdict on each.

#include <optional>
#include <string>
#include <vector>

#include "laddersim/analysis/measure.h"
#include "laddersim/reading/session.h"

namespace laddersim {

enum class Verdict { agrees, differs, estimate, unclaimed };

struct Figure {
    std::string name;
    std::string unit;                 // as the table shows it
    long double shown = 1;            // factor from SI to the unit shown
    std::optional<Printed> claim;
    bool open = false;                // an open load: nothing to measure
    long double measured = 0;         // SI
    long double tolerance = 0;        // how far the measurement may lie from the claim (an
                                      // estimate's: the claim's own digits only)
    std::optional<long double> rounded;  // measured with parts rounded to a standard series
    Verdict verdict = Verdict::unclaimed;
};

// A figure may lie from its claim by what the printed digits leave open: half a step of the
// claim's last digit, plus, to first order, what half a step of the last digit of every
// printed part value moves the measurement by.
// With `found`, an untransformed design's searches of its printed ladder are handed back, for
// the requirement's search of the same bands (compliance.h).
struct Found;
std::vector<Figure> measure_figures(const Design& design, const Ladder* rounded = nullptr,
                                    std::optional<Found>* found = nullptr);

// The bands of a design as the measurements see them; a band-pass or band-stop has a side
// below its centre (0) and one above (1), every other design one side.
Bands bands_of(const Design& design);
Bands bands_of(const Design& design, std::size_t side);
std::size_t side_count(const Design& design);

// The loss the report's figures are counted from: 0 dB between resistors, the pass-band peak
// with an open load.
long double peak_reference(const Response& response, const Bands& bands);

// A loss pole of the report before and after the rounding, named by the section that carries it.
struct MovedLossPole {
    std::size_t branch;
    long double exact_hz, rounded_hz;
};

// The figure table's loss poles, each given to the branch of the printed ladder that has a zero
// where the table measured it (the table's rounded value is that same branch's zero in the
// rounded ladder); source end first, each branch's rising. A band-stop's branches tuned to its
// centre block there too, but that is the image of the low-pass's zero at infinity, which no
// report counts among its poles.
std::vector<MovedLossPole> moved_loss_poles(const Ladder& printed, const std::vector<Figure>& figures);

bool all_agree(const std::vector<Figure>& figures);

}  // namespace laddersim
