#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/models/category.h"

namespace vandrelle::category_choices {

// What the "New Category" sheet offers and makes, free of any widget.
//
// Threads: any.

// A colour a new category may take, with the word that names it to
// assistive tools.
struct OfferedColor {
  std::uint32_t argb;
  const char* name;
};

// An icon a new category may take: its code point in the packaged
// "Material Icons" font and its name there, words split by spaces.
struct OfferedIcon {
  std::uint32_t codePoint;
  const char* name;
};

// In the order offered; the first of each is preselected.
inline constexpr std::array<OfferedColor, 8> kColors = {{
    {0xFF4CAF50, "Green"},
    {0xFF2196F3, "Blue"},
    {0xFF9C27B0, "Purple"},
    {0xFFF44336, "Red"},
    {0xFFFF9800, "Orange"},
    {0xFF00BCD4, "Cyan"},
    {0xFFE91E63, "Pink"},
    {0xFF607D8B, "Blue Grey"},
}};

inline constexpr std::array<OfferedIcon, 16> kIcons = {{
    {0xE574, "category"},
    {0xE8CC, "shopping cart"},
    {0xE57A, "fastfood"},
    {0xE541, "local cafe"},
    {0xE531, "directions car"},
    {0xE539, "flight"},
    {0xE88A, "home"},
    {0xE227, "attach money"},
    {0xE91D, "pets"},
    {0xEB43, "fitness center"},
    {0xF109, "medical services"},
    {0xE80C, "school"},
    {0xE338, "videogame asset"},
    {0xE405, "music note"},
    {0xEB4C, "spa"},
    {0xE8F9, "work"},
}};

// What the sheet holds when "Add Category" is pressed.
struct CategoryDraft {
  std::string typedName;
  bool isIncome = false;
  std::uint32_t argb = kColors[0].argb;
  std::uint32_t iconCodePoint = kIcons[0].codePoint;
};

// The user category the draft makes at `nowMilliseconds` since the epoch:
// id "custom_<milliseconds>", the name without surrounding white space, the
// icon in the "MaterialIcons" family, never an investment. None when nothing
// but white space was typed.
std::optional<Category> newCategory(const CategoryDraft& draft, std::int64_t nowMilliseconds);

// The categories of one tab, income or expenses, in the order given.
std::vector<Category> categoriesOfTab(const std::vector<Category>& visible, bool income);

}  // namespace vandrelle::category_choices
