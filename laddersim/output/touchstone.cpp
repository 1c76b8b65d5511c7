/*
 * Computes the S-parameters of a ladder at the given frequencies and writes them as Touchstone
 * text. The version and the load first settle the reference resistance of port 2, and a copy of
 * the ladder is terminated in it, so that the response already belongs to the references the
 * header names. Comments, option line and keywords must come before the data rows.
 */
#include "laddersim/output/touchstone.h"

#include <sstream>

#include "laddersim/ladder/units.h"

namespace laddersim {

namespace {

std::string number(long double v) { return format_number(v, 12); }

}  // namespace

std::string touchstone_text(const Ladder& ladder, const Losses& losses,
                            const std::vector<long double>& f_hz, const std::string& heading,
                            TouchstoneVersion version) {
    // Taken from the original ladder, since the copy below always has a load.
    const bool open = !ladder.load_r;
    const long double r1 = ladder.source_r.v;
    const bool two = version == TouchstoneVersion::two;
    // Port 2's reference: the load in version 2, else the source resistance, which is also
    // what an open far end is referred to.
    Ladder ported = ladder;
    // A version 1 option line holds a single resistance, so port 2 has to share r1 there. The
    // change is made to the copy because the comments still quote the designed load.
    if (open || !two) ported.load_r = Value{r1, 0};
    const long double r2 = ported.load_r->v;
    const Response response(ported, losses);

    std::ostringstream s;
    std::istringstream lines(heading);
    // Every heading line needs its own "!", or a reader would take it for data.
    for (std::string line; std::getline(lines, line);) s << "! " << line << "\n";
    s << "! S-parameters of the ladder alone; port 1 referred to the source resistance "
      << number(r1) << " ohm, port 2 to ";
    if (open)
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
    // 21_12 declares that S21 comes before S12, the column order of the rows below.
    if (two)
        s << "[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Number of Frequencies] "
          << f_hz.size() << "\n[Reference]\n" << number(r1) << ' ' << number(r2)
          << "\n[Network Data]\n";
    s << "! f S11 S21 S12 S22, each as real and imaginary parts\n";
    for (long double f : f_hz) {
        const Complex s11 = response.s11(f), s21 = response.s21(f);
        const Complex zout = response.output_impedance(f);
        // The reflection seen looking back into port 2: 150 ohm against a reference of 50 gives
        // 100 / 200 = 0.5, and a match gives 0.
        const Complex s22 = (zout - r2) / (zout + r2);
        // A passive ladder is reciprocal: S12 is S21.
        s << number(f);
        for (const Complex& v : {s11, s21, s21, s22}) s << ' ' << number(v.real()) << ' ' << number(v.imag());
        s << "\n";
    }
    if (two) s << "[End]\n";
    return s.str();
}

}  // namespace laddersim
