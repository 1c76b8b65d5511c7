#pragma once
// The figure table: what a report claims beside what its ladder measures.

#include <ostream>
#include <string>
#include <vector>

#include "laddersim/analysis/analysis.h"

namespace laddersim {

// Rows of cells in columns as wide as their widest cell (the micro sign one column), two
// blanks apart; one blank where two would pass 80 columns.
void print_rows(std::ostream& out, const std::vector<std::vector<std::string>>& rows);

// The lines that name a design: its description, terminations and bands.
void print_design_heading(std::ostream& out, const Design& design, int number);

// The heading, a note on each part that cannot be built and on an open load's reference,
// and the figures claimed beside measured.
void print_figure_table(std::ostream& out, const Design& design, int number, const Analysis& analysis);

// The same figures measured with the rounded parts, beside the exact ones.
void print_rounded_table(std::ostream& out, const std::vector<Figure>& figures,
                         const std::string& series_name);

}  // namespace laddersim
