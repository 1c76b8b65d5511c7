/*
 * Runs the dialogue under the console runner, whose result becomes the exit status.
 */
#include "cauerdsn/dialogue.h"
#include "console/program.h"

int main() { return console::run_program(cauerdsn::run_dialogue); }
