#pragma once

#include "checks/TabOrder.h"
#include "project/Collector.h"
#include "spelling/Lexicon.h"
#include "spelling/SpellingCheck.h"

#include <string>
#include <vector>

class TAppSettings;

// Everything a run of the checks depends on, made once from the settings and handed down as a
// value, so that nothing below reads the program's settings.
struct TCheckConfig {
    bool DoTabOrder = true;
    bool DoSpelling = true;
    bool DoKeys = true;
    // Code page of checked files that are not UTF-8.
    std::string FallbackCodepage = "cp1250";
    TCollectOptions Collect;
    // Files the runner skips (see TIgnoredPaths).
    std::vector<std::string> IgnoredPaths;
    TTabOrderOptions TabOrder;
    TTextSpellingOptions Spelling;
    TDictionaryOptions Dictionaries;
};

// Every check on; the dictionary folder is looked up now (see DictionaryFolder).
TCheckConfig MakeCheckConfig(const TAppSettings& settings);
