#include "laddersim/rendering/text_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace laddersim {

namespace {

// Advance widths of DejaVu Sans in thousandths of an em, for the printable ASCII characters
// from the blank on, as the renderer lays them out.
constexpr std::array<std::uint16_t, 95> ascii_advance = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,   //  !"#$%&'()*+,-./
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,   // 0-9:;<=>?
    1000, 709, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,  // @A-O
    603, 787, 695, 635, 595, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,   // P-Z[\]^_
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,   // `a-o
    635, 635, 395, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};       // p-z{|}~

int advance_of(char32_t c) {
    if (c >= 32 && c < 127) return ascii_advance[c - 32];
    switch (c) {
    case U'µ': return 636;
    case U'·': return 318;
    case U'−': case U'≤': case U'≥': return 838;
    case U'Ω': return 764;
    case U'▼': return 769;
    default: return 1000;  // a character the table lacks: a full em, on the safe side
    }
}

}  // namespace

double text_width(std::string_view text, double font_size) {
    long sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        sum += advance_of(c);
        i += n;
    }
    return static_cast<double>(sum) * font_size / 1000;
}

// The face's ascender and descender, rounded outwards.
double text_ascent(double font_size) { return 0.76 * font_size; }
double text_descent(double font_size) { return 0.24 * font_size; }

bool overlaps(const Box& a, const Box& b, double gap) {
    return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

bool contains(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
           inner.y1 <= outer.y1;
}

Box text_box(std::string_view text, double font_size, double x, double baseline, Anchor anchor) {
    const double w = text_width(text, font_size);
    const double x0 = anchor == Anchor::start ? x : anchor == Anchor::middle ? x - w / 2 : x - w;
    return {x0, baseline - text_ascent(font_size), x0 + w, baseline + text_descent(font_size)};
}

std::vector<PlacedLabel> place_in_rows(const std::vector<RowLabel>& labels, double font_size,
                                       double row_height, double lo_x, double hi_x, double gap,
                                       double offset) {
    // Rows stack upwards from the line at y = 0: row r spans -(r + 1) h to -r h, its baseline
    // a descent above its foot.
    std::vector<PlacedLabel> placed;
    std::vector<Box> texts, stems;
    for (const RowLabel& l : labels) {
        const double w = text_width(l.text, font_size);
        const PlacedLabel left{0, Anchor::end, l.x - offset};
        const PlacedLabel right{0, Anchor::start, l.x + offset};
        // Centred, but pushed inside the span when the label stands near an end of it.
        const PlacedLabel centred{0, Anchor::start,
                                  std::clamp(l.x - w / 2, lo_x, std::max(lo_x, hi_x - w))};
        const PlacedLabel choices[] = {l.left_of_x ? left : right, l.left_of_x ? right : left,
                                       centred};
        auto text_of = [&](const PlacedLabel& p, int row) {
            return text_box(l.text, font_size, p.text_x,
                            -row * row_height - text_descent(font_size), p.anchor);
        };
        auto stem_of = [&](int row) {
            return Box{l.x - 0.5, -row * row_height - text_descent(font_size), l.x + 0.5, 0};
        };
        auto clear = [&](const Box& b, const std::vector<Box>& others, double g) {
            return std::none_of(others.begin(), others.end(),
                                [&](const Box& o) { return overlaps(o, b, g); });
        };
        auto fits = [&](const PlacedLabel& p, int row, bool mind_stems) {
            const Box t = text_of(p, row);
            if (t.x0 < lo_x || t.x1 > hi_x || !clear(t, texts, gap)) return false;
            return !mind_stems || (clear(t, stems, 1) && clear(stem_of(row), texts, 1));
        };
        // Two rows above the highest one used nothing is within `gap` (a row is barely taller
        // than its text): there the centred choice stands even when the label is wider than
        // the span, so the search always ends.
        int highest = -1;
        for (const PlacedLabel& p : placed) highest = std::max(highest, p.row);
        std::optional<PlacedLabel> chosen;
        for (bool mind_stems : {true, false}) {
            const int rows = highest + 3;
            for (int row = 0; !chosen && row < rows; ++row)
                for (const PlacedLabel& c : choices)
                    if (fits(c, row, mind_stems)) {
                        chosen = c;
                        chosen->row = row;
                        break;
                    }
            if (chosen) break;
        }
        if (!chosen) {
            chosen = centred;
            chosen->row = highest + 2;
        }
        texts.push_back(text_of(*chosen, chosen->row));
        stems.push_back(stem_of(chosen->row));
        placed.push_back(*chosen);
    }
    return placed;
}

}  // namespace laddersim
