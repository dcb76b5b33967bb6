#include "spelling/Words.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <string_view>
#include <utf8proc.h>

namespace {

struct TCodePoint {
    char32_t Code;
    size_t Length;
};

// An over-long form (C0 80 for U+0000, E0 80 80, ...) has the shape of a sequence but encodes a
// code point that has a shorter form; 0 when none starts at pos.
size_t OverlongLength(std::string_view s, size_t pos) {
    auto byteAt = [&](size_t k) {
        return pos + k < s.size() ? static_cast<unsigned char>(s[pos + k]) : 0;
    };
    auto continuation = [&](size_t k, unsigned char high) {
        return byteAt(k) >= 0x80 && byteAt(k) <= high;
    };
    const unsigned char lead = byteAt(0);
    if ((lead == 0xC0 || lead == 0xC1) && continuation(1, 0xBF))
        return 2;
    if (lead == 0xE0 && continuation(1, 0x9F) && continuation(2, 0xBF))
        return 3;
    if (lead == 0xF0 && continuation(1, 0x8F) && continuation(2, 0xBF) && continuation(3, 0xBF))
        return 4;
    return 0;
}

// A byte that starts no valid sequence counts as one character whose code is the byte's value
// (so a stray Latin-1 letter still reads as that letter); an over-long form counts as one
// character with code 0, which is neither letter nor digit.
TCodePoint DecodeAt(std::string_view s, size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80)
        return {lead, 1};
    const int length = Utf8SequenceLength(s, pos);
    if (length == 0) {
        const size_t overlong = OverlongLength(s, pos);
        return overlong > 0 ? TCodePoint{0, overlong} : TCodePoint{lead, 1};
    }
    static constexpr unsigned char leadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = lead & leadMask[length];
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(s[pos + static_cast<size_t>(k)]) & 0x3F);
    return {code, static_cast<size_t>(length)};
}

template <typename TVisit> void ForEachCodePoint(std::string_view s, TVisit visit) {
    size_t pos = 0;
    while (pos < s.size()) {
        const TCodePoint cp = DecodeAt(s, pos);
        visit(cp.Code, pos);
        pos += cp.Length;
    }
}

int CodePointCount(std::string_view s) {
    int count = 0;
    ForEachCodePoint(s, [&](char32_t, size_t) { ++count; });
    return count;
}

char32_t ToUpper(char32_t cp) {
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
}

char32_t ToLower(char32_t cp) {
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

// Latin with its supplements and extensions, Greek and Cyrillic: the scripts the dictionaries
// in use are written in.
bool IsLetter(char32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'))
        return true;
    if (cp >= 0xC0 && cp <= 0x24F)
        return cp != 0xD7 && cp != 0xF7;
    return cp >= 0x370 && cp <= 0x52F;
}

bool IsDigit(char32_t cp) {
    return cp >= '0' && cp <= '9';
}
bool IsApostrophe(char32_t cp) {
    return cp == '\'' || cp == 0x2019;
}
bool IsTokenSeparator(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0;
}
bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

} // namespace

// main.cpp, readme.txt, 1.2.3, self.name: a dot inside the token followed by one to four
// letters or digits up to its end.
bool LooksLikeFileName(std::string_view token) {
    if (token.size() < 3)
        return false;
    const size_t dot = token.substr(0, token.size() - 1).rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view tail = token.substr(dot + 1);
    return tail.size() <= 4 && std::all_of(tail.begin(), tail.end(), IsAsciiAlnum);
}

namespace {
bool IsPathStart(std::string_view token) {
    if (token.starts_with("./") || token.starts_with("../") || token.starts_with("~/") ||
        token.starts_with("*."))
        return true;
    // A drive letter: C:\Windows, d:/data.
    return token.size() >= 3 && IsAsciiLetter(token[0]) && token[1] == ':' &&
           (token[2] == '\\' || token[2] == '/');
}

// Paths (a/b/c, ..\Source, /usr), masks and ranges (*.htm, a..b), switches (-x, --x, /x).
bool LooksLikePathOrSwitch(std::string_view token) {
    if (IsPathStart(token) || std::count(token.begin(), token.end(), '/') >= 2)
        return true;
    const size_t dots = token.find("..");
    if (dots != std::string_view::npos && dots + 2 < token.size() && token[dots + 2] != '.')
        return true;
    const std::string_view flag = token.substr(token.starts_with("--") ? 2 : 1);
    return (token[0] == '-' || token[0] == '/') && !flag.empty() && IsAsciiLetter(flag[0]);
}

// a,b,c: a comma between two letters or digits with no blank after it lists code.
// 0:Normal,1:Fast: the labels of a list of values, written for people to read.
bool IsValueList(std::string_view token) {
    for (const std::string& item : SplitString(token, ',')) {
        const size_t colon = item.find(':');
        if (colon == 0 || colon == std::string::npos || colon + 1 == item.size() ||
            !std::all_of(item.begin(), item.begin() + static_cast<std::ptrdiff_t>(colon),
                         [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    return true;
}

bool IsCommaList(std::string_view token) {
    for (size_t pos = token.find(','); pos != std::string_view::npos;
         pos = token.find(',', pos + 1))
        if (pos > 0 && pos + 1 < token.size() && IsAsciiAlnum(token[pos - 1]) &&
            IsAsciiAlnum(token[pos + 1]))
            return true;
    return false;
}

} // namespace

// Directives and colours (#include, #FF0000), addresses, paths and code are not prose.
bool IsSkippedToken(std::string_view token) {
    if (token.size() >= 2 && token[0] == '#' && IsAsciiLetter(token[1]))
        return true;
    if (Contains(token, "://") || Contains(token, "@") || Contains(token, "\\"))
        return true;
    if (StartsWithAsciiNoCase(token, "www."))
        return true;
    if (Contains(token, "::") || Contains(token, "->"))
        return true;
    return LooksLikeFileName(token) || LooksLikePathOrSwitch(token) ||
           (IsCommaList(token) && !IsValueList(token));
}

// Code inside prose, told by the marks around the word in its token: a call or an assignment
// (name( name=), a member access (object.member), a pointer declaration (*name), arithmetic
// (name-1), markup and usage placeholders (<tag, </tag, <name>, [name]).
bool IsCodeInToken(std::string_view token, size_t start, size_t end) {
    const char before = start > 0 ? token[start - 1] : ' ';
    const char after = end < token.size() ? token[end] : ' ';
    if (after == '(' || after == '=')
        return true;
    if (before == '.' && (start < 2 || token[start - 2] != '.'))
        return true;
    if (after == '.' && end + 1 < token.size() && IsAsciiLetter(token[end + 1]))
        return true;
    if (before == '<' || (before == '/' && start >= 2 && token[start - 2] == '<'))
        return true;
    if (before == '[' && after == ']')
        return true;
    if ((after == '-' || after == '+') && end + 1 < token.size() && token[end + 1] >= '0' &&
        token[end + 1] <= '9')
        return true;
    return (before == '*' || before == '&') && start == 1 && token.back() != '*';
}

namespace {
// A word is a run of letters, digits and "_"; apostrophes join it once it has begun, so the
// quote before 'quoted' is left out while don't keeps its apostrophe.
template <typename TOnWord> void ExtractWords(std::string_view token, TOnWord onWord) {
    constexpr size_t none = std::string_view::npos;
    size_t wordStart = none;
    ForEachCodePoint(token, [&](char32_t cp, size_t pos) {
        const bool inWord = wordStart != none;
        if (IsLetter(cp) || IsDigit(cp) || cp == '_' || (inWord && IsApostrophe(cp))) {
            if (!inWord)
                wordStart = pos;
        } else if (inWord) {
            onWord(token.substr(wordStart, pos - wordStart));
            wordStart = none;
        }
    });
    if (wordStart != none)
        onWord(token.substr(wordStart));
}

// Typographic apostrophes become ASCII ones and trailing ones go (users' is users); the result
// is a view of word or of scratch.
std::string_view NormalizeWord(std::string_view word, std::string& scratch) {
    static constexpr std::string_view typographic = "\u2019";
    std::string_view result = word;
    if (Contains(word, typographic)) {
        // Built in one pass: replacing in place would move the rest of the word each time.
        scratch.clear();
        for (size_t pos = 0; pos < word.size();) {
            if (word.substr(pos).starts_with(typographic)) {
                scratch += '\'';
                pos += typographic.size();
            } else {
                scratch += word[pos++];
            }
        }
        result = scratch;
    }
    while (!result.empty() && result.back() == '\'')
        result.remove_suffix(1);
    return result;
}

} // namespace

TWordShape ShapeOf(std::string_view word) {
    TWordShape shape;
    bool afterLower = false;
    ForEachCodePoint(word, [&](char32_t cp, size_t) {
        ++shape.Length;
        if (IsDigit(cp) || cp == '_')
            shape.HasDigitOrUnderscore = true;
        const char32_t upper = ToUpper(cp);
        if (upper != cp)
            shape.AllUpper = false;
        if (!IsLetter(cp))
            return;
        const bool isUpperLetter = upper == cp && ToLower(cp) != cp;
        if (isUpperLetter && afterLower)
            shape.MixedCase = true;
        afterLower = !isUpperLetter;
    });
    return shape;
}

namespace {
// EDxx, FFxxxx: hex digits in capitals, then the lower-case x of each digit left open.
bool IsHexPattern(std::string_view word) {
    const size_t open = word.find_last_not_of('x');
    if (open == std::string_view::npos || open + 3 > word.size())
        return false;
    return std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                       [](char c) { return c >= 'A' && c <= 'F'; });
}

} // namespace

// Abbreviations (gps, crc, rtcm: two to five letters and no vowel) and format placeholders
// (xxxx, yyyy, hhnnss: one letter repeated, or date and time letters only) are no words.
bool IsAbbreviationOrPlaceholder(std::string_view word) {
    if (word.size() < 2 || !std::all_of(word.begin(), word.end(), IsAsciiLetter))
        return false;
    auto lowerIn = [&](std::string_view letters) {
        return std::all_of(word.begin(), word.end(), [&](char c) {
            return letters.find(static_cast<char>(c | 0x20)) != std::string_view::npos;
        });
    };
    if (word.size() <= 5 && lowerIn("bcdfghjklmnpqrstvwxz"))
        return true;
    if (std::all_of(word.begin(), word.end(),
                    [&](char c) { return (c | 0x20) == (word[0] | 0x20); }))
        return true;
    return lowerIn("dhmnstyz") || IsHexPattern(word);
}

// GPS's is taken as GPS is.
std::string_view WithoutPossessiveOfCapitals(std::string_view word) {
    if (word.size() < 3 || word[word.size() - 2] != '\'' || (word.back() | 0x20) != 's')
        return word;
    const std::string_view stem = word.substr(0, word.size() - 2);
    const TWordShape shape = ShapeOf(stem);
    return shape.AllUpper && !shape.HasDigitOrUnderscore ? stem : word;
}

std::string_view WithoutPossessive(std::string_view word) {
    if (word.size() > 2 && word.ends_with("'s"))
        word.remove_suffix(2);
    return word;
}

bool IsCapitalised(std::string_view word) {
    word = WithoutPossessive(word);
    return word.size() >= 2 && IsAsciiUpper(word[0]) &&
           std::all_of(word.begin() + 1, word.end(), IsAsciiLower);
}

bool IsAbbreviationLed(std::string_view word) {
    const auto lower = std::find_if(word.begin(), word.end(), IsAsciiLower);
    return lower != word.end() && lower - word.begin() >= 2 &&
           std::all_of(word.begin(), lower, IsAsciiUpper) &&
           std::all_of(lower, word.end(), [](char c) { return IsAsciiLower(c) || c == '\''; });
}

bool IsAbbreviationPlural(std::string_view word) {
    return word.size() >= 3 && word.back() == 's' &&
           std::all_of(word.begin(), word.end() - 1, IsAsciiUpper);
}

bool IsShortForAbbreviation(std::string_view word) {
    constexpr size_t longest = 3;
    return word.size() <= longest;
}

namespace {
bool IsSentenceEnd(char c) {
    return c == '.' || c == '!' || c == '?' || c == ':' || c == ',' || c == ';';
}
} // namespace

bool IsMachineToken(std::string_view literal) {
    const std::string token = TrimControl(literal);
    if (token.empty() || token.find_first_of(" \t") != std::string::npos || IsValueList(token))
        return false;
    std::string_view word = token;
    while (!word.empty() && IsSentenceEnd(word.back()))
        word.remove_suffix(1);
    const bool capitalised =
        !word.empty() && word[0] >= 'A' && word[0] <= 'Z' &&
        std::all_of(word.begin() + 1, word.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || c == '\'' || static_cast<unsigned char>(c) >= 0x80;
        });
    return !capitalised;
}

namespace {
// A part ends before an upper-case letter that follows a lower-case one (ReadRinex), and
// before the last capital of a run that goes on in lower case (HTMLParser).
bool StartsIdentifierPart(std::string_view s, size_t pos) {
    if (!IsAsciiUpper(s[pos]) || pos == 0)
        return false;
    return IsAsciiLower(s[pos - 1]) ||
           (IsAsciiUpper(s[pos - 1]) && pos + 1 < s.size() && IsAsciiLower(s[pos + 1]));
}
} // namespace

void ForEachIdentifierPart(std::string_view identifier,
                           const std::function<void(std::string_view part)>& onPart) {
    size_t start = 0;
    auto finish = [&](size_t end) {
        if (end >= start + 2)
            onPart(identifier.substr(start, end - start));
    };
    for (size_t pos = 0; pos < identifier.size(); ++pos) {
        const char c = identifier[pos];
        if (!IsAsciiLetter(c)) {
            finish(pos);
            start = pos + 1;
        } else if (StartsIdentifierPart(identifier, pos)) {
            finish(pos);
            start = pos;
        }
    }
    finish(identifier.size());
}

void ForEachCamelCasePart(std::string_view word,
                          const std::function<void(std::string_view part)>& onPart) {
    size_t partStart = 0;
    bool afterLower = false;
    ForEachCodePoint(word, [&](char32_t cp, size_t pos) {
        const bool isLower = ToLower(cp) == cp;
        if (afterLower && !isLower) {
            onPart(word.substr(partStart, pos - partStart));
            partStart = pos;
        }
        afterLower = isLower;
    });
    onPart(word.substr(partStart));
}

namespace {
// Where CollectUnknownWords puts the unknown words, with the offsets of those it adds when asked
// for.
struct TUnknownWords {
    TWordSet& Words;
    std::vector<size_t>* Offsets;
    std::string_view Text;
    // The offset of the word being checked; a part of a word rebuilt in scratch space is placed
    // at its word.
    size_t WordOffset = 0;

    void Add(std::string_view word) {
        if (!Words.Add(std::string(word)) || !Offsets)
            return;
        const std::less<const char*> before;
        const bool inText =
            !before(word.data(), Text.data()) && before(word.data(), Text.data() + Text.size());
        Offsets->push_back(inText ? static_cast<size_t>(word.data() - Text.data()) : WordOffset);
    }
};

// Identifiers (Form1, my_var), short words and, as configured, words in capitals and mixed-case
// words are left alone. Of a mixed-case word split into parts, a part in capitals (getURL) is
// checked: only a word standing on its own is taken for an abbreviation.
template <typename TOnWord>
void ForEachWordToAsk(std::string_view word, const TSpellOptions& options, TOnWord onWord) {
    word = WithoutPossessiveOfCapitals(word);
    const TWordShape shape = ShapeOf(word);
    if (shape.HasDigitOrUnderscore || shape.Length < options.MinWordLength)
        return;
    if (options.SkipAllCaps && shape.AllUpper)
        return;
    if (!shape.MixedCase) {
        if (!IsAbbreviationOrPlaceholder(word))
            onWord(word);
    } else if (options.CamelCase == ccSplit) {
        ForEachCamelCasePart(word, [&](std::string_view part) {
            if (CodePointCount(part) >= options.MinWordLength && !IsAbbreviationOrPlaceholder(part))
                onWord(part);
        });
    }
}
} // namespace

void CollectUnknownWords(std::string_view text, const TSpellOptions& options,
                         const TWordLookup& lookup, TWordSet& unknownWords,
                         std::vector<size_t>* offsets) {
    TUnknownWords unknown{unknownWords, offsets, text};
    std::string scratch;
    // The dictionaries know few words with the "'s" English adds to any noun (deflate's), nor
    // the plurals of words of the trade (dialogs). An s doubled (processs) is a slip, no plural.
    auto askWord = [&](std::string_view word) {
        if (lookup.Knows(word))
            return;
        std::string_view stem = WithoutPossessive(word);
        if (stem.size() == word.size() && word.size() > 3 && word.ends_with('s') &&
            !word.ends_with("ss"))
            stem.remove_suffix(1);
        if (stem.size() == word.size() || !lookup.Knows(stem))
            unknown.Add(word);
    };
    // In a chain of words joined by hyphens, an affix is no word: tri-state, non-OOB-ify.
    static const TStringSet affixes = {"bi",  "co", "de",  "ify", "mid", "non",
                                       "pre", "re", "sub", "tri", "un"};
    auto checkToken = [&](std::string_view token) {
        if (IsSkippedToken(token))
            return;
        const bool chain = Contains(token, "-");
        ExtractWords(token, [&](std::string_view word) {
            const auto start = static_cast<size_t>(word.data() - token.data());
            if (IsCodeInToken(token, start, start + word.size()))
                return;
            if (chain && affixes.contains(AsciiLower(word)))
                return;
            const std::string_view normalized = NormalizeWord(word, scratch);
            unknown.WordOffset = static_cast<size_t>(word.data() - text.data());
            if (!normalized.empty())
                ForEachWordToAsk(normalized, options, askWord);
        });
    };
    constexpr size_t none = std::string_view::npos;
    size_t tokenStart = none;
    ForEachCodePoint(text, [&](char32_t cp, size_t pos) {
        if (!IsTokenSeparator(cp)) {
            if (tokenStart == none)
                tokenStart = pos;
            return;
        }
        if (tokenStart != none)
            checkToken(text.substr(tokenStart, pos - tokenStart));
        tokenStart = none;
    });
    if (tokenStart != none)
        checkToken(text.substr(tokenStart));
}
