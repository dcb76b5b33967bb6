/*
 * Keeps a list of paths with the latest at the end, and reads and writes it as a JSON array.
 * Loading feeds each usable element through Add, so a loaded list follows the same rules on
 * repeats and length as one built by use. Assign takes a list as it comes, repeats included, and
 * only cuts its length.
 */
#include "core/MRU.h"

#include "core/FileUtil.h"

#include <algorithm>

std::optional<std::string> JsonElementText(const nlohmann::ordered_json& element) {
    if (element.is_string())
        return element.get<std::string>();
    if (element.is_number() || element.is_boolean())
        return element.dump();
    return std::nullopt;
}

void TMru::Add(const std::string& path) {
    // The argument may be one of our own entries; copy it before the list changes.
    std::string entry = path;
    // The old place goes before the length is checked, so adding a path again to a full list drops
    // no other entry.
    const auto existing = std::find(FItems.begin(), FItems.end(), entry);
    if (existing != FItems.end())
        FItems.erase(existing);
    if (FItems.size() >= static_cast<size_t>(MaxEntries))
        FItems.erase(FItems.begin());
    FItems.push_back(std::move(entry));
}

void TMru::Assign(std::vector<std::string> items) {
    if (items.size() > static_cast<size_t>(MaxEntries))
        items.erase(items.begin(), items.end() - MaxEntries);
    FItems = std::move(items);
}

void TMru::RemoveObsolete() {
    // Runs backwards, so an erase moves only entries already checked.
    for (size_t i = FItems.size(); i-- > 0;)
        if (!FileExists(FItems[i]) && !DirExists(FItems[i]))
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
}

void TMru::LoadFromJson(const nlohmann::ordered_json& value) {
    if (!value.is_array())
        return;
    FItems.clear();
    for (const auto& element : value)
        if (std::optional<std::string> path = JsonElementText(element))
            Add(*path);
}

nlohmann::ordered_json TMru::SaveToJson() const {
    nlohmann::ordered_json result = nlohmann::ordered_json::array();
    for (const std::string& path : FItems)
        result.push_back(path);
    return result;
}
