/*
 * Runs the design dialogue under the console runner, whose result becomes the exit status.
 */
#include "console/program.h"
#include "bwlp/dialogue.h"

int main() { return console::run_program(bwlp::run_dialogue); }
