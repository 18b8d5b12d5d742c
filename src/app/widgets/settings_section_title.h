#pragma once

#include "app/widgets/caption_label.h"

namespace vandrelle {

// The caption above a group of settings rows: small, bold, spaced, muted,
// with room above it that sets it apart from the rows before it.
class SettingsSectionTitle : public CaptionLabel {
 public:
  static constexpr int kRoomAbove = 12;

  explicit SettingsSectionTitle(const std::string& text) : CaptionLabel(text, "settings-section-title") {
    set_margin_top(kRoomAbove);
  }
};

}  // namespace vandrelle
