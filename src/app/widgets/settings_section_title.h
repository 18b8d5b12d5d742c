#pragma once

#include "app/widgets/caption_label.h"

namespace vandrelle {

// The caption above a group of settings rows: small, bold, spaced, muted.
class SettingsSectionTitle : public CaptionLabel {
 public:
  explicit SettingsSectionTitle(const std::string& text) : CaptionLabel(text, "settings-section-title") {}
};

}  // namespace vandrelle
