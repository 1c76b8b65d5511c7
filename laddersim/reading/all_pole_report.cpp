/*
 * Turns the printed report of a low-pass ladder without loss poles into a Design. Edges, ripple,
 * order and termination come from the dialogue gathered above the report, and the parts from the
 * drawing below the delay line. The drawing is read from source to load, and its part count is
 * then checked against order and termination. On return the reader stands on the drawing's last
 * line, and the dialogue's computed figures are cleared.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "laddersim/reading/printed_numbers.h"
#include "laddersim/reading/reports.h"
#include "laddersim/reading/screen_text.h"
#include "lowpass/element_scaling.h"
#include "lowpass/report_texts.h"

namespace laddersim {

namespace lt = lowpass::texts;

Design read_all_pole_report(Lines& in, Dialogue& dialogue) {
    if (dialogue.program() != Program::eqriplp && dialogue.program() != Program::bwlp)
        in.fail("ladder report without its dialogue above it");
    Design d;
    d.program = facts_of(*dialogue.program());
    d.report_line = in.number();
    const bool cheb = dialogue.program() == Program::eqriplp;
    const Printed fc = dialogue.reply(in, Key::fc, "pass-band edge");
    const Printed fs = dialogue.reply(in, Key::fs, "stop-band edge");
    const Printed type = dialogue.reply(in, Key::type, "termination type");
    const Printed n = dialogue.need(in, dialogue.order, "order");
    d.pass_edge_hz = fc.value.v;
    d.stop_edge_hz = fs.value.v;
    d.ripple_db = cheb ? dialogue.reply(in, Key::amax, "pass-band ripple")
                       : Printed{{3.0L, 1.0L}, "3", 0};  // "Amax = 3DB" in its FC prompt
    // For the maximally flat program the pass-band edge is itself the 3 dB frequency.
    d.f3_hz = cheb ? dialogue.need(in, dialogue.bandwidth, "3 dB bandwidth") : fc;
    d.stop_edge_loss_db = dialogue.need(in, dialogue.attenuation, "attenuation at the stop-band edge");
    if (dialogue.replied(Key::amin)) d.stop_min_db = dialogue.reply(in, Key::amin, "stop-band attenuation");
    // The reader must stand on the delay line, because the label's length is cut off without a
    // check.
    const std::string_view dl = std::string_view(in.here()).substr(lt::delay_label.size());
    d.delay_s = in.number_at(dl, printed_number(dl), "group delay");
    const long double order = n.value.v;
    const int most = lowpass::largest_order;
    // The order is read as a real number, so 3.5 has to be refused before it is compared with a
    // count of parts.
    if (order != std::floor(order) || order < 1 || order > most)
        in.fail("the order is not a whole number from 1 to " + std::to_string(most));
    if (type.value.v != 1 && type.value.v != 2) in.fail("the termination type is neither 1 nor 2");
    const bool extreme = type.value.v == 2;

    int parts = 0;
    bool source = false, load = false;
    // Ends after the load resistor, at the end of the input, or at the first line that is no part.
    for (++in.at; !load && in.has(in.at); ++in.at) {
        const std::string& l = in.here();
        const std::string_view t = trim(l);
        // Blank lines and titles are skipped only before the source resistor; after it, such a
        // line ends the drawing.
        if (!source && (t.empty() || t == trim(lt::eqriplp_title) || t == trim(lt::bwlp_title))) continue;
        if (source && l == lt::rail) continue;
        // The first resistor is the source and the second the load. The flag is set last because
        // the two lines before it still ask which one this is.
        if (auto r = in.valued(lt::resistor_label, lt::ohms_unit, "resistance")) {
            (source ? d.ladder.load_r.emplace() : d.ladder.source_r) = *r;
            (source ? d.load_r.emplace() : d.source_r) = in.as_printed(*r);
            (source ? load : source) = true;
            continue;
        }
        if (!source) in.fail("unexpected line in the ladder report");
        // The inductor is tried only when the line is no capacitor. Capacitors become shunt
        // branches and inductors series ones.
        auto c = in.valued(lt::capacitor_label, lt::farads_unit, "capacitance");
        auto li = c ? std::nullopt : in.valued(lt::inductor_label, lt::henrys_unit, "inductance");
        if (!c && !li) break;  // the drawing has ended
        Branch b;
        b.placement = c ? Placement::shunt : Placement::series;
        b.network = c ? capacitor(*c, in.number()) : inductor(*li, in.number());
        b.position = ++parts;
        b.line = in.number();
        d.ladder.branches.push_back(b);
    }
    // Both ways out of the loop leave the reader one line past the drawing.
    if (in.at > 0) --in.at;  // the session goes on after the last line of the drawing
    // Type 1 needs a load resistor and type 2 has none. An order of 5 with four parts, or type 1
    // without its load, counts as cut short.
    if (!source || parts < static_cast<int>(order) || (!extreme && !load)) {
        // Moves the reader to where the next part was expected, or to the last line of the input,
        // so that the error points there.
        in.at = in.has(in.at + 1) ? in.at + 1 : in.count() - 1;
        in.fail("the ladder report is truncated: it has fewer parts than its order");
    }
    if (parts > static_cast<int>(order) || (extreme && load))
        in.fail("the ladder report has more parts than its order and termination");
    // These figures belong to this report; clearing them keeps a later report from using them in
    // place of its own.
    dialogue.bandwidth.reset();
    dialogue.attenuation.reset();
    dialogue.order.reset();
    return d;
}

}  // namespace laddersim
