#pragma once

#include "spelling/PropertyPatterns.h"
#include "spelling/TextPlace.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDfmObject;

// Which texts of a form are spelled: the wanted properties of each object, as the form
// designer shows them.

struct TFormTextOptions {
    // Form properties whose texts are spelled, compared without regard to ASCII case.
    std::vector<std::string> DfmProperties;
    // Wanted properties whose texts are left alone all the same.
    TPropertyPatterns IgnoreProperties;
};

// context is "object.Property"; text is the property's string or one item of its list, without
// the ampersands that mark accelerator keys.
using TFormTextEvent = std::function<void(const std::string& context, const std::string& text,
                                          const TPlaceOfWord& placeOf)>;

// Each wanted text of root and every object below it, in file order; formText is the text root
// was parsed from, where the words are placed.
void ForEachFormText(const TDfmObject& root, std::string_view formText,
                     const TFormTextOptions& options, const TFormTextEvent& onText);
