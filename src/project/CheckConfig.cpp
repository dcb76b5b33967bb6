/*
 * Turns the stored settings into the options that the collector, the tab order check, the spelling
 * check and the dictionaries take. MakeCheckConfig fills one TCheckConfig: two helpers translate
 * the settings groups of the checks, and CommaList splits the settings written as lists. No state
 * is kept between calls.
 */
#include "project/CheckConfig.h"

#include "core/Settings.h"
#include "core/TextUtil.h"
#include "spelling/Dictionary.h"
#include "spelling/HunspellApi.h"

#include <unordered_set>

namespace {
// A trailing comma or a doubled one leaves an empty entry, which would match every name; a name
// given again adds nothing but its cost (a dictionary loaded once more), so it is taken once.
std::vector<std::string> CommaList(const std::string& setting) {
    std::vector<std::string> entries;
    std::unordered_set<std::string> seen;
    // Spaces go before the split, also those inside a name, and the first occurrence keeps its
    // place: "cpp, h,,cpp" gives "cpp", "h". The set takes a copy, so the entry can still be moved
    // out afterwards.
    for (std::string& entry : SplitString(RemoveChar(setting, ' '), ','))
        if (!entry.empty() && seen.insert(entry).second)
            entries.push_back(std::move(entry));
    return entries;
}

TTabOrderOptions TabOrderOptions(const TTabOrderSettings& s) {
    TTabOrderOptions options;
    options.CheckDuplicates = s.checkDuplicates;
    options.CheckGaps = s.checkGaps;
    options.CheckVisualOrder = s.checkVisualOrder;
    // Any value other than 0 and 1, even one out of range, selects tomLayout.
    options.Mode = s.mode == 0 ? tomRows : s.mode == 1 ? tomColumns : tomLayout;
    options.Tolerance = s.tolerance;
    return options;
}

TTextSpellingOptions TextSpellingOptions(const TSpellSettings& s) {
    TTextSpellingOptions options;
    options.CheckDfm = s.checkDfm;
    options.CheckComments = s.checkComments;
    options.CheckStrings = s.checkStrings;
    options.SkipCodeLikeComments = s.skipCodeLikeComments;
    options.ProjectVocabulary = s.projectVocabulary;
    options.ReportAllUnknown = s.reportAllUnknown;
    options.DfmProperties = CommaList(s.dfmProperties);
    // Passed on unsplit, unlike the list above: CommaList's removal of spaces and repeats does not
    // apply here.
    options.IgnoreProperties = TPropertyPatterns(s.ignoreProperties);
    options.Words.MinWordLength = s.minWordLength;
    options.Words.SkipAllCaps = s.skipAllCaps;
    // Only 1 splits; every other value means ccSkip.
    options.Words.CamelCase = s.camelCase == 1 ? ccSplit : ccSkip;
    return options;
}
} // namespace

TCheckConfig MakeCheckConfig(const TAppSettings& settings) {
    TCheckConfig config;
    config.FallbackCodepage = settings.general.fallbackCodepage;
    // Lower-cased before the split, so that "CPP,cpp" becomes one entry; a folder scan compares
    // these exactly with lower-cased extensions.
    config.Collect.Extensions = CommaList(AsciiLower(settings.general.sourceExtensions));
    config.Collect.FallbackCodepage = config.FallbackCodepage;
    config.IgnoredPaths = settings.general.ignoredPaths;
    config.TabOrder = TabOrderOptions(settings.tabOrder);
    config.Spelling = TextSpellingOptions(settings.spelling);
    config.Dictionaries.Folder = DictionaryFolder();
    config.Dictionaries.CacheFolder = DefaultDictionaryCacheFolder();
    config.Dictionaries.Languages = CommaList(settings.spelling.languages);
    config.Dictionaries.IgnoreWords = settings.spelling.ignoreWords;
    // The same fallback as for checked files and project files; a change must reach all three.
    config.Dictionaries.FallbackCodepage = config.FallbackCodepage;
    return config;
}
