// Throughput of the word rules and the lexicon on prose-like comment text; and of the source
// scanner that feeds them.

#include "spelling/SourceFragments.h"
#include "spelling/Words.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const char* const SystemDictionaryFolder = "/usr/share/hunspell";

// Comment lines as they appear in real sources: prose with identifiers, paths, format strings,
// a misspelling now and then.
const std::vector<std::string> CommentLines = {
    "Returns the number of items in the list; the caller owns the returned buffer.",
    "If the file cannot be opened, an exception is raised and nothing is written.",
    "See main.cpp for the entry point, and http://example.org/docs for the details.",
    "The TabOrder values of a container should be unique and without gaps.",
    "Converts the text from the fallback code page to UTF-8 before it is parsed.",
    "Temporary workaround: the control is recreated whenever its parent changes.",
    "Callers must hold the lock; see std::mutex and p->next for the chain of nodes.",
    "Thsi comment has a typo, and so does the next sentance in this paragraph.",
    "Items are sorted by name first, then by their position on the form.",
    "Don't call this from a background thread; it isn't safe and it's slow.",
};

std::string ProseText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += CommentLines[static_cast<size_t>(i) % CommentLines.size()] + "\n";
    return text;
}

int TokenCount(const std::string& text) {
    int count = 0;
    bool inToken = false;
    for (char c : text) {
        const bool separator = c == ' ' || c == '\n';
        count += !separator && !inToken;
        inToken = !separator;
    }
    return count;
}

void SpellProse(benchmark::State& state) {
    TDictionaryOptions dictionaries;
    dictionaries.Folder = SystemDictionaryFolder;
    dictionaries.Languages = {"en_US"};
    dictionaries.CacheFolder = DefaultDictionaryCacheFolder();
    const TLexicon lexicon(dictionaries);
    if (lexicon.DictionaryCount() == 0) {
        state.SkipWithError("en_US not found in /usr/share/hunspell");
        return;
    }
    const std::string text = ProseText(200);
    const TSpellOptions options;
    TWordSet unknown;
    for (auto _ : state) {
        unknown.Clear();
        CollectUnknownWords(text, options, lexicon, unknown);
        benchmark::DoNotOptimize(unknown.Count());
    }
    state.counters["words"] = benchmark::Counter(static_cast<double>(TokenCount(text)) *
                                                     static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(SpellProse);

void ScanSourceCode(benchmark::State& state) {
    std::string source;
    for (int i = 0; i < 2000; ++i)
        source += "    // " + CommentLines[static_cast<size_t>(i) % CommentLines.size()] +
                  "\n    if (index < count && items[index]->IsVisible()) {\n"
                  "        total += Compute(items[index], \"%d items\\n\", count); /* sum */\n"
                  "        label->Caption = Format(\"Item '%s'\", name);\n    }\n";
    const TScanOptions options;
    for (auto _ : state) {
        int fragments = 0;
        ScanSource(source, options,
                   [&](TTextKind, int, const std::string&, std::string_view) { ++fragments; });
        benchmark::DoNotOptimize(fragments);
    }
    state.SetBytesProcessed(static_cast<int64_t>(source.size()) * state.iterations());
}
BENCHMARK(ScanSourceCode);

} // namespace
