/*
 * Writes two-port S-parameters as Touchstone text: comment lines, the option line, then one row
 * per frequency. touchstone_file composes the heading and hands it to touchstone_text, which
 * writes the rest. The samples are written as they come, never renormalised, so they must already
 * have been taken with the port 2 reference that the chosen version calls for.
 */
#include "laddersim/rendering/touchstone.h"

#include <sstream>

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"

namespace laddersim {

namespace {

std::string number(long double v) { return format_number(v, 12); }

}  // namespace

std::string touchstone_text(const Ladder& ladder, const SParameters& samples, const std::string& heading,
                            TouchstoneVersion version) {
    const bool open = !ladder.load_r;
    const long double r1 = samples.r1_ohm, r2 = samples.r2_ohm;
    const bool two = version == TouchstoneVersion::two;

    std::ostringstream s;
    std::istringstream lines(heading);
    // Each heading line gets its own "!", since a bare line would be read as data; the newline
    // that ends the heading adds no empty comment.
    for (std::string line; std::getline(lines, line);) s << "! " << line << "\n";
    const bool ideal_source = ladder.source_r.v == 0;
    s << "! S-parameters of the ladder alone; port 1 referred to the "
      << (ideal_source ? "load" : "source") << " resistance " << number(r1) << " ohm, port 2 to ";
    // The open test must come before the last two branches, which read the load's value. With a 50
    // ohm source and a 75 ohm load, version 2 names 75 ohm for port 2, while version 1 says "the
    // same 50 ohm" and notes the 75 ohm design load.
    if (ideal_source)
        s << "the same " << number(r1) << " ohm:\n! the ladder is driven from an ideal voltage source, and has no "
             "source resistance of its own\n";
    else if (open)
        s << "the same " << number(r1) << " ohm:\n! the ladder's far end is open, and it has no "
             "load resistance of its own\n";
    else if (two)
        s << "the load resistance " << number(r2) << " ohm\n";
    else if (ladder.load_r->v == r1)
        s << "the load resistance, the same " << number(r1) << " ohm\n";
    else
        s << "the same " << number(r1) << " ohm:\n! the ladder is designed for a load of "
          << number(ladder.load_r->v) << " ohm; renormalise port 2 to it for the filter's response\n";
    if (two) s << "[Version] 2.0\n";
    s << "# Hz S RI R " << number(r1) << "\n";
    if (two)
        s << "[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Number of Frequencies] "
          << samples.points.size() << "\n[Reference]\n" << number(r1) << ' ' << number(r2)
          << "\n[Network Data]\n";
    s << "! f S11 S21 S12 S22, each as real and imaginary parts\n";
    for (const SPoint& p : samples.points) {
        s << number(p.f_hz);
        // s21 is written twice because a ladder of passive parts is reciprocal, S12 = S21. The
        // column order matches the 21_12 declared above for version 2.
        for (const Complex& v : {p.s11, p.s21, p.s21, p.s22}) s << ' ' << number(v.real()) << ' ' << number(v.imag());
        s << "\n";
    }
    if (two) s << "[End]\n";
    return s.str();
}

std::string touchstone_file(const Design& d, int number, const Ladder& ladder, const Losses& losses,
                            const char* series_name, const SParameters& samples, TouchstoneVersion version) {
    std::string heading = "lcladder laddersim: design " + std::to_string(number) + " (" + origin_text(d) + "), " + describe(d) + "\n";
    // A null series name means no rounding to report, so the line is left out.
    if (series_name) heading += std::string("every inductor and capacitor rounded to ") + series_name + "\n";
    if (!losses.lossless()) heading += losses_text(losses, frequency_unit(d)) + "\n";
    return touchstone_text(ladder, samples, heading, version);
}

}  // namespace laddersim
