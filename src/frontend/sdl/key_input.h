// Turns SDL key-down and text events into the BIOS words a PC keyboard puts
// into its buffer, each key once.
//
// A key that types a printable character is held back until the text event
// that SDL sends right after it: the text says which character the user's
// layout gives (the word keeps the key's scan code). Other keys, and every
// key with Ctrl or left Alt held, give their keyboard word at once and the
// text that follows them is dropped. Characters outside ASCII become code
// page 437 characters with scan code 0, or nothing.
//
//   KeyInput in;  std::vector<uint16_t> words;
//   key_input_down(in, SDL_SCANCODE_A, KMOD_NONE, words);  // held back
//   key_input_text(in, "a", words);                        // 0x1E61
//   key_input_flush(in, words);                            // after each batch
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct KeyInput {
    uint16_t pending_word = 0;  // a printable key waiting for its text
    bool drop_text = false;     // the last key gave its word; its text is a copy
};

// A key went down (or repeats). Appends the words it gives now to words; a
// printable key is held back instead. Gives what an earlier key held back first.
void key_input_down(KeyInput& in, int sdl_scancode, uint16_t sdl_mod,
                    std::vector<uint16_t>& words);
// Text typed, UTF-8. Appends its characters as words (the held-back key's
// scan code for the first one); malformed bytes and characters with no code
// page 437 code give nothing.
void key_input_text(KeyInput& in, std::string_view utf8, std::vector<uint16_t>& words);
// End of an event batch: a held-back key that got no text gives its own word.
void key_input_flush(KeyInput& in, std::vector<uint16_t>& words);

