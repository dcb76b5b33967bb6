/*
 * Keeps recorded findings as a count per identity and carries them to and from a JSON file. Load
 * reads the bytes, FromText decodes and parses them, and TBaselineReader fills FCounts; a failure
 * on the way comes out as EBaselineError naming the file. Matching then draws the counts down
 * through Takes, and Untaken sums what is left, so it is meaningful only once the run's findings
 * have been offered. Text writes the counts as they stand, and an entry used up stands at 0, which
 * the reader refuses: save a baseline that has not been matched.
 */
#include "cli/Baseline.h"

#include "core/FileUtil.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"

#include <cstdint>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr const char* FormatKey = "quillmarkBaseline";
// Read accepts this number alone, so raising it shuts out files written before. The message in
// Read spells out the 1 and has to change with it.
constexpr int FormatVersion = 1;
// Counts are written as 32-bit numbers; a larger one is no count this program wrote.
constexpr std::int64_t LargestCount = INT32_MAX;

// A file that is read strictly: anything but the shape this program writes is refused with
// where it went wrong, rather than read as something else.
class TBaselineReader {
public:
    explicit TBaselineReader(TBaseline::TCounts& counts) : FCounts(counts) {}

    void Read(const json& document) {
        if (!document.is_object() || !document.contains(FormatKey))
            throw EBaselineError("not a baseline of this program (no \"" + std::string(FormatKey) +
                                 "\" key in a JSON object)");
        // The type is tested before get, which would throw on a text and cut 1.5 down to 1.
        const json& version = document.at(FormatKey);
        if (!version.is_number_integer() || version.get<std::int64_t>() != FormatVersion)
            throw EBaselineError("a baseline of another version (\"" + std::string(FormatKey) +
                                 "\" is not 1)");
        const auto findings = document.find("findings");
        if (findings == document.end() || !findings->is_array())
            throw EBaselineError("\"findings\" is not a list");
        // Entries are numbered from 1 in error messages.
        std::size_t number = 0;
        for (const json& entry : *findings)
            ReadEntry(entry, ++number);
    }

private:
    void ReadEntry(const json& entry, std::size_t number) {
        const std::string where = "findings entry " + std::to_string(number);
        if (!entry.is_object())
            throw EBaselineError(where + " is not an object");
        // A braced list is evaluated left to right, so the first bad member in this order is the
        // one reported.
        TFindingIdentity identity{Text(entry, "code", where), Text(entry, "path", where),
                                  Text(entry, "context", where), Text(entry, "word", where)};
        // An identity listed twice adds up: counts 2 and 3 make 5. The sum may pass LargestCount,
        // which Text caps when writing.
        FCounts[std::move(identity)] += Count(entry, where);
    }

    static std::string Text(const json& entry, const char* key, const std::string& where) {
        const auto member = entry.find(key);
        if (member == entry.end() || !member->is_string())
            throw EBaselineError(where + ": \"" + key + "\" is not a text");
        return member->get<std::string>();
    }

    static std::int64_t Count(const json& entry, const std::string& where) {
        // Positive numbers parse as unsigned ones; anything else is no count.
        const auto member = entry.find("count");
        if (member != entry.end() && member->is_number_unsigned()) {
            // Zero parses as unsigned too, hence the lower bound.
            const std::uint64_t count = member->get<std::uint64_t>();
            if (count >= 1 && count <= LargestCount)
                return static_cast<std::int64_t>(count);
        }
        throw EBaselineError(where + ": \"count\" is not a whole number from 1 to " +
                             std::to_string(LargestCount));
    }

    TBaseline::TCounts& FCounts;
};

std::string CannotWriteMessage(const std::string& file, const std::string& reason) {
    return "baseline not written to " + file + ": " + reason;
}

} // namespace

// Equal identities share an entry: three of a kind give a count of 3.
TBaseline::TBaseline(const std::vector<TFindingIdentity>& findings) {
    for (const TFindingIdentity& identity : findings)
        ++FCounts[identity];
}

TBaseline TBaseline::Load(const std::string& file) {
    // Only read errors are wrapped here; an EBaselineError from FromText already names the file
    // and passes through.
    try {
        return FromText(ReadWholeFile(file), file);
    } catch (const EInOutError& e) {
        throw EBaselineError("baseline " + file + " cannot be used: " + e.what());
    }
}

TBaseline TBaseline::FromText(std::string bytes, const std::string& file) {
    TBaseline baseline;
    try {
        json document;
        // The inner handler only rewords a JSON error; the outer one puts the file name before it,
        // as it does for errors from the reader, so each message gets it once.
        try {
            document = json::parse(DecodeJsonText(std::move(bytes)));
        } catch (const json::exception& e) {
            throw EBaselineError(JsonErrorText(e));
        }
        TBaselineReader(baseline.FCounts).Read(document);
    } catch (const std::exception& e) {
        throw EBaselineError("baseline " + file + " cannot be used: " + ExceptionText(e));
    }
    return baseline;
}

std::string TBaseline::Text() const {
    // Sorted by identity, so a refreshed baseline differs from the old one only where the
    // findings do.
    json findings = json::array();
    // An empty baseline still writes a list, because findings starts as an array; a null would be
    // refused on reading.
    for (const auto& [identity, count] : FCounts)
        findings.push_back({{"code", identity.Code},
                            {"path", identity.Path},
                            {"context", identity.Context},
                            {"word", identity.Word},
                            {"count", std::min(count, LargestCount)}});
    const json document = {{FormatKey, FormatVersion}, {"findings", std::move(findings)}};
    // Text outside ASCII is written as it is, and bytes that are not valid UTF-8 become
    // replacement characters where dump would otherwise throw.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void TBaseline::CheckTarget(const std::string& file, const std::vector<std::string>& inputs) {
    // A path where nothing exists yet has nothing to destroy, so the inputs need no look.
    switch (PathKindOf(file)) {
    case TPathKind::None:
        return;
    case TPathKind::File:
        break;
    case TPathKind::Folder:
        throw EBaselineError(CannotWriteMessage(file, "it is a folder"));
    case TPathKind::Special:
        throw EBaselineError(
            CannotWriteMessage(file, "it is no regular file (a device, a pipe or a socket)"));
    }
    // File ids are compared, not names, so another spelling of the same path is caught. Testing
    // target first matters: two missing ids would compare equal and refuse the file for no reason.
    const std::optional<TFileId> target = FileIdOf(file);
    for (const std::string& input : inputs)
        if (target && FileIdOf(input) == target)
            throw EBaselineError(CannotWriteMessage(
                file, input == file ? "the run reads that file"
                                    : "it is " + input + ", which the run reads"));
}

void TBaseline::Save(const std::string& file) const {
    // Checked again: the run may have taken long enough for the path to become something else.
    CheckTarget(file, {});
    // The whole text is made before the file is touched.
    WriteFileAtomic(file, Text());
}

// With a count of 2, two calls answer true and the third false. The entry stays in the map at 0,
// adding nothing to Untaken.
bool TBaseline::Takes(const TFindingIdentity& identity) {
    const auto found = FCounts.find(identity);
    if (found == FCounts.end() || found->second == 0)
        return false;
    --found->second;
    ++FTaken;
    return true;
}

std::int64_t TBaseline::Untaken() const {
    std::int64_t untaken = 0;
    for (const auto& [identity, count] : FCounts)
        untaken += count;
    return untaken;
}
