#include "cli/Baseline.h"

#include "core/FileUtil.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr const char* FormatKey = "quillmarkBaseline";
constexpr int FormatVersion = 1;

TFindingIdentity IdentityOfEntry(const json& entry) {
    return {entry.at("code").get<std::string>(), entry.at("path").get<std::string>(),
            entry.at("context").get<std::string>(), entry.at("word").get<std::string>()};
}

} // namespace

TBaseline::TBaseline(const std::vector<TFindingIdentity>& findings) {
    for (const TFindingIdentity& identity : findings)
        ++FCounts[identity];
}

TBaseline TBaseline::Load(const std::string& file) {
    TBaseline baseline;
    try {
        const json document = json::parse(ReadWholeFile(file));
        if (document.value(FormatKey, 0) != FormatVersion)
            throw EBaselineError("not a baseline of this program");
        for (const json& entry : document.at("findings")) {
            const int count = entry.at("count").get<int>();
            if (count < 1)
                throw EBaselineError("a count below 1");
            baseline.FCounts[IdentityOfEntry(entry)] += count;
        }
    } catch (const std::exception& e) {
        throw EBaselineError("baseline " + file + " cannot be used: " + e.what());
    }
    return baseline;
}

std::string TBaseline::Text() const {
    // Sorted by identity, so a refreshed baseline differs from the old one only where the
    // findings do.
    json findings = json::array();
    for (const auto& [identity, count] : FCounts)
        findings.push_back({{"code", identity.Code},
                            {"path", identity.Path},
                            {"context", identity.Context},
                            {"word", identity.Word},
                            {"count", count}});
    const json document = {{FormatKey, FormatVersion}, {"findings", std::move(findings)}};
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void TBaseline::Save(const std::string& file) const {
    WriteFileAtomic(file, Text());
}

bool TBaseline::Takes(const TFindingIdentity& identity) {
    const auto found = FCounts.find(identity);
    if (found == FCounts.end() || found->second == 0)
        return false;
    --found->second;
    ++FTaken;
    return true;
}

int TBaseline::Untaken() const {
    int untaken = 0;
    for (const auto& [identity, count] : FCounts)
        untaken += count;
    return untaken;
}
