/*
 * Turns a short recipe, a program with the answers typed into it and an optional transformation,
 * into a ladder design that tests can use. design_of obtains the program's session for those
 * answers, reads it back, takes the first design and transforms it where a kind is set. The
 * constants hold recipes only, so defining them produces no session and a test pays only for the
 * forms it passes to design_of.
 */
#pragma once
// A design of every ladder form, from a real session of the programs: tanks in series, arms
// to ground, an open load, a single part, and the transformed forms (band-pass, coupled,
// band-stop).

#include <optional>
#include <sstream>

#include "laddersim/analysis/transformed_design.h"
#include "laddersim/reading/session.h"
#include "laddersim/tests/run.h"

namespace laddersim::test {

struct Form {
    const char* name;
    const char* program;
    const char* typed;
    // With no kind set, the fields below are ignored and the design stays as the session gave it.
    std::optional<TransformKind> kind = std::nullopt;
    long double f1 = 0, f2 = 0;
    std::optional<long double> coupled_l = std::nullopt;
};

inline Design design_of(const Form& f) {
    std::istringstream in(session(f.program, f.typed));
    // at(0) throws when the session yields no design, so a recipe that stops working fails here
    // rather than passing on an empty ladder.
    Design d = read_session(in).at(0);
    if (f.kind) d = transformed_design(d, *f.kind, f.f1, f.f2, f.coupled_l);
    return d;
}

inline const Form elliptic{"elliptic", CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq"};
inline const Form elliptic_high_pass{"elliptic-high-pass", CAUERDSN_PROGRAM, "1.2\n1\n2\n50\n600\nq"};
inline const Form fifteen_zeros{"fifteen-zeros", CAUERDSN_PROGRAM, "1\n1.05\n15\n80\n600\nq"};
// The last answer before q picks the termination: 2 leaves the load open, 1 does not.
inline const Form equal_ripple_open{"equal-ripple-open", EQRIPLP_PROGRAM, "1000\n0.5\ny\n5\n2000\n50\n2\nq"};
inline const Form flat{"flat", BWLP_PROGRAM, "1000\nN\n40\n2000\n50\n1\nq"};
inline const Form flat_open{"flat-open", BWLP_PROGRAM, "1000\nN\n40\n2000\n50\n2\nq"};
inline const Form one_capacitor{"one-capacitor", BWLP_PROGRAM, "1000\ny\n1\n2000\n50\n1\nq"};
inline const Form band_pass{"band-pass", EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq",
                            TransformKind::band_pass, 10.5e6L, 10.9e6L};
// Same prototype and band as band_pass; only the coupled_l of 1e-6 differs, so the two forms can
// be compared directly.
inline const Form coupled{"coupled", EQRIPLP_PROGRAM, "10000\n0.1\ny\n5\n20000\n50\n1\nq",
                          TransformKind::band_pass, 10.5e6L, 10.9e6L, 1e-6L};
inline const Form band_stop{"band-stop", CAUERDSN_PROGRAM, "1\n1.2\n3\n50\n600\nq", TransformKind::band_stop, 1000, 3000};
// Long ladders, which a picture folds into rows.
inline const Form coupled_nine{"coupled-nine", EQRIPLP_PROGRAM, "10000\n0.1\ny\n9\n20000\n50\n1\nq",
                               TransformKind::band_pass, 10.5e6L, 10.9e6L, 1e-6L};
inline const Form band_stop_thirty{"band-stop-thirty", EQRIPLP_PROGRAM, "1000\n0.5\ny\n15\n2000\n50\n1\nq",
                                   TransformKind::band_stop, 1000, 3000};

}  // namespace laddersim::test
