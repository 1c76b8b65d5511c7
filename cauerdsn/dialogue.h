// The cauerdsn dialogue: banner, the five replies of a design with their tests, the
// calculations and the report, and the key wait between designs.
#pragma once

namespace cauerdsn {

// The whole program run; returns only through end_program, a fault or the end of input.
void run_dialogue();

}  // namespace cauerdsn
