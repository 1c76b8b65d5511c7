// The key table: the codes of the keys the console reads, for the terminal layer that decodes
// them, the line editor, the programs' key waits, and any reader that replays the keys a
// session typed. A key's code is the byte the keyboard sends for it, except where a note says.
#pragma once

namespace console::key {

// Enter arrives as carriage return, whichever of CR and LF the terminal or the pipe sent.
inline constexpr int enter = 13;
inline constexpr int line_feed = 10;   // the byte that ends a line of piped input
inline constexpr int ctrl_c = 3;       // breaks the program, typed on a terminal
inline constexpr int backspace = 8;    // erases one character of a reply, as DEL does
inline constexpr int tab = 9;          // blanks up to the next multiple of 8 of the reply
inline constexpr int ctrl_u = 21;      // erases the whole reply
inline constexpr int escape = 27;      // a lone ESC; ESC [ or ESC O starts a sequence
inline constexpr int del = 127;
// Codes below this one are control keys; a reply takes none of them as a character.
inline constexpr int first_printable = 32;

// Cursor and function keys have no character: their escape sequence is read as one key of
// this code, followed by a second code, the final byte of the sequence.
inline constexpr int extended = 0;

// An escape sequence: ESC, then [ or O, then parameter and intermediate bytes up to a final
// byte.
constexpr bool opens_sequence(int code) { return code == '[' || code == 'O'; }
constexpr bool continues_sequence(int code) { return code >= 0x20 && code <= 0x3F; }
constexpr bool ends_sequence(int code) { return code >= 0x40 && code <= 0x7E; }

// The key waits' own keys.
inline constexpr int quit = 'Q';
inline constexpr int quit_lower = 'q';
inline constexpr int go_to_start = '1';  // cauerloss: a new filter instead of a new frequency

constexpr bool is_quit(int code) { return code == quit || code == quit_lower; }
constexpr bool is_erase(int code) { return code == backspace || code == del; }

}  // namespace console::key
