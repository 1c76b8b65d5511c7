// The dialogue that both all-pole low-pass designers share: the rule for the order answer,
// the questions that are asked until a reply fits, the refusals that send a design back to
// its start, and the key wait between designs. Each program keeps its own flow, since the
// two set their blank lines and some prompts apart.
#pragma once

#include <string>
#include <string_view>

namespace lowpass {

inline constexpr std::string_view order_question = "DO YOU KNOW THE ORDER OF THIS LOWPASS (Y/N) ";
inline constexpr std::string_view min_attenuation_question =
    "ENTER THE MINIMUM STOPBAND ATTENUATION (Amin) IN DB ";
inline constexpr std::string_view termination_question =
    "SELECT TERMINATION TYPE ( 1 ) EQUAL OR ( 2 ) EXTREME ";

bool is_whole(float value);

// The order answer is compared as a whole text, letter case included: Y or y names the order,
// N or n leaves it to be found from Amin.
bool order_is_named(std::string_view answer);
bool order_is_to_be_found(std::string_view answer);

// How the order question comes back after a reply that the text rule refuses ("Redo from
// start"): with the question again, or as "? " alone.
enum class Reask { with_question, marker_only };

// Asks the order question until the answer is one of the four.
void ask_order_answer(std::string& answer, Reask reask);

// Asks for the order until it is a whole number from 1 to largest_order: the element
// recurrences and the parity of the ladder are those of a whole order.
void ask_named_order(std::string_view prompt, float& N);

// Asks for Amin, a negative one counting as its magnitude. False, after the refusal, when it
// is not above the ripple Amax: such a filter has no stop band to speak of.
bool ask_min_attenuation(float& Amin, float Amax);

// Asks for the termination type until it is exactly 1 or 2, the two ladders designed.
void ask_termination_type(float& T);

// A blank line and the refusal of a stop-band edge below the pass-band edge.
void refuse_high_pass();
// The refusal of a stop-band edge equal to the pass-band edge.
void refuse_equal_edges();

// After the attenuation line: false, after the line that says why, when the element tables
// cannot hold the order N, or when single rounding leaves the attenuation AS a found order
// reaches just below Amin.
bool order_can_be_built(float N, float AS, float Amin);

// A blank line, the line that names the keys, and the wait for Enter (the next design) or Q.
void wait_for_next_design();

}  // namespace lowpass
