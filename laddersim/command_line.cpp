/*
 * Turns the program's arguments into a checked Options, driven by one table of option rows.
 * parse_command_line finds the row of an option, read_argument converts its text by the row's kind
 * and range, and the row's store function writes the value into Options. Rules between options
 * wait until all arguments are read, so that their order does not matter. The same rows give the
 * usage text, the ranges named in refusals and the list of output files, while trim_plan later
 * matches a trim request to an actual ladder. Refusals are thrown as UsageError.
 */
#include "laddersim/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"

namespace laddersim {

// The text is converted without a check against the engine's frequency limits; the readers of Q@F
// and of trim targets below compare the result with them.
std::optional<long double> parse_frequency(std::string_view text) { return prefixed_value(text, "Hz"); }

namespace {

// Stands for no upper limit in a whole-number row: range_text recognises it and prints the lower
// end alone. It is also the largest value that still fits the int such a row is stored in.
constexpr int unbounded = std::numeric_limits<int>::max();
constexpr long double largest_q = 1e9L;  // beyond it a part is lossless to every printed digit

// ---------------------------------------------------------------- reading one argument

std::optional<long double> in_range(const OptionRow& row, std::optional<long double> v) {
    // A value that could not be read passes through as empty, so callers can chain this after a
    // parse. With above_low the lower end itself is refused: a Q of 0 fails, a Q of 1e9 passes.
    if (!v || *v < row.low || *v > row.high || (row.above_low && *v == row.low)) return std::nullopt;
    return v;
}

// The range is left to the caller, which can then tell a text that is no quantity from a quantity
// out of range and word the two refusals differently.
std::optional<long double> quantity(const OptionRow& row, std::string_view text) {
    // A quantity is positive, but a row whose range starts at 0 (a source of no resistance)
    // takes a plain 0 too.
    if (row.low == 0 && !row.above_low && plain_number(text) == 0.0L) return 0.0L;
    return prefixed_value(text, row.unit);
}

// "80" or "80@1k": a Q, constant or given at a frequency.
std::optional<Quality> quality(const OptionRow& row, std::string_view text) {
    // Without an "@" the position is npos, and substr then takes the whole text as the Q.
    const auto at = text.find('@');
    const auto q = in_range(row, plain_number(text.substr(0, at)));
    if (!q) return std::nullopt;
    // A Q without a frequency is stored with the frequency at 0, which marks it as constant.
    if (at == std::string_view::npos) return Quality{*q, 0};
    const auto f = parse_frequency(text.substr(at + 1));
    if (!f || *f < lowest_frequency_hz || *f > highest_frequency_hz) return std::nullopt;
    return Quality{*q, *f};
}

// "5%": a fraction within the row's range of percentages.
std::optional<long double> percentage(const OptionRow& row, std::string_view text) {
    // The percent sign is required, so a bare 5 is refused instead of being taken for 5 or for
    // 500%. The test for an empty text must come first, as back() needs a character.
    if (text.empty() || text.back() != '%') return std::nullopt;
    const auto v = in_range(row, plain_number(text.substr(0, text.size() - 1)));
    if (!v) return std::nullopt;
    // The row's limits are in percent, so the range is checked before the division: 5% is held to
    // the row as 5 and returned as 0.05.
    return *v / 100;
}

// "5%" for every L and C, or "L=5%,C=2%" per kind (a kind not named has none).
std::optional<Tolerance> tolerance(const OptionRow& row, std::string_view text) {
    // The single form is tried first and sets both kinds. Its uniform distribution is a starting
    // value, which check_together replaces when --distribution is given.
    if (const auto all = percentage(row, text)) return Tolerance{*all, *all, Distribution::uniform};
    Tolerance t;
    bool l = false, c = false;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The text moves past the item before the item is read, so an early return is the sole way
        // out of the loop until the text is used up.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // A trailing comma, as in "L=5%,", would otherwise end the loop unnoticed, since nothing
        // is left to read after it.
        if (comma != std::string_view::npos && text.empty()) return std::nullopt;
        // Three characters are the least that hold a letter, "=" and something to read, and the
        // length test comes first so that item[1] exists.
        if (item.size() < 3 || item[1] != '=') return std::nullopt;
        const auto v = percentage(row, item.substr(2));
        if (!v) return std::nullopt;
        // A kind named twice fails both tests and falls through to the refusal: "L=5%,L=2%" is an
        // error, not a case of the last one winning.
        if ((item[0] == 'L' || item[0] == 'l') && !l) {
            t.inductor = *v;
            l = true;
        } else if ((item[0] == 'C' || item[0] == 'c') && !c) {
            t.capacitor = *v;
            c = true;
        } else {
            return std::nullopt;
        }
    }
    // An empty text skips the loop altogether and is refused here.
    if (!l && !c) return std::nullopt;
    return t;
}

// "C", "L", or "CS1@2.23k,CS2", each followed by ":10%" for a range if wished.
std::optional<TrimRequest> trim_request(const OptionRow& row, std::string_view text) {
    TrimRequest t;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        t.range = percentage(row, text.substr(colon + 1));
        if (!t.range || *t.range <= 0) return std::nullopt;
        text = text.substr(0, colon);
    }
    // These single letters are taken as kinds before names are considered, in either case. Part
    // names, in contrast, are later matched exactly as typed.
    if (text == "L" || text == "l") {
        t.by = TrimRequest::By::inductor;
    } else if (text == "C" || text == "c") {
        t.by = TrimRequest::By::capacitor;
    } else {
        t.by = TrimRequest::By::named;
        for (;;) {
            const auto comma = text.find(',');
            const std::string_view item = text.substr(0, comma);
            const auto at = item.find('@');
            // An empty target is not an error: trim_plan fills it with the resonance of the
            // ladder's own values.
            std::optional<long double> target;
            if (at != std::string_view::npos) {
                target = parse_frequency(item.substr(at + 1));
                if (!target || *target < lowest_frequency_hz || *target > highest_frequency_hz) return std::nullopt;
            }
            const std::string_view name = item.substr(0, at);
            // Catches "@2k" as well as a trailing comma: "CS1," leaves an empty text, and the next
            // turn finds an empty name in it.
            if (name.empty()) return std::nullopt;
            t.parts.emplace_back(std::string(name), target);
            if (comma == std::string_view::npos) break;
            text = text.substr(comma + 1);
        }
    }
    return t;
}

// Splits the row's "a|b|c" into views of the row's own text, without copies. Their order matters:
// read_argument returns a word's place in this list, and the store functions use that place as an
// index.
std::vector<std::string_view> choices_of(const OptionRow& row) {
    std::vector<std::string_view> out;
    for (std::string_view rest = row.choices; !rest.empty();) {
        const auto bar = rest.find('|');
        out.push_back(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    return out;
}

// "E12, E24 or E96".
std::string choices_text(const OptionRow& row) {
    // The last word is joined by "or" and the ones between by commas, so "1|2" reads "1 or 2".
    const auto words = choices_of(row);
    std::string s;
    for (std::size_t k = 0; k < words.size(); ++k)
        s.append(k == 0 ? "" : k + 1 == words.size() ? " or " : ", ").append(words[k]);
    return s;
}

// Puts the row's limits in place of the first "{range}", whose length is the 7 below. Help and
// refusals both pass through here, so a changed limit shows in both without touching their
// wording.
std::string with_range(std::string_view text, const OptionRow& row) {
    std::string s(text);
    if (const auto at = s.find("{range}"); at != std::string::npos) s.replace(at, 7, range_text(row));
    return s;
}

// What a refusal says the option takes.
std::string takes_text(const OptionRow& row) {
    // The row's own wording wins. Failing that, a word option lists its choices, and the other
    // kinds give what they take followed by the range.
    if (!row.takes.empty()) return with_range(row.takes, row);
    if (row.kind == ArgumentKind::word) return choices_text(row);
    return std::string(row.what) + ' ' + range_text(row);
}

// A text that is not the option's kind of argument.
[[noreturn]] void refuse(const OptionRow& row, const std::string& text) {
    throw UsageError(std::string(row.name) + " takes " + takes_text(row) + ", not '" + text + "'");
}

// One of the right kind, beyond the option's range: the range is named.
[[noreturn]] void refuse_range(const OptionRow& row, const std::string& text) {
    // Worded from the row's description and not from its takes text, because that text may hold
    // examples alone: --from with a malformed text is shown "such as 200, 10k or 1.5M", but with a
    // frequency out of bounds it names the bounds.
    throw UsageError(std::string(row.name) + " takes " + std::string(row.what) + ' ' + range_text(row) + ", not '" +
                     text + "'");
}

// The argument read, or its refusal: empty when it is not the option's kind of argument.
template <class T>
T taken(const OptionRow& row, const std::string& text, std::optional<T> read) {
    // refuse does not return, so the value is there when it is moved out below.
    if (!read) refuse(row, text);
    return *std::move(read);
}

// Converts the argument by the row's kind and fills the matching field of the value: choice,
// whole, number, upper, quality, tolerance or trim. The text as typed is kept beside it for file
// names and for rows that do their own reading. A bad argument throws, so store is not reached
// with a half-read value.
OptionValue read_argument(const OptionRow& row, const std::string& text) {
    OptionValue v;
    v.text = text;
    switch (row.kind) {
    case ArgumentKind::none:
    // Free text is not checked here; the store functions of --show, --loss-range and --load-ohms
    // parse it and throw their own refusals.
    case ArgumentKind::text: break;
    case ArgumentKind::file:
        // An empty name can arrive as "--svg=" or as an empty argument from the shell.
        if (text.empty()) throw UsageError(std::string(row.name) + " needs a file name");
        break;
    case ArgumentKind::word: {
        const auto words = choices_of(row);
        // The match is exact, including case: "e12" is not E12.
        const auto at = std::find(words.begin(), words.end(), text);
        if (at == words.end()) refuse(row, text);
        v.choice = static_cast<std::size_t>(at - words.begin());
        break;
    }
    case ArgumentKind::whole: {
        // from_chars stops at the first character it cannot use and reports a number too large for
        // the field. The test below therefore looks at the error code and also at whether the
        // whole text was used, which refuses "12x". The limits are compared as long double, the
        // type the row keeps them in.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v.whole);
        if (!whole_number_text(text) || error != std::errc() || end != text.data() + text.size() ||
            static_cast<long double>(v.whole) < row.low || static_cast<long double>(v.whole) > row.high)
            refuse(row, text);
        // The whole number is given as a long double too, so that number is filled as it is for
        // the other numeric kinds.
        v.number = static_cast<long double>(v.whole);
        break;
    }
    case ArgumentKind::number:
    case ArgumentKind::quantity: {
        const std::optional<long double> n =
            row.kind == ArgumentKind::number ? plain_number(text) : quantity(row, text);
        // Two separate refusals: this one for a text that is no number, the next for a number
        // beyond the row's limits.
        if (!n) refuse(row, text);
        if (!in_range(row, n)) refuse_range(row, text);
        v.number = *n;
        break;
    }
    case ArgumentKind::pair: {
        // With no comma both ends stay empty, and the one test below refuses the text as a whole.
        const auto comma = text.find(',');
        const std::optional<long double> f1 =
            comma == std::string::npos ? std::nullopt : quantity(row, std::string_view(text).substr(0, comma));
        const std::optional<long double> f2 =
            comma == std::string::npos ? std::nullopt : quantity(row, std::string_view(text).substr(comma + 1));
        if (!f1 || !f2) refuse(row, text);
        // Both ends are held to the same limits; a pair with one end outside is refused entirely.
        if (!in_range(row, f1) || !in_range(row, f2)) refuse_range(row, text);
        // Equal ends are refused too, as a band from 10M to 10M has no width.
        if (!(*f1 < *f2)) throw UsageError(std::string(row.name) + " takes F1 below F2, not '" + text + "'");
        v.number = *f1;
        v.upper = *f2;
        break;
    }
    case ArgumentKind::quantities: {
        // One quantity or a pair, read as the row of that kind would read it.
        OptionRow one_or_two = row;
        // A copy of the row with the kind narrowed is read by calling this function again. The
        // narrowed kind is never quantities, so the recursion goes one level deep. After a single
        // quantity upper is left as it was, which is how --stop-edge tells one edge from two.
        one_or_two.kind = text.find(',') == std::string::npos ? ArgumentKind::quantity : ArgumentKind::pair;
        v = read_argument(one_or_two, text);
        break;
    }
    // These three readers check their own ranges and return empty for any failure, so a value out
    // of range gets the same refusal as a malformed one.
    case ArgumentKind::quality: v.quality = taken(row, text, quality(row, text)); break;
    case ArgumentKind::tolerance: v.tolerance = taken(row, text, tolerance(row, text)); break;
    case ArgumentKind::trim: v.trim = taken(row, text, trim_request(row, text)); break;
    }
    return v;
}

// ---------------------------------------------------------------- the table

void one_transform(Options& o, TransformKind kind, long double f1, long double f2) {
    // Also refuses the same option given twice. The coupled inductance is left empty here because
    // --coupled may come before or after the band; check_together joins the two.
    if (o.transform_request) throw UsageError("one of --high-pass, --band-pass and --band-stop at a time");
    o.transform_request = TransformRequest{kind, f1, f2, std::nullopt};
}

// Indexed by the place of the word in the --distribution row, so the order here must follow that
// row's choices.
constexpr Distribution distribution_by_choice[] = {Distribution::uniform, Distribution::normal};

// The choices of --response, in the order of its row.
constexpr synthesis::Response response_by_choice[] = {synthesis::Response::butterworth, synthesis::Response::chebyshev,
                                                      synthesis::Response::bessel, synthesis::Response::gaussian,
                                                      synthesis::Response::legendre, synthesis::Response::inverse_chebyshev,
                                                      synthesis::Response::elliptic};

// A design option as given: stored, and named for the check that --response came too.
template <class F>
void requirement(Options& o, std::string_view name, F&& store) {
    // Besides storing the value, the name is noted in the order given. That lets
    // check_requirements name the first such option when --response is missing. An option given
    // again overwrites its value.
    store(o.asked);
    o.asked.given.push_back(name);
}

// "loss,delay,s11": the quantities --show names, each once.
std::vector<Quantity> shown_quantities(const std::string& text) {
    static constexpr std::pair<std::string_view, Quantity> names[] = {
        {"loss", Quantity::loss}, {"delay", Quantity::delay}, {"s11", Quantity::s11},
        {"vswr", Quantity::vswr}, {"phase", Quantity::phase}};
    // The start of the refusal, to which the whole text is appended, so the user sees the list as
    // typed and not just the word that failed.
    const std::string takes = "--show takes loss, delay, s11, vswr or phase, several apart by commas, not '";
    std::vector<Quantity> shown;
    std::string_view rest = text;
    for (;;) {
        const auto comma = rest.find(',');
        const std::string_view word = rest.substr(0, comma);
        const auto* at = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == word; });
        // An empty word matches no name, so an empty list, a doubled comma and a trailing comma
        // all end here.
        if (at == std::end(names)) throw UsageError(takes + text + "'");
        // The quantities are kept in the order given, one panel to each, so a second mention would
        // ask for the same panel again.
        if (std::find(shown.begin(), shown.end(), at->second) != shown.end())
            throw UsageError("--show names " + std::string(word) + " twice in '" + text + "'");
        shown.push_back(at->second);
        if (comma == std::string_view::npos) return shown;
        rest = rest.substr(comma + 1);
    }
}

// "20,80": the ends of the loss axis in dB.
std::pair<long double, long double> loss_range(const std::string& text) {
    const auto comma = text.find(',');
    const std::optional<long double> lo = comma == std::string::npos ? std::nullopt : plain_number(text.substr(0, comma));
    const std::optional<long double> hi = comma == std::string::npos ? std::nullopt : plain_number(text.substr(comma + 1));
    // LO needs no upper check of its own: the next test puts it below HI, which is at most 1000.
    if (!lo || !hi || *hi > 1000) throw UsageError("--loss-range takes two losses LO,HI in dB from 0 to 1000, not '" + text + "'");
    if (!(*lo < *hi)) throw UsageError("--loss-range takes LO below HI, not '" + text + "'");
    return {*lo, *hi};
}

using K = ArgumentKind;
using V = const OptionValue&;

// Frequencies and inductances: the range the engine takes once a low-pass is moved there.
constexpr long double f_lo = lowest_frequency_hz, f_hi = highest_frequency_hz;

// The order of the rows is the order of the usage text, and a heading opens a new group there.
// Rows whose option writes a file also have an output function that returns the stored name;
// --measured has none, because its file is read. A row's range serves three purposes at once: the
// check, the refusal and the help. A new option needs a row here, and a check below if it depends
// on other options.
const OptionRow table[] = {
    {.name = "--plot", .help = "also print a text plot of the loss against frequency",
     .store = [](Options& o, V) { o.plot = true; }},
    {.name = "--svg", .argument = "FILE", .kind = K::file,
     .help = "write the plot of the loss and group delay (or what --show names) as an SVG file",
     .store = [](Options& o, V v) { o.svg = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.svg; }},
    {.name = "--spice", .argument = "FILE", .kind = K::file,
     .help = "write an ngspice netlist with an .ac analysis",
     .store = [](Options& o, V v) { o.spice = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.spice; }},
    {.name = "--series", .argument = "SERIES", .kind = K::word, .choices = "E12|E24|E96",
     .help = "round every inductor and capacitor to E12, E24 or E96, list the parts, and show the "
             "response with them beside the exact",
     .store = [](Options& o, V v) { o.series = series_named(v.text); }},
    {.name = "--design", .argument = "N", .kind = K::whole, .what = "a whole number", .low = 1,
     .high = unbounded, .help = "take only the Nth report of the session",
     .store = [](Options& o, V v) { o.design = static_cast<int>(v.whole); }},
    {.name = "--csv", .argument = "FILE", .kind = K::file,
     .help = "write the data behind the plots: what they show (--show) at each frequency",
     .store = [](Options& o, V v) { o.csv = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.csv; }},
    {.name = "--from", .argument = "F", .kind = K::quantity, .what = "a frequency", .unit = "Hz", .low = f_lo,
     .high = f_hi, .help = "the lowest frequency the plots cover, in Hz: 200, 10k, 1.5M",
     .takes = "a frequency such as 200, 10k or 1.5M",
     .store = [](Options& o, V v) { o.view.from_hz = v.number; }},
    {.name = "--to", .argument = "F", .kind = K::quantity, .what = "a frequency", .unit = "Hz", .low = f_lo,
     .high = f_hi, .help = "the highest frequency the plots cover",
     .takes = "a frequency such as 200, 10k or 1.5M",
     .store = [](Options& o, V v) { o.view.to_hz = v.number; }},
    // Fewer samples draw straight lines across the lobes between crowded poles: the 15-zero
    // ladder at FS/FC 1.05, the most crowded the programs print, shows lobes 5-20 dB too deep
    // and half its delay peak at 201 points over its view, and its true curves at the default.
    // The plots add the loss poles to the sweep besides.
    {.name = "--points", .argument = "N", .kind = K::whole, .what = "a whole number", .low = default_points,
     .high = 100000, .help = "how many frequencies the plots sample, {range}",
     .store = [](Options& o, V v) { o.view.points = static_cast<int>(v.whole); }},
    {.name = "--show", .argument = "LIST", .kind = K::text,
     .help = "what the plots and the CSV show, each on a panel of its own, in the order given: loss, delay, "
             "s11 (S11 in dB), vswr, phase (of S21, unwrapped); loss,delay by default",
     .store = [](Options& o, V v) {
         // Assigned and not appended, so a later --show replaces the earlier list.
         o.view.shown = shown_quantities(v.text);
         // Set for any list given, even one equal to the default, which the list alone would not
         // reveal.
         o.view.shown_asked = true;
     }},
    {.name = "--mark", .argument = "F", .kind = K::quantity, .what = "a frequency", .unit = "Hz", .low = f_lo,
     .high = f_hi, .help = "print the loss, return loss, phase and delay at F after the table and mark F on "
                           "every panel; again for more marks",
     .takes = "a frequency such as 200, 10k or 1.5M",
     .store = [](Options& o, V v) {
         // The number and the text as typed are added together, so the same index in both lists is
         // the same mark. Unlike most options, a repeated one adds to the earlier ones.
         o.view.marks_hz.push_back(v.number);
         o.marks_given.push_back(v.text);
     }},
    {.name = "--loss-range", .argument = "LO,HI", .kind = K::text, .what = "two losses in dB", .unit = "dB",
     .low = 0, .high = 1000, .help = "the loss axis from LO to HI dB, {range}, LO below HI",
     .store = [](Options& o, V v) { o.view.loss_range_db = loss_range(v.text); }},
    {.name = "--linear-pass-band", .help = "draw the pass-band panels on a linear frequency axis",
     .store = [](Options& o, V) { o.view.linear_pass_band = true; }},

    {.name = "--high-pass", .argument = "F", .kind = K::quantity, .what = "a frequency", .unit = "Hz",
     .low = f_lo, .high = f_hi, .help = "the high-pass whose pass band starts at F, from the low-pass",
     .takes = "a frequency in Hz (such as 10.7M)",
     .store = [](Options& o, V v) { one_transform(o, TransformKind::high_pass, v.number, 0); },
     .heading = ""},
    {.name = "--band-pass", .argument = "F1,F2", .kind = K::pair, .what = "frequencies", .unit = "Hz",
     .low = f_lo, .high = f_hi, .help = "the band-pass from F1 to F2, from the low-pass",
     .takes = "two frequencies F1,F2 in Hz (such as 10.5M,10.9M)",
     .store = [](Options& o, V v) { one_transform(o, TransformKind::band_pass, v.number, v.upper); }},
    {.name = "--band-stop", .argument = "F1,F2", .kind = K::pair, .what = "frequencies", .unit = "Hz",
     .low = f_lo, .high = f_hi, .help = "the band-stop whose pass bands end at F1 and start at F2",
     .takes = "two frequencies F1,F2 in Hz (such as 10.5M,10.9M)",
     .store = [](Options& o, V v) { one_transform(o, TransformKind::band_stop, v.number, v.upper); }},
    {.name = "--coupled", .argument = "L", .kind = K::quantity, .what = "an inductance", .unit = "H",
     .low = 1e-12L, .high = 1e3L,
     .help = "with --band-pass, the narrow-band form of an all-pole low-pass: resonators of L henrys "
             "coupled by capacitors",
     .takes = "an inductance in henrys (such as 1u or 470nH)",
     .store = [](Options& o, V v) { o.coupled_l_h = v.number; }},
    {.name = "--help", .also = "-h", .help = "show this text", .store = [](Options& o, V) { o.help = true; }},
    {.name = "--version", .help = "show the version", .store = [](Options& o, V) { o.version = true; }},

    {.name = "--q-inductor", .argument = "Q[@F]", .kind = K::quality, .low = 0, .high = largest_q,
     .above_low = true, .help = "unloaded Q of every inductor, constant or given at F Hz",
     .takes = "a Q {range}, or Q@F for a Q at frequency F (80@1k)",
     .store = [](Options& o, V v) { o.real.losses.inductor = v.quality; },
     .heading = "Real parts, held to the requirement the report states (or to your own limits):"},
    {.name = "--q-capacitor", .argument = "Q[@F]", .kind = K::quality, .low = 0, .high = largest_q,
     .above_low = true, .help = "unloaded Q of every capacitor, the same way",
     .takes = "a Q {range}, or Q@F for a Q at frequency F (80@1k)",
     .store = [](Options& o, V v) { o.real.losses.capacitor = v.quality; }},
    {.name = "--tolerance", .argument = "T", .kind = K::tolerance, .unit = "%", .low = 0,
     .high = 100 * max_tolerance,
     .help = "every L and C off by up to T (5%, or L=5%,C=2%): prints the yield",
     .takes = "a percentage {range} such as 5%, or one per kind such as L=5%,C=2%",
     .store = [](Options& o, V v) { o.real.tolerance = v.tolerance; }},
    {.name = "--trials", .argument = "N", .kind = K::whole, .what = "a whole number", .low = 1,
     .high = RealPartsOptions::max_trials, .help = "trials of the tolerance run, {range} (1000)",
     .store = [](Options& o, V v) { o.real.trials = static_cast<int>(v.whole); }},
    {.name = "--seed", .argument = "S", .kind = K::whole, .what = "a whole number", .low = 0,
     .high = static_cast<long double>(std::numeric_limits<std::uint64_t>::max()),
     .help = "seed of its random numbers (1): the same seed, the same figures",
     .store = [](Options& o, V v) { o.real.seed = v.whole; }},
    {.name = "--distribution", .argument = "uniform|normal", .kind = K::word, .choices = "uniform|normal",
     .help = "how a part is drawn (uniform; normal: T is 3 sigma)",
     .store = [](Options& o, V v) { o.real.distribution = distribution_by_choice[v.choice]; }},
    {.name = "--trim", .argument = "WHAT[:R]", .kind = K::trim, .unit = "%", .low = 0, .high = 100 * max_tolerance,
     .above_low = true,
     .help = "with --tolerance, trim each trial before it is judged: L or C (every resonator by its inductor or "
             "capacitor, to its resonance), or named parts with targets (CS1@2.23k,CS2), within +-R (as far as each trial needs)",
     .takes = "L, C or part names such as CS1@2.23k,CS2, with :R for a range {range} if wished (C:10%)",
     .store = [](Options& o, V v) { o.real.trim = v.trim; }},
    {.name = "--sensitivity", .help = "rank the parts by what 1% of each does to the ripple and the rejection",
     .store = [](Options& o, V) { o.real.sensitivity = true; }},
    {.name = "--ripple-max", .argument = "DB", .kind = K::number, .what = "a ripple in dB", .unit = "dB",
     .low = 0, .high = 1000, .above_low = true, .help = "your own ripple limit",
     .store = [](Options& o, V v) { o.real.limits.ripple_max_db = v.number; }},
    {.name = "--stop-min", .argument = "DB", .kind = K::number, .what = "a loss in dB", .unit = "dB", .low = 0,
     .high = 1000, .above_low = true, .help = "your own rejection limit",
     .store = [](Options& o, V v) { o.real.limits.stop_min_db = v.number; }},
    {.name = "--slack", .argument = "DB", .kind = K::number, .what = "a slack in dB", .unit = "dB", .low = 0,
     .high = 1000, .help = "your own slack on both limits",
     .store = [](Options& o, V v) { o.real.limits.slack_db = v.number; }},
    {.name = "--return-loss", .help = "draw the return loss in the plots too",
     .store = [](Options& o, V) { o.real.return_loss = true; }},
    {.name = "--touchstone", .argument = "FILE", .kind = K::file,
     .help = "write the ladder's S-parameters as a Touchstone .s2p file",
     .store = [](Options& o, V v) { o.real.touchstone = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.real.touchstone; }},
    {.name = "--touchstone-version", .argument = "1|2", .kind = K::word, .choices = "1|2",
     .help = "1 (default): both ports referred to the source resistance, which every reader "
             "takes; 2: each port to its own termination",
     .store = [](Options& o, V v) { o.real.touchstone_version = static_cast<int>(v.choice) + 1; }},
    {.name = "--measured", .argument = "FILE", .kind = K::file,
     .help = "fit the part values to a measured two-port Touchstone file (.s2p)",
     .store = [](Options& o, V v) { o.real.measured = v.text; }},
    {.name = "--fit-q", .help = "with --measured, fit one Q for the inductors and one for the capacitors too",
     .store = [](Options& o, V) { o.real.fit_q = true; }},
    {.name = "--schematic", .argument = "FILE", .kind = K::file,
     .help = "draw the ladder as a schematic, every part named and valued, in an SVG file",
     .store = [](Options& o, V v) { o.views.schematic = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.views.schematic; },
     .heading = "What to build from, and views of their own:"},
    {.name = "--bom", .argument = "FILE", .kind = K::file,
     .help = "write the bill of materials as CSV: each part's name, kind, value, series value, "
             "tolerance and Q",
     .store = [](Options& o, V v) { o.views.bom = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.views.bom; }},
    {.name = "--subckt", .argument = "FILE", .kind = K::file,
     .help = "write the ladder alone as an ngspice .subckt with ports in and out",
     .store = [](Options& o, V v) { o.views.subckt = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.views.subckt; }},
    {.name = "--step", .help = "print the step response's rise time, overshoot, settling time and delay",
     .store = [](Options& o, V) { o.views.step = true; }},
    {.name = "--step-csv", .argument = "FILE", .kind = K::file,
     .help = "write the step and impulse response into the load over time as CSV",
     .store = [](Options& o, V v) { o.views.step_csv = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.views.step_csv; }},
    {.name = "--step-svg", .argument = "FILE", .kind = K::file,
     .help = "plot the step and impulse response into the load in an SVG file, the step's figures marked",
     .store = [](Options& o, V v) { o.views.step_svg = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.views.step_svg; }},
    {.name = "--smith", .argument = "FILE", .kind = K::file,
     .help = "draw S11 over the plot's frequencies on a Smith chart, the pass band marked, in an SVG file",
     .store = [](Options& o, V v) { o.views.smith = v.text; },
     .output = [](const Options& o) -> const std::optional<std::string>& { return o.views.smith; }},

    {.name = "--response", .argument = "NAME", .kind = K::word,
     .choices = "butterworth|chebyshev|bessel|gaussian|legendre|inverse-chebyshev|elliptic",
     .help = "design the ladder from the requirements below: butterworth, chebyshev (equal ripple to the "
             "cutoff), bessel (maximally flat delay), gaussian (the Maclaurin series of exp(a w^2)) or "
             "legendre (optimum monotonic); all but chebyshev are 3.01 dB down at the cutoff. With loss "
             "poles, an even order as the type b or c a ladder can have: inverse-chebyshev (flat pass band, --stop-min from "
             "--stop-edge) and elliptic (--ripple to the cutoff, --stop-min from --stop-edge: of these and "
             "--order give three). --stop-min above is the rejection asked for, and every option above works "
             "on the ladder",
     .store = [](Options& o, V v) { o.asked.response = response_by_choice[v.choice]; },
     .heading = "Design from requirements, in place of a session's reports:"},
    {.name = "--ripple", .argument = "DB", .kind = K::number, .what = "a ripple in dB", .unit = "dB", .low = 0,
     .high = 10, .above_low = true,
     .help = "the pass-band ripple of a Chebyshev or elliptic; for an inverse Chebyshev the loss allowed at "
             "--cutoff, to find its order",
     .store = [](Options& o, V v) { requirement(o, "--ripple", [&](auto& d) { d.ripple_db = v.number; }); }},
    {.name = "--order", .argument = "N", .kind = K::whole, .what = "a whole number", .low = 1,
     .high = synthesis::max_order, .help = "the order, {range}; without it the least that meets --stop-min at "
                                           "--stop-edge, printed with its margin",
     .store = [](Options& o, V v) { requirement(o, "--order", [&](auto& d) { d.order = static_cast<int>(v.whole); }); }},
    {.name = "--cutoff", .argument = "F", .kind = K::quantity, .what = "a frequency", .unit = "Hz", .low = f_lo,
     .high = f_hi, .help = "the pass band's edge (a band form takes its own edges)",
     .takes = "a frequency in Hz (such as 30M or 455k)",
     .store = [](Options& o, V v) { requirement(o, "--cutoff", [&](auto& d) { d.cutoff_hz = v.number; }); }},
    {.name = "--delay", .argument = "T", .kind = K::quantity, .what = "a delay", .unit = "s", .low = 1e-15L,
     .high = 1e3L, .help = "a delay-normalised Bessel with T seconds of delay at DC, in place of --cutoff",
     .takes = "a delay in seconds (such as 1u or 250ns)",
     .store = [](Options& o, V v) { requirement(o, "--delay", [&](auto& d) { d.delay_s = v.number; }); }},
    {.name = "--stop-edge", .argument = "F[,F2]", .kind = K::quantities, .what = "frequencies", .unit = "Hz",
     .low = f_lo, .high = f_hi, .help = "where the stop band starts; F1,F2 for the two sides of a band form",
     .takes = "a frequency in Hz, or two F1,F2 for a band's two sides",
     .store = [](Options& o, V v) {
         // The list is assigned anew, so a second --stop-edge replaces the first and does not make
         // a pair with it.
         requirement(o, "--stop-edge", [&](auto& d) {
             d.stop_edges_hz = {v.number};
             // In a pair the upper edge is above the lower one and so above 0, which makes this a
             // sure sign that two were given.
             if (v.upper > 0) d.stop_edges_hz.push_back(v.upper);
         });
     }},
    {.name = "--centre", .argument = "F0", .kind = K::quantity, .what = "a frequency", .unit = "Hz", .low = f_lo,
     .high = f_hi, .help = "with --bandwidth, a band-pass by its centre and its width",
     .store = [](Options& o, V v) { requirement(o, "--centre", [&](auto& d) { d.centre_hz = v.number; }); }},
    {.name = "--bandwidth", .argument = "B", .kind = K::quantity, .what = "a frequency", .unit = "Hz", .low = f_lo,
     .high = f_hi, .help = "the band-pass's width",
     .store = [](Options& o, V v) { requirement(o, "--bandwidth", [&](auto& d) { d.bandwidth_hz = v.number; }); }},
    {.name = "--ohms", .argument = "R", .kind = K::quantity, .what = "a resistance", .unit = "ohm", .low = 0,
     .high = 1e12L, .above_low = true, .help = "both terminations",
     .store = [](Options& o, V v) { requirement(o, "--ohms", [&](auto& d) { d.ohms = v.number; }); }},
    {.name = "--source-ohms", .argument = "R", .kind = K::quantity, .what = "a resistance", .unit = "ohm",
     .low = 0, .high = 1e12L,
     .help = "the source resistance; 0 for an ideal voltage source, the other singly terminated form, whose "
             "loss is the source's voltage over the load's",
     .store = [](Options& o, V v) { requirement(o, "--source-ohms", [&](auto& d) { d.source_ohms = v.number; }); }},
    // A resistance or the word open: read here, as no kind of argument is both.
    {.name = "--load-ohms", .argument = "R|open", .kind = K::text, .what = "a resistance", .unit = "ohm", .low = 0,
     .high = 1e12L, .above_low = true, .help = "the load resistance, or open: the singly terminated form",
     .store = [](Options& o, V v) {
         // The table's row is of the text kind, so a private row of the quantity kind does the
         // reading. Its limits repeat those of the table's row and must be changed together with
         // them.
         static const OptionRow row{.name = "--load-ohms", .kind = K::quantity, .what = "a resistance", .unit = "ohm",
                                    .low = 0, .high = 1e12L, .above_low = true,
                                    .takes = "a resistance {range}, or open"};
         // The word open gives an empty resistance. The option stores that as a value of its own,
         // so three states stay apart: not given at all, given as open, and given as a resistance.
         // check_requirements relies on this when it asks whether --load-ohms came.
         const std::optional<long double> r = v.text == "open" ? std::nullopt : std::optional(read_argument(row, v.text).number);
         requirement(o, "--load-ohms", [&](auto& d) { d.load_ohms = r; });
     }},
    {.name = "--first", .argument = "shunt|series", .kind = K::word, .choices = "shunt|series",
     .help = "a shunt capacitor next to the source (the fewest inductors) or a series inductor; by default "
             "the form the ratio of the ends takes",
     .store = [](Options& o, V v) {
         requirement(o, "--first", [&](auto& d) {
             d.first = v.choice == 0 ? synthesis::Form::shunt_first : synthesis::Form::series_first;
         });
     }},
};

// Finds a row by its long name or its short form. A row without a short form is skipped for that
// comparison, so an empty string is no spelling of it. A null result means the option is unknown.
const OptionRow* row_named(std::string_view name) {
    for (const OptionRow& row : table)
        if (row.name == name || (!row.also.empty() && row.also == name)) return &row;
    return nullptr;
}

// The requirements, each checked against the others; the message names the option.
void check_requirements(Options& o) {
    // Works through the requirements in steps: what the response kind needs, the band or cutoff,
    // the stop band and order, then the terminations. Later steps use what earlier ones settled,
    // so their order matters. The result goes into o.requirements on the last line, and an early
    // refusal leaves it unset.
    const RequirementOptions& q = o.asked;
    if (!q.response) {
        // --stop-min is not among these names, since it also serves as a limit for the ladder of a
        // session's report.
        if (!q.given.empty()) throw UsageError(std::string(q.given.front()).append(" goes with --response"));
        return;
    }
    const synthesis::Response kind = *q.response;
    const std::string name = synthesis::response_name(kind);
    if (o.input) throw UsageError("--response designs a ladder itself and reads no session ('" + *o.input + "')");
    if (o.design) throw UsageError("--design takes one report of a session; --response designs the one ladder");
    synthesis::Requirements r;
    r.response.response = kind;
    // Responses with loss poles at finite frequencies have rules of their own below, where the
    // ripple may be given or left to follow from the rest.
    const bool zeros = synthesis::has_finite_zeros(kind);
    if (kind == synthesis::Response::chebyshev) {
        if (!q.ripple_db) throw UsageError("--response chebyshev needs --ripple, the pass band's ripple in dB");
        r.response.ripple_db = *q.ripple_db;
    } else if (zeros) {
        // A missing ripple is no error yet: an elliptic may derive it from the other three
        // figures, and an inverse Chebyshev needs it just to find its order.
        if (q.ripple_db) r.response.ripple_db = *q.ripple_db;
    } else if (q.ripple_db) {
        throw UsageError("--ripple goes with --response chebyshev or elliptic; a " + name + " response has none");
    }
    if (q.delay_s) {
        if (kind != synthesis::Response::bessel) throw UsageError("--delay goes with --response bessel");
        if (q.cutoff_hz) throw UsageError("--delay and --cutoff both set the Bessel's scale: give one");
        // The scale then comes from the delay, so the usual 3.01 dB at the cutoff does not hold,
        // and the check of --stop-min against the edge is skipped further down.
        r.response.delay_normalised = true;
    }
    // An empty order asks for the least one that meets the stop band; the checks below then insist
    // on the figures needed to find it.
    r.order = q.order;

    // The band: a low-pass edge, or a transform's edges.
    if (q.centre_hz || q.bandwidth_hz) {
        if (!q.centre_hz || !q.bandwidth_hz) throw UsageError("--centre and --bandwidth go together");
        if (o.transform_request)
            throw UsageError("--centre and --bandwidth give a band-pass: no --high-pass, --band-pass or --band-stop too");
        // f2 - f1 = B and f1 f2 = F0^2.
        const long double b = *q.bandwidth_hz, f0 = *q.centre_hz;
        // The positive root of f1 squared + B f1 - F0 squared = 0. With F0 = 2 and B = 3 the root
        // is (5 - 3) / 2 = 1, so the band runs from 1 to 4: 3 wide, with a product of 4. The
        // centre is the geometric mean of the edges, not their midpoint, 2.5.
        const long double f1 = (std::sqrt(b * b + 4 * f0 * f0) - b) / 2;
        // From here on the pair is treated just like --band-pass F1,F2, which is why this must
        // come before the tests of transform_request below.
        o.transform_request = TransformRequest{TransformKind::band_pass, f1, f1 + b, std::nullopt};
    }
    if (o.transform_request) {
        // A band form takes its scale from its own edges, so a cutoff or delay would have no
        // effect; it is refused instead of being dropped in silence.
        if (q.cutoff_hz || q.delay_s)
            throw UsageError(std::string(q.cutoff_hz ? "--cutoff" : "--delay") +
                             ": the band's own edges set the scale of a high-pass, band-pass or band-stop");
        // The second field is the low-pass edge the map starts from. It is left at 0, as no cutoff
        // is given for a band form.
        r.band = Transform{o.transform_request->kind, 0, o.transform_request->f1_hz, o.transform_request->f2_hz};
    } else if (q.cutoff_hz) {
        r.cutoff_hz = *q.cutoff_hz;
    } else if (q.delay_s) {
        // A delay T sets the scale at an angular frequency of 1/T: 1 microsecond gives about
        // 159.155 kHz.
        r.cutoff_hz = 1 / (2 * pi * *q.delay_s);
    } else if (kind == synthesis::Response::inverse_chebyshev && q.order) {
        // The stop edge sets an inverse Chebyshev's scale.
    } else {
        throw UsageError("--response needs --cutoff (or a band: --high-pass, --band-pass, --band-stop)");
    }
    // A low-pass or high-pass has a single stop band and thus a single edge. A band form may take
    // two edges or just one.
    if (q.stop_edges_hz.size() == 2 && !(o.transform_request && o.transform_request->kind != TransformKind::high_pass))
        throw UsageError("--stop-edge takes two frequencies only for a band-pass or band-stop");
    r.stop_edges_hz = q.stop_edges_hz;
    // The same --stop-min that judges real parts is the rejection the design must reach.
    r.stop_min_db = o.real.limits.stop_min_db;
    if (kind == synthesis::Response::inverse_chebyshev) {
        // The stop edge and its loss are needed whether or not an order is given, since they fix
        // where this response sits in frequency.
        if (r.stop_edges_hz.empty() || !r.stop_min_db)
            throw UsageError("--response inverse-chebyshev needs --stop-edge and --stop-min, where its stop band starts");
        // Without an order, the loss allowed at the cutoff is the second condition that decides
        // the least one. The cutoff or band itself was already insisted on above.
        if (!r.order && !q.ripple_db)
            throw UsageError("--order, or --cutoff and --ripple (the loss allowed there) to find the least order, is needed");
        if (r.order && q.ripple_db) throw UsageError("--ripple finds an inverse Chebyshev's order: not with --order");
        // With its order given, the stop edge alone scales it: a cutoff would be dropped unsaid.
        if (r.order && q.cutoff_hz)
            throw UsageError("--cutoff goes with --ripple to find an inverse Chebyshev's order; with --order, "
                             "--stop-edge sets its scale");
    } else if (kind == synthesis::Response::elliptic) {
        // The double negation turns each optional into 0 or 1 so that they can be added. With
        // --order, --ripple and --stop-edge the sum is 3 and the stop-band loss follows; with all
        // four it is 4, and the design would be over-determined.
        const int given = !!r.order + !!q.ripple_db + !r.stop_edges_hz.empty() + !!r.stop_min_db;
        if (given != 3)
            throw UsageError("--response elliptic takes three of --order, --ripple, --stop-edge and --stop-min; the "
                             "fourth follows (" + std::to_string(given) + " given)");
    } else if (!r.order && (r.stop_edges_hz.empty() || !r.stop_min_db)) {
        throw UsageError("--order, or --stop-edge and --stop-min to find the least order, is needed");
    }
    // Compares the two losses when the one at the pass band's edge is known. It is not known for a
    // delay-normalised Bessel, nor for a response with finite zeros when no ripple was given.
    if (r.stop_min_db && !r.response.delay_normalised && (!zeros || q.ripple_db)) {
        // A Chebyshev, or a response with finite zeros, is down by its ripple at the edge; the
        // others are at half power, 10 log10(2) = 3.0103 dB. A Butterworth with --stop-min 3 is
        // therefore refused, and one with 3.1 passes.
        const long double edge = kind == synthesis::Response::chebyshev || zeros ? r.response.ripple_db : 10 * std::log10(2.0L);
        if (*r.stop_min_db <= edge)
            throw UsageError(std::string("--stop-min ")
                                 .append(format_number(*r.stop_min_db, 6))
                                 .append(" dB is no more than the loss at the pass band's edge (")
                                 .append(format_number(edge, 6))
                                 .append(" dB)"));
    }

    // The terminations.
    if (q.ohms && (q.source_ohms || q.load_ohms))
        throw UsageError("--ohms sets both ends: no --source-ohms or --load-ohms too");
    // After this test and the next, either --ohms or both single ends are present, so the values
    // can be taken below without further checks.
    if (!q.ohms && !q.source_ohms) throw UsageError("--response needs --ohms, or --source-ohms and --load-ohms");
    if (!q.ohms && !q.load_ohms) throw UsageError("--source-ohms needs --load-ohms (a resistance, or open)");
    // A source of 0 ohms is a real setting here, the ideal voltage source, so whether an end was
    // given is asked of the optional and not of its value.
    r.source_ohms = q.ohms ? *q.ohms : *q.source_ohms;
    // A measured filter's S-parameters are renormalised to the design's two terminations.
    if (r.source_ohms == 0 && o.real.measured)
        throw UsageError("--measured: a ladder from an ideal source (--source-ohms 0) has no source resistance to "
                         "refer a measured filter to");
    // The load is optional in the result as well: empty means open. Through --ohms it has a value.
    r.load_ohms = q.ohms ? q.ohms : *q.load_ohms;
    // Keeps apart a load that came from --ohms and one given by name, which the two resistances
    // alone could not show.
    o.load_from_ohms = q.ohms.has_value();
    r.first = q.first;
    o.requirements = r;
}

// What the options ask of each other, once all are read.
void check_together(Options& o) {
    // Tested when both are given, as one alone has nothing here to be compared with. Equal
    // frequencies are refused, since they leave no span to plot.
    if (o.view.from_hz && o.view.to_hz && *o.view.from_hz >= *o.view.to_hz)
        throw UsageError("--from must lie below --to");
    RealPartsOptions& r = o.real;
    // An option that would have no effect is refused, so that a forgotten --tolerance is noticed
    // and the run does not quietly leave out the yield.
    if (!r.tolerance && (r.trials || r.seed || r.distribution))
        throw UsageError("--trials, --seed and --distribution go with --tolerance");
    // Joined here and not in the store function, because --distribution may come before
    // --tolerance. Without it the uniform draw set by the reader stays.
    if (r.tolerance && r.distribution) r.tolerance->distribution = *r.distribution;
    if (r.touchstone_version && !r.touchstone) throw UsageError("--touchstone-version goes with --touchstone");
    if (r.fit_q && !r.measured) throw UsageError("--fit-q goes with --measured");
    if (r.trim && !r.tolerance) throw UsageError("--trim goes with --tolerance");
    if (o.coupled_l_h) {
        if (!o.transform_request || o.transform_request->kind != TransformKind::band_pass)
            throw UsageError("--coupled goes with --band-pass");
        // The inductance moves into the transform now that both are known to be present, whichever
        // came first.
        o.transform_request->coupled_l_h = o.coupled_l_h;
    }
    check_requirements(o);
}

}  // namespace

std::span<const OptionRow> option_table() { return table; }

// Collects the options that name a file to write and were given, in the table's order whatever the
// order on the command line. Rows without an output function write no file and are passed over.
std::vector<OutputOption> output_options(const Options& o) {
    std::vector<OutputOption> out;
    for (const OptionRow& row : table)
        if (row.output && row.output(o)) out.push_back({row.name, *row.output(o)});
    return out;
}

// Turns the request, which knows parts by kind or name, into trimmers that know them by index in
// this ladder. It needs a ladder, so it cannot run while the options are read. The number serves
// the messages, since one request may meet several designs.
TrimPlan trim_plan(const Ladder& ladder, const TrimRequest& request, int number) {
    const std::vector<std::string> names = part_names(ladder);
    // For each part, the index of the other part of its resonator; a part that belongs to none is
    // its own partner. Names, partners and the part list below are used with one common index, so
    // all three must follow the same order of parts.
    const std::vector<std::size_t> partner = resonator_partners(ladder);
    // Pointers into the caller's ladder, used within this call alone; the plan returned holds
    // indexes and frequencies.
    std::vector<const Part*> parts;
    for_each_part(ladder, [&](const Part& p) { parts.push_back(&p); });
    const std::string design = "design " + std::to_string(number);
    auto trimmer = [&](std::size_t k, std::optional<long double> target) {
        // Without a target the part is trimmed to the resonance that it and its partner have in
        // the ladder given, before any tolerance moves them.
        return Trimmer{k, partner[k],
                       target ? *target : resonance_hz(parts[k]->value.v, parts[partner[k]]->value.v)};
    };
    TrimPlan plan;
    if (request.range) plan.range = *request.range;
    if (request.by != TrimRequest::By::named) {
        const PartKind kind = request.by == TrimRequest::By::inductor ? PartKind::inductor : PartKind::capacitor;
        // Of a resonator's two parts just one is of the kind asked for, so a resonator gets one
        // trimmer.
        for (std::size_t k = 0; k < parts.size(); ++k)
            if (partner[k] != k && parts[k]->kind == kind) plan.trimmers.push_back(trimmer(k, std::nullopt));
        // A ladder without resonators would leave nothing to trim, and the trimmed yield would
        // then look like a result while changing nothing.
        if (plan.trimmers.empty())
            throw UsageError("--trim: " + design + " has no resonator of one inductor and one capacitor");
        return plan;
    }
    for (const auto& [name, target] : request.parts) {
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) throw UsageError("--trim: " + design + " has no part named " + name);
        const auto k = static_cast<std::size_t>(at - names.begin());
        if (partner[k] == k)
            throw UsageError("--trim: " + name + " of " + design + " is not one of a resonator's two parts");
        // Both parts of a resonator set the same resonance, so naming both, or one of them twice,
        // would give two trimmers for one frequency. The earlier trimmers are searched for the
        // part itself and for its partner.
        for (const Trimmer& t : plan.trimmers)
            if (t.part == k || t.partner == k)
                throw UsageError("--trim: " + name + " of " + design + " is trimmed once, with one part of its resonator");
        plan.trimmers.push_back(trimmer(k, target));
    }
    return plan;
}

// Writes the row's limits in the units its argument is typed in. There are three forms: from a
// lower end with no upper one, above an excluded lower end, and from one end to the other.
std::string range_text(const OptionRow& row) {
    auto value = [&](long double v) {
        switch (row.kind) {
        case ArgumentKind::whole: {
            char text[32];
            // Printed in full and not to six digits, as the largest seed has twenty digits and a
            // rounded limit would be wrong.
            std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(v));
            return std::string(text);
        }
        case ArgumentKind::quantity:
        case ArgumentKind::pair:
        // Quantities are shown with SI prefixes, the way they may be typed.
        case ArgumentKind::quantities: return engineering(v, row.unit, 6);
        default: {
            // Appended, not added: GCC 12 warns falsely on " " + std::string.
            std::string text = format_number(v, 6);
            // The percent sign follows the number directly, while other units are set off by a
            // blank.
            if (!row.unit.empty()) text.append(row.unit == "%" ? "" : " ").append(row.unit);
            return text;
        }
        }
    };
    std::string text;
    // Must come before the general form, which would print the largest int as if it were a
    // meaningful limit.
    if (row.kind == ArgumentKind::whole && row.high == unbounded) return text.append("from ").append(value(row.low));
    if (row.above_low) return text.append("above ").append(format_number(row.low, 6)).append(", up to ").append(value(row.high));
    return text.append("from ").append(value(row.low)).append(" to ").append(value(row.high));
}

// Goes through the arguments once, storing each option as soon as it is read. A later option
// therefore overwrites an earlier one unless its store function adds or refuses. --help and
// --version are plain flags here, so a mistake elsewhere on the line is still thrown.
Options parse_command_line(const std::vector<std::string>& args) {
    Options o;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // A lone "-" counts as an input name and not as an option, and so does an empty argument;
        // the emptiness test must come before a[0] is read.
        if (only_files || a == "-" || a.empty() || a[0] != '-') {
            if (o.input) throw UsageError("more than one input file ('" + *o.input + "', '" + a + "')");
            o.input = a;
            continue;
        }
        if (a == "--") {
            // After "--" the rest are file names, which lets a name start with a dash.
            only_files = true;
            continue;
        }
        std::optional<std::string> attached;
        // Long options alone are split, and at the first "=", so that "--tolerance=L=5%,C=2%"
        // gives the name --tolerance and the argument "L=5%,C=2%".
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        const OptionRow* row = row_named(a);
        // The message quotes the argument as typed, with any "=value" still on it; this works
        // because i has not moved on yet.
        if (!row) throw UsageError("unknown option '" + args[i] + "'");
        std::string text;
        if (row->kind == ArgumentKind::none) {
            // "--plot=x" is refused here, where the loose form "--plot x" would take x as the
            // input file.
            if (attached) throw UsageError(a + " takes no argument");
        } else if (attached) {
            text = *attached;
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even if it begins with a dash, and the loop
            // does not see it again.
            text = args[++i];
        } else {
            throw UsageError(a + " needs an argument");
        }
        row->store(o, read_argument(*row, text));
    }
    // Must follow the loop, since its rules look at pairs of options that may come in either
    // order.
    check_together(o);
    return o;
}

// The version is joined to the text at compile time, so the macro has to be a string literal.
const char* const version_text = "laddersim (lcladder) " LCLADDER_VERSION "\n";

namespace {

constexpr std::size_t columns = 80, help_column = 20;

// `text` wrapped to the columns, its first line after `lead`, the rest indented to the help.
void wrap(std::string& out, std::string lead, std::string_view text, std::size_t indent) {
    std::string line = std::move(lead);
    // Tells a line that holds just its lead or indent from one that has words. Without it, a word
    // too long for the line would leave an empty line before it, and the first word would get an
    // extra blank.
    bool words_on_line = false;
    while (!text.empty()) {
        const auto blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // The comparison keeps a wrapped line to 79 characters at most. A single word longer than
        // that stands on a line of its own and runs past the edge.
        if (words_on_line && line.size() + 1 + word.size() >= columns) {
            out += line + "\n";
            line = std::string(indent, ' ');
            words_on_line = false;
        }
        if (words_on_line) line += ' ';
        line += word;
        words_on_line = true;
    }
    out += line + "\n";
}

const char* const usage_head =
    "usage: laddersim [options] [FILE]\n"
    "       laddersim --response NAME [requirements] [options]\n"
    "Read a saved session of cauerdsn, eqriplp or bwlp from FILE or standard input,\n"
    "rebuild every ladder report in it, and print what its response measures beside\n"
    "what the report claims.\n";

const char* const usage_tail =
    "FILE - reads standard input. With several designs, output FILE names are\n"
    "numbered: out.cir becomes out-1.cir, out-2.cir; the files of a run are written\n"
    "all or none.\n"
    "Exit status: 0 when every figure agrees with its report and every ladder can be\n"
    "built; 1 when a figure differs or a ladder has a negative part; 2 on bad input\n"
    "(a line that cannot be read, a value that cannot be simulated) or a file that\n"
    "cannot be written.\n";

}  // namespace

// Builds the text from the table, so an option added there appears here with its range and no
// further work.
std::string usage_text() {
    std::string out = usage_head;
    out += "\n";
    for (const OptionRow& row : table) {
        // Tells a heading that was not set, whose pointer is null, from one set to an empty
        // string. The --high-pass row uses the empty one to get a blank line before its group with
        // no title.
        if (row.heading.data() != nullptr) {
            out += "\n";
            if (!row.heading.empty()) wrap(out, "", row.heading, 0);
        }
        std::string lead = "  ";
        if (!row.also.empty()) lead.append(row.also).append(", ");
        lead.append(row.name);
        if (!row.argument.empty()) lead.append(" ").append(row.argument);
        // A lead of 20 characters or more would touch the help text, so it gets a line to itself.
        // "  --series SERIES" has 17 and shares its line with the help.
        if (lead.size() >= help_column) {
            out += lead + "\n";
            lead.clear();
        }
        // Pads a short lead to the help column; after the clear above it yields a full indent of
        // blanks.
        lead.resize(help_column, ' ');
        wrap(out, lead, with_range(row.help, row), help_column);
    }
    // The limits are printed from the constants the table checks against, so the text follows them
    // if they change.
    out.append("\nFrequencies are in Hz, with an SI suffix if wished (10.7M, 455k, 2.5G), from\n")
        .append(engineering(lowest_frequency_hz, "Hz", 6))
        .append(" to ")
        .append(engineering(highest_frequency_hz, "Hz", 6))
        .append(".\n");
    return out + usage_tail;
}

}  // namespace laddersim
