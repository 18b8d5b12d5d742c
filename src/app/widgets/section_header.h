#pragma once

#include "app/widgets/caption_label.h"

namespace vandrelle {

// The More page's caption: like SettingsSectionTitle, heavier and indented
// slightly.
class SectionHeader : public CaptionLabel {
 public:
  explicit SectionHeader(const std::string& text) : CaptionLabel(text, "section-header") {}
};

}  // namespace vandrelle
