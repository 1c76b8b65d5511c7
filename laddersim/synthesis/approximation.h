#pragma once
// The all-pole approximations: each response as its defining function and as its poles,
// normalised to 1 rad/s.
//
//  - Butterworth: 1/|H|^2 = 1 + w^2n, maximally flat; 3.01 dB at 1.
//  - Chebyshev: 1/|H|^2 = 1 + eps^2 T_n(w)^2, eps^2 = 10^(ripple/10) - 1: equal ripple in the
//    pass band, whose edge (the end of the ripple) is at 1, as eqriplp has it.
//  - Bessel (Thomson): H = B_n(0)/B_n(s), B_n the Bessel polynomial: maximally flat group
//    delay. Scaled to 3.01 dB at 1, or delay-normalised: a group delay of 1 s at DC.
//  - Gaussian: the Maclaurin family, 1/|H|^2 = sum_{k=0..n} (a w^2)^k / k!, the truncated
//    series of exp(a w^2), with a set for 3.01 dB at 1; as n grows the step response tends to
//    the Gaussian's, with no overshoot to speak of.
//  - Legendre (optimum monotonic, "optimum L"): 1/|H|^2 = 1 + L_n(w^2), the steepest cut-off a
//    monotonic pass band allows; L_n(1) = 1, so 3.01 dB at 1.
//
// And two with finite transmission zeros, as the characteristic function K = F(s)/P(s),
// 1/|H|^2 = 1 + |K(jw)|^2, P(s) the product of (s^2 + w_i^2) over the zeros:
//  - Inverse Chebyshev: 1/|H|^2 = 1 + 1/(eps^2 T_n(1/w)^2), eps^2 = 1/(10^(stop_min/10) - 1):
//    maximally flat pass band, equal ripple in the stop band from its edge at 1.
//  - Elliptic (Cauer): 1/|H|^2 = 1 + eps^2 R_n(w)^2, equal ripple in both bands, the ripple's
//    edge at 1 and the stop band's at 1/selectivity; R_n's zeros sn(2iK/n, k) (odd n) or
//    sn((2i - 1)K/n, k) (even n), its poles 1/(k zero), from the Jacobi elliptic functions.
//    The transfer function's poles come in closed form from the same functions, no root
//    finder: |F|^2 + |P|^2 at each of them is below 1e-83 of its two terms' size, at orders
//    2 to 31, ripples 1 to 1e-16 dB and stop edges 1.05 to 2 (the even forms' poles mapped
//    through g, below, as exactly); the hundred digits less what the Jacobi functions round.
// At an even order these functions (type a) keep a finite loss at infinity, which no ladder of
// inductors and capacitors has. The forms built there are made from them by a bilinear map of
// x = w^2, x_a = g(x), g(1) = 1 (the edge that normalises the response stays), g(inf) = the
// highest loss pole's x: that pole moves to infinity (type b). Type b keeps an elliptic's
// reflection at DC, which equal ends cannot match; type c also has g(0) = the lowest reflection
// zero's x, which moves that zero to DC. K(x) = K_a(g(x)) keeps the ripple and the least
// stop-band loss; the stop edge moves out, and `selectivity` is the edge of the form built.

#include <optional>
#include <string>
#include <vector>

#include "laddersim/synthesis/multiprecision.h"

namespace laddersim::synthesis {

enum class Response { butterworth, chebyshev, bessel, gaussian, legendre, inverse_chebyshev, elliptic };

// The responses with finite transmission zeros.
bool has_finite_zeros(Response r);

// "Butterworth", "Chebyshev", ...
const char* response_name(Response r);
std::optional<Response> response_named(const std::string& name);  // lower case, as typed

// 31: an odd elliptic with 15 loss poles. The synthesis's hundred digits hold the ladder's loss
// to the response within 3e-16 dB there, every response between ends of 1:10, elliptic too
// (multiprecision.h). Above it the Gaussian is refused by the root finder from 32 (a leading
// coefficient that cancels to zero) and the Bessel from 35, so the limit stays at what is needed.
inline constexpr int max_order = 31;

// The modified forms of an even-order elliptic or inverse Chebyshev response, above.
enum class EvenType { b, c };

struct AllPole {
    Response response = Response::butterworth;
    int order = 1;
    long double ripple_db = 0;       // Chebyshev and elliptic
    bool delay_normalised = false;   // Bessel only: 1 s of delay at DC, not 3.01 dB at 1
    long double stop_min_db = 0;     // inverse Chebyshev: the stop band's least loss
    long double selectivity = 0;     // elliptic: the pass band's edge over the stop band's, in (0, 1)
    EvenType even_type = EvenType::b;  // elliptic (b or c) and inverse Chebyshev (b) at even orders
};

// "type b" or "type c" where the response is one of the modified forms; empty otherwise.
std::string even_type_name(const AllPole& a);

struct Approximation {
    AllPole of;                  // the response approximated
    std::vector<Complex> poles;  // in the left half plane, conjugate pairs, normalised
    // |H(0)|^2 against the peak of the pass band: below 1 for an even-order Chebyshev and a
    // type-b elliptic, whose DC lies in a trough of the ripple.
    Real dc_transmission = 1;
    // With finite transmission zeros: their frequencies (one of each pair +-jw, rising), and
    // the characteristic function's numerator F(s), whose leading coefficient is also that of
    // the transfer function's denominator E: E E* = F F* + P P*, P monic.
    std::vector<Real> zeros;
    Polynomial reflection;
    // An all-pole response's transfer function denominator E(s), monic: its poles' product or,
    // for the Bessel response, its scaled polynomial itself. Empty with finite zeros.
    Polynomial denominator;
};

// Whether approximate() finds the poles where the denominator needs none: the Bessel response,
// whose polynomial is its denominator, can leave them out for a synthesis, which takes the
// denominator (a root set of the order's degree, a third of an order-20 design's time).
enum class Poles { found, left_out };

// The degree equation: the (fractional) order a type-a elliptic response needs for the ripple
// and the least stop-band loss with this selectivity.
long double elliptic_degree(long double selectivity, long double ripple_db, long double stop_min_db);

// The selectivity of the type-a function that `a`'s form (its order, even type and
// selectivity) is made from: a's own at an odd order or without finite zeros.
long double type_a_selectivity(const AllPole& a);

// The stop-band loss and the ripple that follow from the other of them, for a's order, even
// type and selectivity.
long double elliptic_stop_min_db(const AllPole& a);
long double elliptic_ripple_db(const AllPole& a, long double stop_min_db);

// The narrowest stop edge (the largest selectivity) a's order, even type and ripple allow with
// this least stop-band loss.
long double elliptic_selectivity(const AllPole& a, long double stop_min_db);

// The poles of the response (but where left out) and its denominator. The order must lie in
// 1..max_order.
Approximation approximate(const AllPole& a, Poles poles = Poles::found);

// 1/|H(jw)|^2 against the pass band's peak, from the response's defining function (not from
// its poles), at w rad/s normalised.
Real inverse_power(const AllPole& a, const Real& w);

// The loss against the pass band's peak, in dB, by the defining function.
long double loss_db(const AllPole& a, long double w);

}  // namespace laddersim::synthesis
