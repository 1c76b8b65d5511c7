/*
 * Runs the cauerloss dialogue under the console's program runner and returns its exit status.
 */
#include "cauerloss/dialogue.h"
#include "console/program.h"

int main() {
    return console::run_program(cauerloss::run_dialogue);
}
