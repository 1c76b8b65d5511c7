#include "laddersim/rendering/schematic.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/parts_list.h"
#include "laddersim/rendering/svg_document.h"
#include "laddersim/rendering/text_layout.h"

namespace laddersim {

namespace {

constexpr double title_size = 13, label_size = 12, line_height = 14;
constexpr double margin = 16;
constexpr double symbol_length = 40;  // of a resistor or an inductor along its wire
constexpr double half_width = 9;      // how far a symbol reaches to either side of its wire
constexpr double lead = 10;           // the wire at either end of a part
constexpr double label_gap = 5;       // between a symbol and its label
constexpr double member_gap = 10;     // between the members of a parallel join
constexpr double column_pad = 10;     // either side of a shunt branch
constexpr double ground_drop = 14;    // from the lowest shunt branch to the ground symbols
constexpr double source_radius = 10;
constexpr double ground_depth = 3 * 4;  // the ground symbol below its wire's end
constexpr double carry = 12;            // the wire from one row to the next, clear of both
// The page a long ladder is folded to fit, the width of the plots: every picture prints at one
// scale.
constexpr double page_width = 800;

std::string value_text(PartKind k, long double v) { return engineering(v, part_kind(k).unit, part_digits); }

// A branch is drawn along an axis: across the page for a series branch, down it for a shunt
// one. Positions are (a, c): a along the axis, c across it, with c > 0 the side the labels
// take (above a series branch, right of a shunt one).
struct Frame {
    bool down = false;  // the axis runs down the page
    double x0 = 0, y0 = 0;
    double x(double a, double c) const { return down ? x0 + c : x0 + a; }
    double y(double a, double c) const { return down ? y0 + a : y0 - c; }
};

// How much room a network takes: its length along the axis, and how far it reaches to the
// label side (pos) and the other (neg) of the axis it enters and leaves on.
struct Extent {
    double along = 0, pos = 0, neg = 0;
};

struct Label {
    std::string name, value;
    double width() const { return std::max(text_width(name, label_size), text_width(value, label_size)); }
};

class Drawing {
public:
    explicit Drawing(const Ladder& ladder) : names_(part_names(ladder)) {
        for_each_part(ladder, [&](const Part& p) { parts_.push_back(&p); });
    }

    Label label_of(const Part& p) const {
        std::string name;
        for (std::size_t k = 0; k < parts_.size(); ++k)
            if (parts_[k] == &p) name = names_[k];
        return {name, value_text(p.kind, p.value.v)};
    }

    static Extent part_extent(const Label& l, bool down) {
        // Across the page the label stands above the symbol, two lines high, as wide as its
        // longer line; down the page it stands beside it.
        if (down) return {std::max(symbol_length, 2 * line_height + 4) + 2 * lead, half_width + label_gap + l.width(), half_width};
        return {std::max(symbol_length, l.width() + 8) + 2 * lead, half_width + label_gap + 2 * line_height, half_width};
    }

    Extent extent(const Network& n, bool down) const {
        if (n.join == Network::Join::part) return part_extent(label_of(n.part), down);
        Extent e;
        if (n.join == Network::Join::series) {
            for (const Network& m : n.members) {
                const Extent x = extent(m, down);
                e.along += x.along;
                e.pos = std::max(e.pos, x.pos);
                e.neg = std::max(e.neg, x.neg);
            }
            return e;
        }
        // Side by side, each further member on the far side of the one before, its label between.
        double c = 0;
        for (std::size_t k = 0; k < n.members.size(); ++k) {
            const Extent x = extent(n.members[k], down);
            if (k > 0) c -= x.pos + member_gap;
            e.along = std::max(e.along, x.along);
            e.pos = std::max(e.pos, c + x.pos);
            e.neg = std::max(e.neg, -c + x.neg);
            c -= x.neg;
        }
        e.along += 2 * lead;
        return e;
    }

    // Draws n from a to a + its length, on the axis at c.
    void draw(const Network& n, const Frame& f, double a, double c) {
        if (n.join == Network::Join::part) {
            draw_part(n.part, f, a, c, extent(n, f.down).along);
            return;
        }
        if (n.join == Network::Join::series) {
            for (const Network& m : n.members) {
                draw(m, f, a, c);
                a += extent(m, f.down).along;
            }
            return;
        }
        const double along = extent(n, f.down).along;
        double cm = c, last = c;
        for (std::size_t k = 0; k < n.members.size(); ++k) {
            const Extent x = extent(n.members[k], f.down);
            if (k > 0) cm -= x.pos + member_gap;
            last = cm;
            // A shorter member is centred, its wires drawn out to the bars.
            const double start = a + (along - x.along) / 2;
            // The first member lies on the axis; the others hang from the bars.
            const double from = k == 0 ? a : a + lead, to = k == 0 ? a + along : a + along - lead;
            wire(f, from, cm, start, cm);
            wire(f, start + x.along, cm, to, cm);
            draw(n.members[k], f, start, cm);
            cm -= x.neg;
        }
        // The bars that join the members at either end.
        wire(f, a + lead, c, a + lead, last);
        wire(f, a + along - lead, c, a + along - lead, last);
    }

    void wire(const Frame& f, double a0, double c0, double a1, double c1) {
        if (a0 == a1 && c0 == c1) return;
        body_ << "<path d=\"M" << svg_number(f.x(a0, c0)) << ' ' << svg_number(f.y(a0, c0)) << " L"
              << svg_number(f.x(a1, c1)) << ' ' << svg_number(f.y(a1, c1)) << "\"/>\n";
    }
    void line(double x0, double y0, double x1, double y1) {
        wire(Frame{}, x0, -y0, x1, -y1);
    }

    void label(const Label& l, const Frame& f, double a_mid, double c) {
        if (f.down) {
            const double x = f.x(a_mid, c + half_width + label_gap), y = f.y(a_mid, 0);
            svg_text(text_, x, y - 3, l.name, label_size, Anchor::start);
            svg_text(text_, x, y + line_height - 3, l.value, label_size, Anchor::start);
        } else {
            const double x = f.x(a_mid, 0), y = f.y(a_mid, c + half_width + label_gap);
            svg_text(text_, x, y - line_height - 3, l.name, label_size, Anchor::middle);
            svg_text(text_, x, y - 3, l.value, label_size, Anchor::middle);
        }
    }

    // A part's symbol in the middle of its length, its leads out to the ends, its label beside it.
    void draw_part(const Part& p, const Frame& f, double a, double c, double along) {
        draw_symbol(p.kind, label_of(p), f, a, c, along);
    }

    void draw_symbol(PartKind kind, const Label& l, const Frame& f, double a, double c, double along) {
        const double mid = a + along / 2;
        const double s0 = mid - symbol_length / 2, s1 = mid + symbol_length / 2;
        auto at = [&](double pa, double pc) {
            return svg_number(f.x(pa, pc)) + ' ' + svg_number(f.y(pa, pc));
        };
        std::ostringstream d;
        if (kind == PartKind::capacitor) {
            // Two plates across the wire.
            constexpr double gap = 3;
            wire(f, a, c, mid - gap, c);
            wire(f, mid + gap, c, a + along, c);
            wire(f, mid - gap, c - half_width, mid - gap, c + half_width);
            wire(f, mid + gap, c - half_width, mid + gap, c + half_width);
        } else {
            wire(f, a, c, s0, c);
            wire(f, s1, c, a + along, c);
            d << "M" << at(s0, c);
            if (kind == PartKind::resistor) {
                // A zigzag of six strokes.
                for (int k = 0; k < 6; ++k)
                    d << " L" << at(s0 + (k + 0.5) * symbol_length / 6, c + (k % 2 == 0 ? 6 : -6));
                d << " L" << at(s1, c);
            } else {
                // Four turns, bulging to the label's side.
                const double r = symbol_length / 8;
                for (int k = 1; k <= 4; ++k)
                    d << " A" << svg_number(r) << ' ' << svg_number(r) << " 0 0 " << (f.down ? 0 : 1) << ' '
                      << at(s0 + 2 * r * k, c);
            }
            body_ << "<path d=\"" << d.str() << "\"/>\n";
        }
        label(l, f, mid, c);
    }

    // The open end of the line.
    void terminal(double x, double y) {
        body_ << "<circle cx=\"" << svg_number(x) << "\" cy=\"" << svg_number(y) << "\" r=\"3\"/>\n";
    }

    // Three bars under (x, y), the widest first.
    void ground(double x, double y) {
        for (int k = 0; k < 3; ++k) {
            const double w = half_width - 3 * k;
            line(x - w, y + 4 * k, x + w, y + 4 * k);
        }
    }

    // The source: a circle with a sine in it, its label beside it.
    void source(double x, double top, double bottom) {
        const double mid = (top + bottom) / 2, r = source_radius;
        line(x, top, x, mid - r);
        line(x, mid + r, x, bottom);
        body_ << "<circle cx=\"" << svg_number(x) << "\" cy=\"" << svg_number(mid) << "\" r=\"" << svg_number(r) << "\"/>\n"
              << "<path d=\"M" << svg_number(x - 5) << ' ' << svg_number(mid) << " Q" << svg_number(x - 2.5) << ' '
              << svg_number(mid - 6) << ' ' << svg_number(x) << ' ' << svg_number(mid) << " T" << svg_number(x + 5) << ' '
              << svg_number(mid) << "\"/>\n";
        svg_text(text_, x + r + label_gap, mid - 3, "V1", label_size, Anchor::start);
        svg_text(text_, x + r + label_gap, mid + line_height - 3, "AC 1 V", label_size, Anchor::start);
    }

    std::string body() const { return "<g fill=\"none\" stroke=\"black\" stroke-width=\"1.5\">\n" + body_.str() + "</g>\n" + text_.str(); }
    std::ostringstream& text() { return text_; }

private:
    std::vector<std::string> names_;
    std::vector<const Part*> parts_;
    std::ostringstream body_, text_;
};

}  // namespace

std::string schematic_svg(const std::string& title, const Ladder& l) {
    Drawing g(l);
    // The terminations are drawn as resistors under the netlist's names for them: they are
    // the source and load the filter works between, not parts of it.
    const Label rs{"RS", value_text(PartKind::resistor, l.source_r.v)};
    const std::optional<Label> rl =
        l.load_r ? std::optional<Label>(Label{"RL", value_text(PartKind::resistor, l.load_r->v)}) : std::nullopt;
    const Extent source{4 * source_radius + 2 * line_height, source_radius + label_gap + text_width("AC 1 V", label_size),
                        source_radius};

    // The room above the signal line for the series branches' labels, and below it for their
    // further members and for the shunt branches down to the ground symbols; every row the same.
    double above = Drawing::part_extent(rs, false).pos, below = source.along;
    for (const Branch& b : l.branches) {
        const bool down = b.placement == Placement::shunt;
        const Extent e = g.extent(b.network, down);
        above = std::max(above, down ? 0.0 : e.pos);
        below = std::max(below, down ? e.along : e.neg);
    }
    if (rl) below = std::max(below, Drawing::part_extent(*rl, true).along);

    // The drawing is a run of cells along the signal line, each drawing its own stretch of it
    // from its left end to its right: the source with RS, every branch, the load or the open end.
    struct Cell {
        double width;
        std::function<void(double x, double top, double ground_y)> draw;
    };
    std::vector<Cell> cells;
    // A shunt branch's column: room for what it reaches either side, its wire in the column.
    auto column = [](const Extent& e) { return std::pair{column_pad + e.neg, column_pad + e.neg + e.pos + column_pad}; };
    auto grounded = [&g](double wire_x, double from_y, double ground_y) {
        g.line(wire_x, from_y, wire_x, ground_y);
        g.ground(wire_x, ground_y);
    };
    {
        const auto [at, width] = column(source);
        // An ideal source has no resistor: its wire runs straight to the first branch.
        const bool resistor = l.source_r.v > 0;
        const Extent e = resistor ? Drawing::part_extent(rs, false) : Extent{};
        cells.push_back({width + e.along, [&, at = at, width = width, e, resistor](double x, double top, double ground_y) {
                             g.source(x + at, top, ground_y);
                             g.ground(x + at, ground_y);
                             g.line(x + at, top, x + width, top);
                             if (resistor) g.draw_symbol(PartKind::resistor, rs, Frame{false, x + width, top}, 0, 0, e.along);
                         }});
    }
    for (const Branch& b : l.branches) {
        if (b.placement == Placement::series) {
            cells.push_back({g.extent(b.network, false).along, [&g, &b](double x, double top, double) {
                                 g.draw(b.network, Frame{false, x, top}, 0, 0);
                             }});
        } else {
            const Extent e = g.extent(b.network, true);
            const auto [at, width] = column(e);
            cells.push_back({width, [&, at = at, width = width, e](double x, double top, double ground_y) {
                                 g.line(x, top, x + width, top);
                                 g.draw(b.network, Frame{true, x + at, top}, 0, 0);
                                 grounded(x + at, top + e.along, ground_y);
                             }});
        }
    }
    if (rl) {
        const Extent e = Drawing::part_extent(*rl, true);
        const auto [at, width] = column(e);
        cells.push_back({width, [&, at = at, e](double x, double top, double ground_y) {
                             g.line(x, top, x + at, top);
                             g.draw_symbol(PartKind::resistor, *rl, Frame{true, x + at, top}, 0, 0, e.along);
                             grounded(x + at, top + e.along, ground_y);
                         }});
    } else {
        // An open far end: the line ends in a terminal, marked open.
        cells.push_back({column_pad + 6 + text_width("open", label_size), [&g](double x, double top, double) {
                             g.line(x, top, x + column_pad, top);
                             g.terminal(x + column_pad, top);
                             svg_text(g.text(), x + column_pad + 6, top + line_height + 2, "open", label_size, Anchor::start);
                         }});
    }

    // Rows no wider than the page, in as few rows as the page allows and as even as they can
    // be, so that a last row is not left with a part or two. A row that goes on carries its
    // line right, down below its ground symbols, back along under them and down into the
    // next row, which starts a carry's width in: one wire, plainly followed.
    auto rows_within = [&](double page) {
        std::vector<std::vector<std::size_t>> rows(1);
        double filled = margin;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const double room = page - margin - (k + 1 < cells.size() ? carry : 0);
            if (!rows.back().empty() && filled + cells[k].width > room) {
                rows.emplace_back();
                filled = margin + carry;
            }
            rows.back().push_back(k);
            filled += cells[k].width;
        }
        return rows;
    };
    std::vector<std::vector<std::size_t>> rows = rows_within(page_width);
    // The narrowest page that needs no more rows, to a pixel.
    for (double fits = page_width, short_of = 0; fits - short_of > 1;) {
        const double page = (fits + short_of) / 2;
        std::vector<std::vector<std::size_t>> tried = rows_within(page);
        if (tried.size() == rows.size())
            fits = page, rows = std::move(tried);
        else
            short_of = page;
    }
    const double first_top = margin + title_size + 8 + above;
    const double pitch = above + below + ground_drop + ground_depth + 2 * carry;
    double right = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double top = first_top + static_cast<double>(r) * pitch;
        const double ground_y = top + below + ground_drop;
        double x = r == 0 ? margin : margin + carry;
        if (r > 0) {
            // In from the wire carried down the left.
            g.line(margin, top - above - carry, margin, top);
            g.line(margin, top, x, top);
        }
        for (std::size_t k : rows[r]) {
            cells[k].draw(x, top, ground_y);
            x += cells[k].width;
        }
        if (r + 1 < rows.size()) {
            const double under = ground_y + ground_depth + carry;
            g.line(x, top, x + carry, top);
            g.line(x + carry, top, x + carry, under);
            g.line(x + carry, under, margin, under);
            x += carry;
        }
        right = std::max(right, x);
    }
    const double bottom = first_top + static_cast<double>(rows.size() - 1) * pitch + below + ground_drop + ground_depth;

    const double width = std::max(right, 2 * margin + text_width(title, title_size)) + margin;
    svg_text(g.text(), margin, margin + title_size, title, title_size, Anchor::start);
    return svg_document(width, bottom + margin, title, g.body());
}

}  // namespace laddersim
