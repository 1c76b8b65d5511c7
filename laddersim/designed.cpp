#include "laddersim/designed.h"

#include <cmath>
#include <cstdio>

#include "laddersim/model/units.h"
#include "laddersim/rendering/design_text.h"

namespace laddersim {

namespace {

// A figure the response gives, worked out to eight significant digits: its step is the last.
// The text is in the unit the table shows the figure in (`per` of it to the SI unit).
Printed worked_out(long double v, long double per = 1) {
    const long double step = v == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(std::fabs(v))) - 7);
    return Printed{{v, step}, format_number(v * per, 8), 0};
}

std::string response_text(const synthesis::AllPole& a) {
    std::string s = synthesis::response_name(a.response);
    // Built by appending: GCC 12 warns falsely on " " + std::string.
    if (a.response == synthesis::Response::chebyshev || a.response == synthesis::Response::elliptic)
        s.append(" ").append(format_number(a.ripple_db, 6)).append(" dB");
    if (a.response == synthesis::Response::inverse_chebyshev) s.append(" ").append(format_number(a.stop_min_db, 6)).append(" dB");
    if (a.delay_normalised) s += " (delay-normalised)";
    if (const std::string type = synthesis::even_type_name(a); !type.empty()) s.append(" ").append(type);
    return s + ", order " + std::to_string(a.order);
}

}  // namespace

Design design_of(const synthesis::Designed& s, const synthesis::Requirements& r) {
    Design d;
    d.program = designed_ladder;
    d.designed = response_text(s.response);
    d.ladder = s.lowpass;
    const bool chebyshev = s.response.response == synthesis::Response::chebyshev;
    const bool rippled = chebyshev || s.response.response == synthesis::Response::elliptic;
    // FC is the ripple edge of a Chebyshev or elliptic and the 3.01 dB point of the others, as
    // eqriplp, cauerdsn and bwlp have it; a delay-normalised Bessel's too.
    d.pass_edge_hz = rippled ? s.lowpass_cutoff_hz : s.half_power_hz;
    const long double fc = s.lowpass_cutoff_hz;
    // Without a stop edge the table shows the loss an octave above the edge.
    d.stop_edge_hz = s.lowpass_stop_edge_hz ? *s.lowpass_stop_edge_hz : 2 * d.pass_edge_hz;
    const bool flat = s.prototype.flat_loss_db > 0 && s.prototype.load;

    if (rippled) d.ripple_db = worked_out(s.response.ripple_db);
    // Between resistors the table refers the loss to the available power; a flat loss moves the
    // half-power point and the matched load away from the response's own, so those are claimed
    // only where the ends cost none.
    if (!flat) {
        long double f3 = s.half_power_hz;
        if (chebyshev) {
            const long double eps = std::sqrt(std::pow(10.0L, s.response.ripple_db / 10) - 1);
            f3 = fc * std::cosh(std::acosh(1 / eps) / s.response.order);
        }
        d.f3_hz = worked_out(f3, frequency_unit(d).per_hz);
    }
    const long double at_stop = synthesis::loss_db(s.response, d.stop_edge_hz / fc);
    d.stop_edge_loss_db = worked_out(at_stop + (s.prototype.load ? s.prototype.flat_loss_db : 0));
    // The rejection is held against the pass band's least loss, which the flat loss lifts too:
    // the requirement's own, or the response's loss at the stop edge.
    d.stop_min_db = r.stop_min_db ? Printed{{*r.stop_min_db, 0}, format_number(*r.stop_min_db, 8), 0}
                                  : worked_out(at_stop);
    d.delay_s = worked_out(s.dc_delay_s);
    d.source_r = Printed{d.ladder.source_r, format_number(d.ladder.source_r.v, 8), 0};
    // An ideal source has no matched load to claim.
    if (d.ladder.load_r && !flat && !s.prototype.ideal_source) d.load_r = worked_out(d.ladder.load_r->v);
    return d;
}

void print_designed(std::ostream& out, const synthesis::Designed& s, const Design& d) {
    // The low-pass's own frequencies, which a band form's unit would show as fractions.
    auto f = [](long double hz) { return engineering(hz, "Hz", 7); };
    const synthesis::AllPole& a = s.response;
    out << "\n  designed: " << synthesis::response_name(a.response);
    if (a.response == synthesis::Response::chebyshev || a.response == synthesis::Response::elliptic)
        out << ", " << format_number(a.ripple_db, 6) << " dB ripple to the low-pass edge " << f(s.lowpass_cutoff_hz);
    else if (a.response == synthesis::Response::inverse_chebyshev)
        out << ", " << format_number(a.stop_min_db, 6) << " dB from the low-pass stop edge " << f(s.lowpass_cutoff_hz)
            << ", 3.01 dB down at " << f(s.half_power_hz);
    else
        out << ", 3.01 dB down at the low-pass edge " << f(s.half_power_hz);
    if (a.delay_normalised) out << "\n  delay-normalised: " << engineering(s.dc_delay_s, "s", 6) << " of group delay at DC";
    if (a.response == synthesis::Response::elliptic && s.lowpass_stop_edge_hz && s.stop_loss_db)
        out << "\n  stop band from " << f(*s.lowpass_stop_edge_hz) << ", at least " << format_number(*s.stop_loss_db, 6)
            << " dB";
    out << "\n  order " << a.order;
    if (s.order_found && a.response == synthesis::Response::inverse_chebyshev)
        out << ", the least one whose loss at the cutoff stays within the --ripple given";
    else if (s.order_found && s.stop_loss_db && s.lowpass_stop_edge_hz && d.stop_min_db)
        out << ", the least that gives " << d.stop_min_db->text << " dB at the stop edge (" << f(*s.lowpass_stop_edge_hz)
            << "\n    on the low-pass): it gives " << format_number(*s.stop_loss_db, 6) << " dB, a margin of "
            << format_number(*s.stop_loss_db - d.stop_min_db->value.v, 4) << " dB";
    else
        out << " as given";
    // Which modified form an even order is, and why.
    if (const std::string type = synthesis::even_type_name(a); !type.empty()) {
        out << "\n  " << type << ": its highest loss pole moved to infinity, as a ladder needs";
        if (a.even_type == synthesis::EvenType::c)
            out << ", and\n    its lowest reflection zero to DC, as ends this near equal need";
        else if (a.response == synthesis::Response::elliptic)
            out << "; its DC in\n    a trough of the ripple, which " << (s.prototype.load ? "the unequal ends match" : "an open end passes");
    }
    out << "\n  " << (s.prototype.form == synthesis::Form::shunt_first ? "a shunt capacitor" : "a series inductor")
        << " next to the source";
    if (s.prototype.ideal_source) out << "; driven from an ideal voltage source";
    else if (s.prototype.load) out << "; flat loss of the terminations " << format_number(s.prototype.flat_loss_db, 5) << " dB";
    else out << "; open at the load end";
    out << "\n";
}

}  // namespace laddersim
