#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <cstdint>
#include <string>

namespace vandrelle {

// The texts and small buttons of the budget and goal cards, styled by one
// rule set on the screen (installed with the first card), so a list of cards
// parses no style sheet per card. Text classes: "planning-primary-text",
// "planning-muted", "planning-danger", "planning-success", "planning-accent"
// (the palette's primary), "planning-over-badge" (danger on danger at 15 %).
//
// Threads: main loop only.

// The column of a card: the glass card's fill, border and corners of 20,
// padding 16, and a flat shadow. Managed.
inline constexpr double kPlanningCardRadius = 20;
inline constexpr int kPlanningCardPadding = 16;
Gtk::Box& planningCardPanel(int spacing);
// A left-aligned label of `pixels` and `weight` in the class given. Managed.
Gtk::Label& planningCardLabel(const std::string& text, const char* name, int pixels, Pango::Weight weight,
                              const char* textClass);
// Moves a label to another text class of the rule set.
void setPlanningTextClass(Gtk::Label& label, const char* textClass);
// An icon button of the cards: the glyph in the text class, `action` as its
// tooltip and accessible name. Managed.
Gtk::Button& planningCardIconButton(std::uint32_t codePoint, const std::string& action, const char* name,
                                    const char* textClass);

}  // namespace vandrelle
