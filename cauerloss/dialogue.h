// The cauerloss dialogue: banner, the filter's requirements, its degree and loss poles, and
// the loss at as many frequencies as the user asks for.
#pragma once

namespace cauerloss {

// The whole program, for console::run_program.
void run_dialogue();

}  // namespace cauerloss
