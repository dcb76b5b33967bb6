#pragma once

#include <string>
#include <string_view>
#include <vector>

// Access keys as a caption writes them: the character after a single "&" is underlined and
// pressed with Alt; "&&" shows one ampersand. Keys are compared as a keyboard sends them, so
// they are folded to one letter case ("&é" and "&É" are one key): a key is the lower-case code
// point of its character.

// The key of a caption, the first one where it writes several; 0 when it has none (no single
// "&", or one before a blank, a control character, a broken character or the end).
char32_t AccessKeyOf(std::string_view caption);

// The caption as the control shows it: each single "&" left out, "&&" shown as "&".
std::string ShownCaption(std::string_view caption);

// The distinct keys of the letters and digits of the shown caption, in the order it writes
// them: the keys it could take.
std::vector<char32_t> KeyCandidates(std::string_view caption);

// A key as a message names it: its character in capitals.
std::string KeyName(char32_t key);
