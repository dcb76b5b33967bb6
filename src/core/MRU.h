#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One submenu as the core sees it; the window side implements it over its toolkit's menus.
class IMenuBuilder {
public:
    virtual ~IMenuBuilder() = default;
    // Removes every item of the submenu.
    virtual void ClearItems() = 0;
    // Appends an item at the bottom; onClick runs when the user picks it.
    virtual void AddItem(const std::string& caption, bool enabled,
                         std::function<void()> onClick) = 0;
    virtual void AddSeparator() = 0;
};

// The text of one element of a string list in the settings file: a string as it is, a number or
// a Boolean as its JSON text; nothing for null, arrays and objects.
std::optional<std::string> JsonElementText(const nlohmann::ordered_json& element);

using TMruClickEvent = std::function<void(const std::string& path)>;

// A most-recently-used list of paths, oldest first, that can fill its own submenu.
class TMru {
public:
    static constexpr int MaxEntries = 21;

    void Add(const std::string& path);
    void RemoveObsolete();
    void Clear() { FItems.clear(); }
    // Replaces the list from a JSON array; any other value leaves it unchanged.
    void LoadFromJson(const nlohmann::ordered_json& value);
    nlohmann::ordered_json SaveToJson() const;
    // Fills the submenu (newest entry first, then the two maintenance commands) and remembers
    // the menu and handler so those commands can rebuild it. A null menu only remembers.
    void BuildMenu(IMenuBuilder* menu, TMruClickEvent onClick);

    const std::vector<std::string>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    void Rebuild();

    std::vector<std::string> FItems;
    IMenuBuilder* FParentItem = nullptr;
    TMruClickEvent FOnClick;
};
