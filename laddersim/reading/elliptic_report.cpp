/*
 * Turns one elliptic ladder report into a Design. It first takes the replies and printed figures
 * from the dialogue, then walks the drawing line by line up to the PRECISION TEST line, and at the
 * end checks the parts it collected against the replied number of zeros. Low-pass and high-pass
 * reports go through the same loop and differ only in their label set, their placements and the
 * frequency map. The cursor in.at is shared with the caller: it enters on the title and is left on
 * the closing line.
 */
#include <cmath>
#include <string>

#include "cauerdsn/design_state.h"
#include "cauerdsn/report_texts.h"
#include "laddersim/reading/printed_numbers.h"
#include "laddersim/reading/reports.h"
#include "laddersim/reading/screen_text.h"

namespace laddersim {

namespace ct = cauerdsn::texts;

namespace {

// The labels of one form of the report: the low-pass form has the capacitors across the
// rails and a tank in the conductor for each section; the high-pass form the reverse.
struct Form {
    std::string_view capacitor, head, section_capacitor, section_inductor, section_pole;
};

constexpr Form low_pass{ct::shunt_capacitor_label, ct::tank_head, ct::tank_capacitor_label,
                        ct::tank_inductor_label, ct::tank_pole_label};
constexpr Form high_pass_form{ct::series_capacitor_label, ct::arm_head, ct::arm_capacitor_label,
                              ct::arm_inductor_label, ct::arm_pole_label};

}  // namespace

Design read_elliptic_report(Lines& in, Dialogue& dialogue, bool high_pass) {
    if (dialogue.program() != Program::cauerdsn) in.fail("elliptic report without its dialogue above it");
    Design d;
    d.program = facts_of(Program::cauerdsn);
    // Taken before the loop moves in.at, so this is the line of the title.
    d.report_line = in.number();
    if (high_pass) d.map = FrequencyMap::reciprocal();
    // The edges below are turned into hertz; this flag lets claimed_frequency_unit show the
    // report's own claims in kHz again.
    d.frequencies_in_khz = true;
    const Printed fc = dialogue.reply(in, Key::fc, "pass-band edge");
    const Printed fs = dialogue.reply(in, Key::fs, "stop-band edge");
    const Printed nz = dialogue.reply(in, Key::nz, "number of zeros");
    const Printed amin = dialogue.reply(in, Key::amin, "stop-band rejection");
    d.pass_edge_hz = fc.value.v * 1000.0L;
    d.stop_edge_hz = fs.value.v * 1000.0L;
    d.ripple_db = dialogue.need(in, dialogue.cauer_ripple, "pass-band ripple");
    Printed f3 = dialogue.need(in, dialogue.cauer_f3, "3 dB frequency");
    // Value and step are scaled together, so the step stays one unit of the last printed digit;
    // the text stays as printed, in kHz.
    f3.value = {f3.value.v * 1000.0L, f3.value.step * 1000.0L};
    d.f3_hz = f3;
    d.f3_is_estimate = true;
    d.stop_edge_loss_db = amin;
    d.stop_band_equiripple = true;
    // Checked before the cast and the resize, both of which rely on a small whole number: 0 or 2.5
    // is refused here.
    if (nz.value.v != std::floor(nz.value.v) || nz.value.v < 1 || nz.value.v > cauerdsn::max_zeros)
        in.fail("the number of zeros is not a whole number from 1 to " + std::to_string(cauerdsn::max_zeros));
    const int sections = static_cast<int>(nz.value.v);
    d.poles_hz.resize(static_cast<std::size_t>(sections));

    const Form& form = high_pass ? high_pass_form : low_pass;
    const std::string_view precision = trim(ct::precision_test);
    int terminations = 0, capacitors = 0;
    Branch* section = nullptr;
    // Indexed by the section number itself, so entry 0 is unused, while poles_hz holds section k
    // at k - 1.
    std::vector<bool> seen(static_cast<std::size_t>(sections) + 1, false);
    for (++in.at; in.has(in.at); ++in.at) {
        const std::string& l = in.here();
        if (starts_with(l, precision)) break;
        // Lines that only draw the ladder carry no value. They leave the open section as it is, so
        // its values may still follow them.
        if (trim(l).empty() || l == ct::rail || l == ct::tank_foot) continue;
        // The first resistor is the source, a later one the load. The first statement has already
        // raised the count, so the second tests for 1 where the first tested for 0. A third
        // resistor would overwrite the load, but then the count check after the loop refuses the
        // report.
        if (auto r = in.valued(ct::resistor_label, ct::ohms_unit, "resistance")) {
            (terminations++ == 0 ? d.ladder.source_r : d.ladder.load_r.emplace()) = *r;
            (terminations == 1 ? d.source_r : d.load_r.emplace()) = in.as_printed(*r);
            section = nullptr;
            continue;
        }
        // Capacitors and sections are accepted only between the two resistors.
        if (terminations != 1) in.fail("unexpected line in the ladder report");
        if (auto c = in.valued(form.capacitor, ct::farads_unit, "capacitance")) {
            Branch b;
            b.placement = high_pass ? Placement::series : Placement::shunt;
            b.network = capacitor(*c, in.number());
            b.position = ++capacitors;
            b.line = in.number();
            d.ladder.branches.push_back(b);
            section = nullptr;
            continue;
        }
        if (starts_with(l, form.head)) {
            const std::string_view n = std::string_view(l).substr(form.head.size());
            const long double k = in.number_at(n, printed_number(n), "section number").value.v;
            // The range tests come before the lookup in seen: with 3 sections it has entries 0 to
            // 3, and a 4 is refused before it can be used as an index.
            if (k != std::floor(k) || k < 1 || k > sections || seen[static_cast<std::size_t>(k)])
                in.fail("section number out of place");
            seen[static_cast<std::size_t>(k)] = true;
            // A section is L and C, in parallel in the signal conductor (low-pass) or in
            // series across the rails (high-pass); its values follow on the next lines.
            Branch b;
            b.placement = high_pass ? Placement::shunt : Placement::series;
            // The order is relied on below: member 0 takes the printed inductance and member 1 the
            // capacitance.
            std::vector<Network> lc{inductor({}), capacitor({})};
            b.network = high_pass ? series_of(std::move(lc)) : parallel_of(std::move(lc));
            b.position = static_cast<int>(k);
            b.line = in.number();
            d.ladder.branches.push_back(b);
            // A later push_back may move the branches, so this pointer must not outlive one: a
            // capacitor across or along the rails clears it, and the next section head replaces
            // it.
            section = &d.ladder.branches.back();
            continue;
        }
        if (!section) in.fail("unexpected line in the ladder report");
        if (auto c = in.valued(form.section_capacitor, ct::farads_unit, "capacitance")) {
            section->network.members[1].part = Part{PartKind::capacitor, *c, in.number()};
        } else if (auto li = in.valued(form.section_inductor, ct::henrys_unit, "inductance")) {
            section->network.members[0].part = Part{PartKind::inductor, *li, in.number()};
        } else if (auto f = in.valued(form.section_pole, ct::kilohertz_unit, "pole frequency")) {
            // A pole printed as 1.25 has the step 0.01 in kHz, and is kept as 1250 Hz with the
            // step 10 Hz.
            Printed p = in.as_printed(*f);
            p.value = {f->v * 1000.0L, f->step * 1000.0L};
            d.poles_hz[static_cast<std::size_t>(section->position - 1)] = p;
        } else {
            in.fail("unexpected line in the ladder report");
        }
    }
    if (!in.has(in.at)) {
        in.at = in.count() - 1;
        in.fail("the ladder report is truncated: it ends before its PRECISION TEST line");
    }
    // The sections sit between capacitors, one more of these than of sections: 3 zeros need 2
    // resistors, 4 capacitors and 3 sections.
    if (terminations != 2 || capacitors != sections + 1)
        in.fail("the ladder report is incomplete: its parts do not match the number of zeros");
    for (const Branch& b : d.ladder.branches)
        for_each_part_of(b.network, [&](const Part& p) {
            // A part the report never printed; a printed 0 is a value, judged with the others.
            if (p.line == 0)
                throw InputError(b.line, "a section or capacitor without its inductance or capacitance");
        });
    // The resize above filled poles_hz with entries whose line is 0, so a 0 here means that no
    // pole line was read for that section.
    for (int k = 1; k <= sections; ++k)
        if (!seen[static_cast<std::size_t>(k)] || d.poles_hz[static_cast<std::size_t>(k - 1)].line == 0)
            in.fail("the ladder report is incomplete: a section is missing or has no pole");
    // The printed figures are used up, so a later report must have its own above it and cannot
    // borrow these.
    dialogue.cauer_ripple.reset();
    dialogue.cauer_f3.reset();
    return d;
}

}  // namespace laddersim
