#pragma once

#include <string>
#include <string_view>
#include <vector>

// Access keys as a caption writes them: the character after a single "&" is underlined and
// pressed with Alt; "&&" shows one ampersand. Keys are compared as a keyboard sends them, so
// they are folded to one letter case ("&é" and "&É" are one key).

// The folded key of a caption, the first one where it writes several; "" when it has none (no
// single "&", or one before a blank, a control character or the end).
std::string AccessKeyOf(std::string_view caption);

// The caption as the control shows it: each single "&" left out, "&&" shown as "&".
std::string ShownCaption(std::string_view caption);

// The distinct folded letters and digits of the shown caption, in the order it writes them:
// the keys it could take.
std::vector<std::string> KeyCandidates(std::string_view caption);

// A key as a message names it: an ASCII letter in capitals, any other character as it is.
std::string KeyName(const std::string& key);
