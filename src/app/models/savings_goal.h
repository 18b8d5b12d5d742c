#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/models/argb_color.h"
#include "app/models/icon_glyph.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// An amount to save up. Immutable; changed through `copyWith`. Goals are the
// same when their ids are equal.
class SavingsGoal {
 public:
  struct Fields {
    std::string id{};
    std::string name{};
    double targetAmount = 0;
    double currentAmount = 0;
    std::optional<LocalDateTime> targetDate{};
    std::string currency{};
    // 32-bit ARGB display colour.
    std::int64_t colorValue = 0xFF8B5A2B;
    // Code point of the goal's icon in the "MaterialIcons" font.
    std::int64_t iconCodePoint = 0xE559;
  };

  // Replacements for copyWith; an absent value keeps the field.
  struct Changes {
    std::optional<double> currentAmount{};
    std::optional<std::string> name{};
    std::optional<double> targetAmount{};
    std::optional<LocalDateTime> targetDate{};
  };

  explicit SavingsGoal(Fields fields) : fields_(std::move(fields)) {}

  // A copy with the given fields replaced; it never clears a field.
  SavingsGoal copyWith(const Changes& changes) const;

  // What is left to save, never below 0.
  double remaining() const;
  // The saved share of the target in 0..1; 0 when the target is not above 0.
  double progress() const;
  IconGlyph icon() const;
  ArgbColor color() const { return ArgbColor(fields_.colorValue); }

  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  double targetAmount() const { return fields_.targetAmount; }
  double currentAmount() const { return fields_.currentAmount; }
  const std::optional<LocalDateTime>& targetDate() const { return fields_.targetDate; }
  const std::string& currency() const { return fields_.currency; }
  std::int64_t colorValue() const { return fields_.colorValue; }
  std::int64_t iconCodePoint() const { return fields_.iconCodePoint; }

 private:
  Fields fields_;
};

}  // namespace vandrelle
