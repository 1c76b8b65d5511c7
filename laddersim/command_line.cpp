#include "laddersim/command_line.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace laddersim {

namespace {

// A number, the whole text, by the rules of a frequency: digits, a point and an exponent only
// (no sign, no blank, no hexadecimal, no inf or nan), and finite.
std::optional<long double> plain_number(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return std::nullopt;
    long double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v,
                                              std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<long double> parse_frequency(std::string_view text) {
    if (text.size() >= 2 && text.substr(text.size() - 2) == "Hz") text.remove_suffix(2);
    struct Suffix {
        std::string_view symbol;
        long double factor;
    };
    static constexpr Suffix suffixes[] = {{"p", 1e-12L}, {"n", 1e-9L}, {"u", 1e-6L}, {"µ", 1e-6L},
                                          {"m", 1e-3L},  {"k", 1e3L},  {"M", 1e6L},  {"G", 1e9L}};
    long double factor = 1;
    for (const Suffix& s : suffixes)
        if (text.size() > s.symbol.size() && text.substr(text.size() - s.symbol.size()) == s.symbol) {
            factor = s.factor;
            text.remove_suffix(s.symbol.size());
            break;
        }
    const std::optional<long double> number = plain_number(text);
    if (!number) return std::nullopt;
    const long double v = *number * factor;
    if (!std::isfinite(v) || !(v > 0) || !std::isnormal(v)) return std::nullopt;
    return v;
}

namespace {

// An option's argument as `parse` reads it; one it refuses is named in the message.
template <class Argument, class Parse>
auto take(const std::string& name, Argument& argument, const char* what, Parse parse) {
    const std::string s = argument();
    auto v = parse(s);
    if (!v) throw UsageError(name + " takes " + what + ", not '" + s + "'");
    return *v;
}

// An option that is only there or not: `--plot=x` is a mistake, not a value.
void set_flag(bool& flag, const std::string& name, bool attached) {
    if (attached) throw UsageError(name + " takes no argument");
    flag = true;
}

// The options of the plots' view and of their data, kept apart from the others. True when
// `name` is one of them.
template <class Argument>
bool plot_option(const std::string& name, Argument argument, Options& o) {
    if (name == "--csv") {
        o.csv = argument();
        if (o.csv->empty()) throw UsageError("--csv needs a file name");
    } else if (name == "--from" || name == "--to") {
        (name == "--from" ? o.view.from_hz : o.view.to_hz) =
            take(name, argument, "a frequency such as 200, 10k or 1.5M", parse_frequency);
    } else if (name == "--points") {
        o.view.points = take(name, argument, "a whole number from 2 to 100000", [](const std::string& s) {
            int n = 0;
            const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
            return s.empty() || error != std::errc() || end != s.data() + s.size() || n < 2 || n > 100000
                       ? std::nullopt
                       : std::optional<int>(n);
        });
    } else {
        return false;
    }
    return true;
}

void check_plot_options(const Options& o) {
    if (o.view.from_hz && o.view.to_hz && *o.view.from_hz >= *o.view.to_hz)
        throw UsageError("--from must lie below --to");
}

// --band-pass and --band-stop take two edges, the lower first.
TransformRequest band_pair(TransformKind kind, const std::string& option, const std::string& text) {
    const auto comma = text.find(',');
    const std::optional<long double> f1 =
        comma == std::string::npos ? std::nullopt : parse_frequency(std::string_view(text).substr(0, comma));
    const std::optional<long double> f2 =
        comma == std::string::npos ? std::nullopt : parse_frequency(std::string_view(text).substr(comma + 1));
    if (!f1 || !f2)
        throw UsageError(option + " takes two frequencies F1,F2 in Hz (such as 10.5M,10.9M), not '" + text + "'");
    if (!(*f1 < *f2)) throw UsageError(option + " takes F1 below F2, not '" + text + "'");
    return {kind, *f1, *f2, std::nullopt};
}

// The options of the frequency transforms, kept apart from the others. True when `name` is
// one of them. --coupled is kept aside until every option is read: it qualifies --band-pass,
// which may come after it.
template <class Argument>
bool transform_option(const std::string& name, Argument argument, Options& o,
                      std::optional<long double>& coupled) {
    if (name == "--high-pass" || name == "--band-pass" || name == "--band-stop") {
        if (o.transform) throw UsageError("one of --high-pass, --band-pass and --band-stop at a time");
        if (name == "--high-pass") {
            const long double f = take(name, argument, "a frequency in Hz (such as 10.7M)", parse_frequency);
            o.transform = TransformRequest{TransformKind::high_pass, f, 0, std::nullopt};
        } else {
            o.transform = band_pair(name == "--band-pass" ? TransformKind::band_pass : TransformKind::band_stop, name,
                                    argument());
        }
    } else if (name == "--coupled") {
        coupled = take(name, argument, "an inductance in henrys (such as 1u or 470nH)", [](const std::string& s) {
            std::string_view henrys(s);
            if (henrys.size() > 1 && henrys.back() == 'H') henrys.remove_suffix(1);
            return parse_frequency(henrys);
        });
    } else {
        return false;
    }
    return true;
}

void check_transform_options(Options& o, const std::optional<long double>& coupled) {
    if (!coupled) return;
    if (!o.transform || o.transform->kind != TransformKind::band_pass)
        throw UsageError("--coupled goes with --band-pass");
    o.transform->coupled_l_h = coupled;
}

}  // namespace

const char* const version_text = "laddersim (lcladder) " LCLADDER_VERSION "\n";

const char* const usage_text =
    "usage: laddersim [options] [FILE]\n"
    "Read a saved session of cauerdsn, eqriplp or bwlp from FILE or standard input,\n"
    "rebuild every ladder report in it, and print what its response measures beside\n"
    "what the report claims.\n"
    "\n"
    "  --plot            also print a text plot of the loss against frequency\n"
    "  --svg FILE        write the loss and group delay plot as an SVG file\n"
    "  --spice FILE      write an ngspice netlist with an .ac analysis\n"
    "  --series SERIES   round every inductor and capacitor to E12, E24 or E96, list\n"
    "                    the parts, and show the response with them beside the exact\n"
    "  --design N        take only the Nth report of the session\n"
    "  --csv FILE        write the data behind the plots: loss and delay at each\n"
    "                    frequency\n"
    "  --from F, --to F  the frequencies the plots cover, in Hz: 200, 10k, 1.5M\n"
    "  --points N        how many frequencies the plots sample, 2 to 100000 (601)\n"
    "\n"
    "  --high-pass F     the high-pass whose pass band starts at F, from the\n"
    "                    low-pass\n"
    "  --band-pass F1,F2 the band-pass from F1 to F2, from the low-pass\n"
    "  --band-stop F1,F2 the band-stop whose pass bands end at F1 and start at F2\n"
    "  --coupled L       with --band-pass, the narrow-band form of an all-pole\n"
    "                    low-pass: resonators of L henrys coupled by capacitors\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n"
    "\n"
    "Real parts, held to the requirement the report states (or to your own limits):\n"
    "  --q-inductor Q[@F], --q-capacitor Q[@F]\n"
    "                    unloaded Q of every inductor or capacitor, constant or\n"
    "                    given at F Hz\n"
    "  --tolerance T     every L and C off by up to T (5%, or L=5%,C=2%): prints the\n"
    "                    yield\n"
    "  --trials N        trials of the tolerance run (1000)\n"
    "  --seed S          seed of its random numbers (1): the same seed, the same\n"
    "                    figures\n"
    "  --distribution uniform|normal\n"
    "                    how a part is drawn (uniform; normal: T is 3 sigma)\n"
    "  --sensitivity     rank the parts by what 1% of each does to the ripple and\n"
    "                    the rejection\n"
    "  --ripple-max DB, --stop-min DB, --slack DB\n"
    "                    your own ripple and rejection limits, and slack\n"
    "  --return-loss     draw the return loss in the plots too\n"
    "  --touchstone FILE write the ladder's S-parameters as a Touchstone .s2p file\n"
    "\n"
    "Frequencies are in Hz, with an SI suffix if wished: 10.7M, 455k, 2.5G.\n"
    "FILE - reads standard input. With several designs, output FILE names are\n"
    "numbered: out.cir becomes out-1.cir, out-2.cir; the files of a run are written\n"
    "all or none.\n"
    "Exit status: 0 when every figure agrees with its report and every ladder can be\n"
    "built; 1 when a figure differs or a ladder has a negative part; 2 on bad input\n"
    "(a line that cannot be read, a value that cannot be simulated) or a file that\n"
    "cannot be written.\n";

// ---------------------------------------------------------------- real parts

namespace {

// "80" or "80@1k": a Q, constant or given at a frequency.
std::optional<Quality> quality(std::string_view text) {
    const auto at = text.find('@');
    const auto q = plain_number(text.substr(0, at));
    if (!q || !(*q > 0)) return std::nullopt;
    if (at == std::string_view::npos) return Quality{*q, 0};
    const auto f = parse_frequency(text.substr(at + 1));
    if (!f) return std::nullopt;
    return Quality{*q, *f};
}

// "5%": a fraction from 0 to the largest tolerance taken.
std::optional<long double> percentage(std::string_view text) {
    if (text.empty() || text.back() != '%') return std::nullopt;
    const auto v = plain_number(text.substr(0, text.size() - 1));
    if (!v || *v < 0 || *v / 100 > max_tolerance) return std::nullopt;
    return *v / 100;
}

// "5%" for every L and C, or "L=5%,C=2%" per kind (a kind not named has none).
std::optional<Tolerance> tolerance(std::string_view text) {
    if (const auto all = percentage(text)) return Tolerance{*all, *all, Distribution::uniform};
    Tolerance t;
    bool l = false, c = false;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (comma != std::string_view::npos && text.empty()) return std::nullopt;
        if (item.size() < 3 || item[1] != '=') return std::nullopt;
        const auto v = percentage(item.substr(2));
        if (!v) return std::nullopt;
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
    if (!l && !c) return std::nullopt;
    return t;
}

std::optional<long double> decibels(std::string_view text, bool zero_too) {
    const auto v = plain_number(text);
    if (!v || *v < 0 || (!zero_too && *v == 0) || *v > 1000) return std::nullopt;
    return v;
}

}  // namespace

bool real_parts_option(const std::string& name, const std::function<std::string()>& argument,
                       bool attached, RealPartsOptions& o) {
    auto take = [&](const char* what, auto parse) { return laddersim::take(name, argument, what, parse); };
    if (name == "--q-inductor" || name == "--q-capacitor") {
        const Quality q = take("a Q above 0, or Q@F for a Q at frequency F (80@1k)", quality);
        (name == "--q-inductor" ? o.losses.inductor : o.losses.capacitor) = q;
    } else if (name == "--tolerance") {
        o.tolerance = take("a percentage up to 50% such as 5%, or one per kind such as L=5%,C=2%",
                           tolerance);
    } else if (name == "--trials") {
        o.trials = take("a whole number of trials from 1 to 100000", [](const std::string& s) {
            const auto v = plain_number(s);
            return v && *v >= 1 && *v <= RealPartsOptions::max_trials && *v == std::floor(*v) &&
                           s.find_first_not_of("0123456789") == std::string::npos
                       ? std::optional<int>(static_cast<int>(*v))
                       : std::nullopt;
        });
    } else if (name == "--seed") {
        o.seed = take("a whole number from 0 to 18446744073709551615", [](const std::string& s) {
            if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos)
                return std::optional<std::uint64_t>();
            errno = 0;
            const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
            return errno == ERANGE ? std::optional<std::uint64_t>() : std::optional<std::uint64_t>(v);
        });
    } else if (name == "--distribution") {
        o.distribution = take("uniform or normal", [](const std::string& s) {
            return s == "uniform"  ? std::optional(Distribution::uniform)
                   : s == "normal" ? std::optional(Distribution::normal)
                                   : std::nullopt;
        });
    } else if (name == "--ripple-max") {
        o.limits.ripple_max_db = take("a ripple in dB above 0", [](const std::string& s) { return decibels(s, false); });
    } else if (name == "--stop-min") {
        o.limits.stop_min_db = take("a loss in dB above 0", [](const std::string& s) { return decibels(s, false); });
    } else if (name == "--slack") {
        o.limits.slack_db = take("a slack in dB from 0", [](const std::string& s) { return decibels(s, true); });
    } else if (name == "--sensitivity") {
        set_flag(o.sensitivity, name, attached);
    } else if (name == "--return-loss") {
        set_flag(o.return_loss, name, attached);
    } else if (name == "--touchstone") {
        o.touchstone = argument();
        if (o.touchstone->empty()) throw UsageError("--touchstone needs a file name");
    } else {
        return false;
    }
    return true;
}

void check_real_parts(RealPartsOptions& o) {
    if (!o.tolerance && (o.trials || o.seed || o.distribution))
        throw UsageError("--trials, --seed and --distribution go with --tolerance");
    if (o.tolerance && o.distribution) o.tolerance->distribution = *o.distribution;
}

// ---------------------------------------------------------------- the whole command line

Options parse_command_line(const std::vector<std::string>& args) {
    Options o;
    std::optional<long double> coupled;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (only_files || a == "-" || a.empty() || a[0] != '-') {
            if (o.input) throw UsageError("more than one input file ('" + *o.input + "', '" + a + "')");
            o.input = a;
            continue;
        }
        if (a == "--") {
            only_files = true;
            continue;
        }
        std::optional<std::string> attached;
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        auto argument = [&]() -> std::string {
            if (attached) return *attached;
            if (i + 1 >= args.size()) throw UsageError(a + " needs an argument");
            return args[++i];
        };
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            set_flag(o.version, a, attached.has_value());
        } else if (a == "--plot") {
            set_flag(o.plot, a, attached.has_value());
        } else if (a == "--svg") {
            o.svg = argument();
            if (o.svg->empty()) throw UsageError("--svg needs a file name");
        } else if (a == "--spice") {
            o.spice = argument();
            if (o.spice->empty()) throw UsageError("--spice needs a file name");
        } else if (a == "--series") {
            const std::string s = argument();
            o.series = series_named(s);
            if (!o.series) throw UsageError("--series takes E12, E24 or E96, not '" + s + "'");
        } else if (a == "--design") {
            const std::string s = argument();
            std::size_t used = 0;
            int n = 0;
            try {
                n = std::stoi(s, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != s.size() || s.empty() || n < 1)
                throw UsageError("--design takes a whole number from 1, not '" + s + "'");
            o.design = n;
        } else if (!plot_option(a, argument, o) &&
                   !real_parts_option(a, argument, attached.has_value(), o.real) &&
                   !transform_option(a, argument, o, coupled)) {
            throw UsageError("unknown option '" + args[i] + "'");
        }
    }
    check_plot_options(o);
    check_real_parts(o.real);
    check_transform_options(o, coupled);
    return o;
}

}  // namespace laddersim
