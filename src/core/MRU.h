#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The text of one element of a string list in the settings file: a string as it is, a number or
// a Boolean as its JSON text; nothing for null, arrays and objects.
std::optional<std::string> JsonElementText(const nlohmann::ordered_json& element);

// A most-recently-used list of paths, oldest first.
class TMru {
public:
    static constexpr int MaxEntries = 21;

    void Add(const std::string& path);
    void RemoveObsolete();
    void Clear() { FItems.clear(); }
    // Takes the list, oldest first; beyond MaxEntries the oldest are dropped.
    void Assign(std::vector<std::string> items);
    // Replaces the list from a JSON array; any other value leaves it unchanged.
    void LoadFromJson(const nlohmann::ordered_json& value);
    nlohmann::ordered_json SaveToJson() const;

    const std::vector<std::string>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<std::string> FItems;
};
