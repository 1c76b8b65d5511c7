// The entry point: how a program's fault reaches the screen, and the status it ends with.
#include <gtest/gtest.h>

#include "console/checked_math.h"
#include "console/number_display.h"
#include "console/program.h"

namespace {

void faulting_division() {
    console::print_text("X= ", console::same_line);
    const console::FaultScope scope{"compute_critical_q"};
    console::store_single(console::checked_divide(1, 0));
}

void faulting_store() {
    const console::FaultScope scope{"compute_ripple_and_3db"};
    console::store_single(1e39L);
}

void faulting_root() {
    const console::FaultScope outer{"run"};
    {
        const console::FaultScope inner{"inner_step"};
    }
    console::checked_sqrt(-1);
}

TEST(FaultReport, StartsANewLineAndNamesTheOperation) {
    int status = -1;
    EXPECT_EQ(console::run_in_process(faulting_division, "", &status),
              "X= \nDivision by zero in compute_critical_q\n");
    EXPECT_EQ(status, 1);
    // Even at column 1 the report starts a new line.
    EXPECT_EQ(console::run_in_process(faulting_store, ""),
              "\nOverflow in compute_ripple_and_3db\n");
    EXPECT_EQ(console::run_in_process(faulting_root, ""), "\nIllegal function call in run\n");
}

}  // namespace
