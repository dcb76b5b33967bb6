#include "spelling/DictionaryCompiler.h"

#include "core/FileUtil.h"
#include "core/ThreadStart.h"
#include "spelling/DictionarySource.h"
#include "spelling/HunspellApi.h"
#include "spelling/WordFormFile.h"

#include <algorithm>
#include <thread>

namespace {
// Hunspell is asked about each candidate by as many threads as the machine has, each with a
// dictionary of its own: one Hunspell object answers one thread at a time.
std::vector<std::string> AcceptedOf(const std::vector<std::string>& candidates,
                                    const std::string& affPath, const std::string& dicPath) {
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    const size_t share = (candidates.size() + threads - 1) / threads;
    std::vector<std::vector<std::string>> accepted(threads);
    std::vector<std::exception_ptr> errors(threads);
    auto work = [&](size_t part) {
        try {
            THunspell hunspell(affPath, dicPath, "compile");
            const size_t end = std::min(candidates.size(), (part + 1) * share);
            for (size_t i = part * share; i < end; ++i)
                if (hunspell.Spell(candidates[i]))
                    accepted[part].push_back(candidates[i]);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (size_t part = 1; part < threads; ++part)
        if (!TryStartThread(workers, [&work, part] { work(part); }))
            work(part);
    work(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    std::vector<std::string> all;
    for (std::vector<std::string>& part : accepted)
        all.insert(all.end(), std::make_move_iterator(part.begin()),
                   std::make_move_iterator(part.end()));
    return all;
}
} // namespace

TCompilation CompileDictionary(const std::string& affPath, const std::string& dicPath) {
    // Stamped before reading: a file written meanwhile then fails the stamp and is read again.
    const std::uint64_t stamp = WordFormSourceStamp(affPath, dicPath);
    const std::string affText = ReadWholeFile(affPath);
    const std::string dicText = ReadWholeFile(dicPath);
    if (!DicHoldsWords(dicText))
        throw EInOutError(dicPath + " holds no words");
    const TDictionarySource source(affText, dicText);
    if (!source.Unsupported().empty())
        return {{}, source.Unsupported()};
    // The empty word is asked first with the others; Hunspell's answer for it is kept apart.
    std::vector<std::string> candidates = {""};
    source.ForEachCandidate([&](const std::string& form) { candidates.push_back(form); });
    if (!HunspellAvailable())
        throw EHunspellError("libhunspell not found");
    TWordFormContents contents;
    contents.Accepted = AcceptedOf(candidates, affPath, dicPath);
    contents.EmptyAccepted = !contents.Accepted.empty() && contents.Accepted.front().empty();
    if (contents.EmptyAccepted)
        contents.Accepted.erase(contents.Accepted.begin());
    contents.HunspellCharacters = source.HunspellCharacters();
    contents.Utf8 = source.Utf8();
    contents.SourceKey = WordFormSourceKey(affText, dicText);
    contents.SourceStamp = stamp;
    return {BuildWordFormFile(contents), {}, candidates.size(), contents.Accepted.size()};
}
