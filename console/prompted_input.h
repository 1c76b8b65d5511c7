// Replies and keys: prompts with "Redo from start", text replies, key waits, and the end of
// the program on Q (end_program).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/reply_rules.h"

namespace console {

void clear_screen();

// Shows the prompt (if any) and "? ", reads one reply and fills every target, all together,
// once the whole reply is accepted; refused replies are asked again inside.
void ask_number(std::string_view prompt, std::span<const NumericTarget> targets);

template <class... Targets>
void ask_number(std::string_view prompt, Targets&... targets) {
    const NumericTarget list[] = {&targets...};
    ask_number(prompt, std::span<const NumericTarget>(list));
}

void ask_text(std::string_view prompt, std::string& target);

// One key from the type-ahead without waiting: empty when none is waiting, one character,
// or code 0 followed by a second code for a key without a character of its own.
std::string poll_key();

// Blocks until a key whose code is in the set arrives; other keys are dropped silently.
int wait_for_key(std::initializer_list<int> codes);

// Enter returns; Q or q ends the program.
void wait_enter_or_quit();

[[noreturn]] void end_program();

}  // namespace console
