#pragma once
// A ladder's response held to a requirement: its ripple and stop-band minimum as the
// requirement defines them, found fast enough for thousands of trial ladders.

#include <optional>
#include <vector>

#include "laddersim/analysis/requirement.h"
#include "laddersim/engine/response.h"

namespace laddersim {

// A loss beyond any a figure reports: a transmission zero hit on the dot reads as this, so
// that no measurement, spread or envelope becomes infinite.
inline constexpr long double loss_ceiling_db = 1000;
long double bounded_loss_db(const Response& response, long double f_hz);

struct Compliance {
    long double ripple_db = 0;       // greatest less least loss over the pass bands
    long double stop_min_db = 0;     // least stop-band loss less the least pass-band loss
    long double least_pass_db = 0;   // the least pass-band loss itself
    bool meets = false;
};

// Where the searches of a ladder split the stop bands: the resonances of its branches that
// block the path (a shunt branch's series resonance, a series branch's parallel one), which
// are its transmission zeros, rising. A transformed elliptic ladder has two for each of its
// low-pass's, at their images, where none of its LC pairs resonates.
std::vector<long double> resonances_hz(const Ladder& ladder);

// The same, branch by branch from the source (empty for a branch that has none), each rising.
std::vector<std::vector<long double>> branch_zeros_hz(const Ladder& ladder);

// How a ladder is searched: fixed per ladder shape and requirement, so that the trials of a
// tolerance run share it.
struct PassSeed {
    std::size_t at;  // the sample
    bool peak;       // a peak, else a dip
};
struct Search {
    std::vector<std::vector<long double>> pass_hz;  // the samples across each pass band
    std::vector<long double> resonances_hz;
    // Where a nominal ladder's samples of each pass band peak and dip (indices into pass_hz),
    // when the search of a ladder near it starts from there; empty: every sample is taken.
    std::vector<std::vector<PassSeed>> pass_seeds;
};
Search search_for(const Ladder& ladder, const Requirement& requirement);

// Seeds the pass-band searches of ladders near `nominal` (trials of its parts) with the
// nominal's own peaks and dips: a trial's ripples lie near them, so each is found by climbing
// the trial's samples from there, and the samples between are not taken. A trial whose peaks
// and dips do not follow the nominal's in order has all its samples taken.
void seed_pass_bands(Search& search, const Response& nominal, const Requirement& requirement);

// Where the ripple and the stop-band minimum were found: every pass-band peak and dip and
// every stop-band dip (a band's end among them where the extreme lies there).
struct Extremes {
    std::vector<long double> peaks_hz, dips_hz, stop_dips_hz;
};

// With `where`, the places of the extremes too.
Compliance compliance(const Response& response, const Requirement& requirement,
                      const Search& search, Extremes* where = nullptr);

// A ladder a little way from one searched (its printed digits moved by half a step): each
// extreme taken where the first ladder's lay. An extremum moves to first order by its value
// there, for its slope is zero; what it misses is of the order of the square of the move.
// For half a step of the printed digits that is well under 1% of the change (0.2% on a
// 15-zero ladder whose dips crowd against FS = 1.05 FC; tests/figures_band_search_test.cpp
// holds it to 1%). The loss at those places comes from the batch call: its error (engine/
// response.h, 1e-10 dB in the pass band, 2.4e-9 dB at 140 dB) is a millionth or less of what a
// half step moves them, far below the two digits a spread is shown to.
Compliance compliance_near(const Response& response, const Requirement& requirement,
                           const Extremes& near);

// The places of the extremes in one list, as compliance_near measures them: the peaks, the
// dips, then the stop-band dips. And the compliance of a ladder near the one searched from its
// batch loss there, which compliance_near takes.
std::vector<long double> places_hz(const Extremes& near);
Compliance compliance_at(const Requirement& requirement, const Extremes& near, const std::vector<long double>& loss_db);

// The same for a ladder with its own resonances.
Compliance compliance(const Ladder& ladder, const Losses& losses, const Requirement& requirement);

// The least return loss over the pass bands, -20 log10 |S11| in dB: where the ladder
// reflects most of what the source offers. A ladder of inductors and capacitors passes all it
// does not reflect (|S11|^2 + |S21|^2 = 1 between its terminations), so its least return
// loss lies where its loss is greatest: given the places of a search of the loss of that
// ladder (`searched`, `response` its lossless response), only those are read. Otherwise the
// pass bands are searched.
long double least_return_loss_db(const Response& response, const Requirement& requirement,
                                 const Search& search);

// The standing-wave ratio a return loss means.
long double vswr_of(long double return_loss_db);

// A ladder searched once against a requirement's bands: how it is searched, what it keeps
// and where its extremes lie. The slack's spread and the printed verdict share it; neither
// depends on the limits, which only the verdict (`meets`) reads.
struct Searched {
    Search search;  // its pass-band samples laid only where the pass bands were searched
    Compliance compliance;
    Extremes where;
};
Searched searched(const Ladder& ladder, const Requirement& requirement);

// The extremes of a ladder over one pass band and the stop band beyond it, found by another
// search of the same bands that resolves them more finely (the figure table's): the greatest
// and least loss of the pass band and their places, and the stop band's least loss and its
// places with the transmission zeros that split it, where that band was searched.
struct Found {
    long double pass_max_db = 0, pass_min_db = 0;
    std::vector<long double> peaks_hz, dips_hz;
    std::optional<long double> stop_min_db;
    std::vector<long double> stop_dips_hz, zeros_hz;
    // The ladder's printed values moved by half a step, one at a time in the order
    // for_each_half_step takes them: each moved ladder's batch loss at the places above
    // (places_hz), as the figure table's spread measured it.
    std::optional<std::vector<std::vector<long double>>> moved_loss_db;
};

// The same search taken from what was found: the pass band's where the requirement has that one
// pass band and no transmission zero lies in it, the stop band's where the zeros found are the
// ladder's own in its stop band; what was not found is searched.
Searched searched(const Ladder& ladder, const Requirement& requirement, const Found& found);

// The least return loss of a ladder searched so (see above).
long double least_return_loss_db(const Ladder& ladder, const Response& response, const Requirement& requirement,
                                 const Searched& searched);

// What the printed digits of a ladder's values leave open in its ripple and stop-band
// minimum: every printed value moved by half a step of its last digit, the moves added
// without regard to sign (to first order); the larger of the two figures. `exact` is the one
// search of the printed ladder against the requirement's bands; each moved ladder is
// measured near it.
long double printed_digits_spread_db(const Ladder& ladder, const Requirement& requirement,
                                     const Searched& exact);
// The same from the moved ladders' batch loss at exact.where (places_hz), one list a move,
// where they were measured already.
long double printed_digits_spread_db(const Requirement& requirement, const Searched& exact,
                                     const std::vector<std::vector<long double>>& moved_loss_db);

// Whether measured figures meet the requirement.
bool meets(const Requirement& r, long double ripple_db, long double stop_min_db);

}  // namespace laddersim
