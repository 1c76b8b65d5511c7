/*
 * Runs the eqriplp dialogue through console::run_program and returns its result.
 */
#include "console/program.h"
#include "eqriplp/dialogue.h"

int main() { return console::run_program(eqriplp::run_dialogue); }
