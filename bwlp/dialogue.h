// The program's flow: banner, the design prompts with their checks and restarts,
// the result line, the report and the wait for Enter or Q.
#pragma once

namespace bwlp {

// The whole run of the program; it ends through the console (Q, a fault, end of input).
void run_dialogue();

}  // namespace bwlp
