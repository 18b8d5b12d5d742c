/*
 * Builds the New Category panel and the sheet that hosts it. The constructor lays out the name
 * field, the income switch, a flow box of colour swatches and a scrolling grid of icon toggles,
 * then selects the first swatch and the first icon. choose keeps exactly one toggle of a group
 * pressed and records its index in color_ or icon_. showIconTint reloads one CSS provider shared
 * by every icon whenever the colour changes. submit turns draft() into a category and gives it
 * through the ModalAnswer, which closes the sheet.
 */
#include "app/screens/catalogues/new_category_sheet.h"

#include <chrono>
#include <string>

#include "app/config/color.h"
#include "app/config/contrast.h"
#include "app/widgets/theme_host.h"
#include "app/widgets/base_bottom_sheet.h"
#include "app/widgets/material_icon.h"
#include "platform/clock/clock.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

namespace choices = category_choices;

constexpr int kSwatchSize = 40;
constexpr int kGap = 12;

// Milliseconds since the epoch from Clock::utcNow; newCategory puts this value into the id.
std::int64_t nowInMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::utcNow().time_since_epoch()).count();
}

Color colorOf(std::uint32_t argb) { return Color::fromArgb(argb); }

// A swatch's own look: a circle of its colour; chosen, a white ring and a
// glow of the colour.
std::string swatchCss(std::uint32_t argb) {
  // Each swatch gets its own rules with its colour written in. With kSwatchSize 40, min-width and
  // min-height are "40px". The transparent 3px border reserves room for the white ring, so
  // choosing a swatch does not resize it.
  const Color color = colorOf(argb);
  const std::string size = std::to_string(kSwatchSize) + "px";
  return "button { background-image: none; background-color: " + color.css() +
         "; border: 3px solid transparent; border-radius: 50%; box-shadow: none; padding: 0; min-width: " + size +
         "; min-height: " + size + "; }\nbutton:checked { border-color: #FFFFFF; box-shadow: 0 0 10px 2px " +
         color.withOpacity(0.6).css() + "; }";
}

// The icons' look: the chosen one in the chosen colour on a light tint of it
// inside a 2-pixel border of it, the others in the secondary text colour.
// The chosen glyph is drawn deeper where the colour itself would not stand
// out from its tint by the 3:1 an icon needs.
std::string iconCss(std::uint32_t argb) {
  const Color color = colorOf(argb);
  const AppThemeColors& palette = ThemeHost::instance().colors();
  // The colour at 15% opacity over the surface colour, the same fill the checked rule paints. The
  // glyph's contrast is therefore measured against what actually lies behind it.
  const Color tint = composite(color.withOpacity(0.15), palette.surface);
  return "button { background-image: none; background-color: transparent; border: 2px solid transparent; "
         "border-radius: 12px; box-shadow: none; text-shadow: none; padding: 6px; color: @vd_textSecondary; }\n"
         "button:checked { background-color: " +
         color.withOpacity(0.15).css() + "; border-color: " + color.css() +
         "; color: " + edgeStandingOut(color, tint, palette.textPrimary).css() + "; }";
}

// The toggle is created managed and returned by reference; the container it is added to later owns
// it.
Gtk::ToggleButton& choiceButton(const std::string& name, const char* accessibleName) {
  auto* button = Gtk::manage(new Gtk::ToggleButton());
  button->set_name(name);
  button->get_accessible()->set_name(accessibleName);
  // The tooltip repeats the accessible name, for example "Blue Grey".
  button->set_tooltip_text(accessibleName);
  return *button;
}

void sectionLabel(Gtk::Label& label, const char* name) {
  label.set_name(name);
  label.get_style_context()->add_class("tile-title");
  label.set_xalign(0);
}

}  // namespace

NewCategoryPanel::NewCategoryPanel(ModalAnswer<Category> answer)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      answer_(std::move(answer)),
      iconCss_(Gtk::CssProvider::create()),
      name_("category_name", "Category Name", "", {.onSubmit = [this] { submit(); }}),
      income_("is_income", "Is Income?", "Otherwise it's an expense category", false),
      colorLabel_("Color"),
      iconLabel_("Icon"),
      add_([this] { submit(); }, "Add Category") {
  set_name("new_category");
  name_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  pack_start(name_, Gtk::PACK_SHRINK);
  pack_start(income_, Gtk::PACK_SHRINK);

  sectionLabel(colorLabel_, "color_label");
  pack_start(colorLabel_, Gtk::PACK_SHRINK);
  swatches_.set_selection_mode(Gtk::SELECTION_NONE);
  swatches_.set_column_spacing(kGap);
  swatches_.set_row_spacing(kGap);
  // Allows all eight swatches on one line; narrower widths wrap them onto more lines.
  swatches_.set_max_children_per_line(choices::kColors.size());
  swatches_.set_homogeneous(false);
  for (std::size_t position = 0; position < choices::kColors.size(); ++position) {
    const auto& offered = choices::kColors[position];
    Gtk::ToggleButton& swatch = choiceButton("color_" + std::to_string(position), offered.name);
    addWidgetRules(swatch, swatchCss(offered.argb));
    swatch.set_halign(Gtk::ALIGN_START);
    swatch.signal_clicked().connect([this, position] {
      // Returns early for the clicks that choose's set_active calls raise, so only a user's click
      // chooses a colour and retints the icons.
      if (choosing_) return;
      choose(swatchButtons_, color_, position);
      showIconTint();
    });
    swatches_.add(swatch);
    swatchButtons_.push_back(&swatch);
  }
  // The flow box wraps each swatch in a child of its own. Making those wrappers unfocusable leaves
  // one tab stop per swatch.
  for (Gtk::Widget* child : swatches_.get_children()) child->set_can_focus(false);  // the swatch takes the focus
  pack_start(swatches_, Gtk::PACK_SHRINK);

  sectionLabel(iconLabel_, "icon_label");
  pack_start(iconLabel_, Gtk::PACK_SHRINK);
  icons_.set_column_spacing(kGap);
  icons_.set_row_spacing(kGap);
  icons_.set_column_homogeneous(true);
  for (std::size_t position = 0; position < choices::kIcons.size(); ++position) {
    const auto& offered = choices::kIcons[position];
    Gtk::ToggleButton& icon = choiceButton("icon_" + std::to_string(position), offered.name);
    // One step above application priority, so these rules take precedence over providers added at
    // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION.
    icon.get_style_context()->add_provider(iconCss_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    icon.add(*Gtk::manage(new MaterialIcon(offered.codePoint, 24)));
    icon.signal_clicked().connect([this, position] {
      if (!choosing_) choose(iconButtons_, icon_, position);
    });
    // Places the icon by position, five to a row: position 7 lands in column 2 of row 1, and
    // position 15 alone in row 3.
    icons_.attach(icon, static_cast<int>(position % kIconsPerRow), static_cast<int>(position / kIconsPerRow));
    iconButtons_.push_back(&icon);
  }
  iconBox_.set_name("icon_box");
  iconBox_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Fixed at 120 high with vertical scrolling only, so icon rows beyond that height scroll instead
  // of stretching the sheet.
  iconBox_.set_size_request(-1, kIconBoxHeight);
  iconBox_.add(icons_);
  pack_start(iconBox_, Gtk::PACK_SHRINK);

  add_.set_name("add_category");
  pack_start(add_, Gtk::PACK_SHRINK);

  // Preselects the first swatch and icon. The provider stays empty until showIconTint loads the
  // first colour's rules.
  choose(swatchButtons_, color_, 0);
  choose(iconButtons_, icon_, 0);
  showIconTint();
  show_all();
  // Focus moves to the name entry each time the entry is mapped, that is, once it is on screen
  // rather than at construction.
  name_.entry().signal_map().connect([this] { name_.entry().grab_focus(); });
}

// Setting a toggle's state clicks it; `choosing_` keeps those clicks from
// choosing again.
void NewCategoryPanel::choose(std::vector<Gtk::ToggleButton*>& buttons, std::size_t& chosen, std::size_t position) {
  choosing_ = true;
  chosen = position;
  // Every index is set, so one toggle ends pressed even when the user clicked the already-pressed
  // toggle and released it.
  for (std::size_t index = 0; index < buttons.size(); ++index) buttons[index]->set_active(index == position);
  choosing_ = false;
}

// Reloading the one shared provider restyles all sixteen icons together; color_ picks the colour,
// so 0 gives the first offered colour.
void NewCategoryPanel::showIconTint() { iconCss_->load_from_data(iconCss(choices::kColors[color_].argb)); }

choices::CategoryDraft NewCategoryPanel::draft() const {
  // Reads the widgets at call time. color_ and icon_ only ever receive loop positions or 0, so
  // they index within kColors and kIcons.
  return {.typedName = name_.text(),
          .isIncome = income_.isOn(),
          .argb = choices::kColors[color_].argb,
          .iconCodePoint = choices::kIcons[icon_].codePoint};
}

void NewCategoryPanel::submit() {
  // A non-blank name gives the category to the answer and ends submit here; a blank name falls
  // through.
  if (auto category = choices::newCategory(draft(), nowInMilliseconds())) return answer_.give(std::move(*category));
  name_.refuse("");  // only a blank name stops it
}

Task<std::optional<Category>> showNewCategorySheet(ModalHost& host) {
  // The builder gets the answer handle, and the panel keeps it so that "Add Category" or Enter can
  // complete the task.
  return host.present<Category>(ModalKind::sheet, [](const ModalAnswer<Category>& answer) {
    auto* panel = Gtk::manage(new NewCategoryPanel(answer));
    auto* sheet = Gtk::manage(new BaseBottomSheet(0, *panel, "New Category", ""));
    sheet->set_name("new_category_sheet");
    return sheet;
  });
}

}  // namespace vandrelle
