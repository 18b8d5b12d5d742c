/*
 * Builds one budget card: a header row (category badge, name, amount line, the "OVER" label), a
 * progress bar and a row with the used and left texts, all wrapped in a TappableCard. The
 * constructor only lays out widgets with empty texts. show() later fills them from ready-made
 * BudgetCardFigures and stores the budget, so both callbacks pass the budget last shown. progress_
 * is kept between calls so that showBar can repaint the bar in the current theme's colours without
 * new figures.
 */
#include "app/screens/budgeting/budget_card.h"

#include "app/widgets/theme_host.h"
#include "app/screens/budgeting/planning_card_style.h"
#include "app/widgets/charts/label_font.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr int kBarHeight = 8;
constexpr BadgeShape kIconBox{.size = 40, .cornerRadius = 10, .fillOpacity = 0.15, .glyphSize = 22};

}  // namespace

BudgetCard::BudgetCard(const Budget& budget, Action onEdit, Action onDelete)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      budget_(budget),
      onEdit_(std::move(onEdit)),
      onDelete_(std::move(onDelete)) {
  set_name("budget_card");
  // The category is looked up by the budget's category name; the header takes its icon and colour
  // from it.
  const Category category = Category::getByName(budget.category());
  Gtk::Box* card = &planningCardPanel(12);
  Gtk::Box& top = header(category);
  card->pack_start(top, Gtk::PACK_SHRINK);
  // The bar starts empty; only showBar sets its fill and colour.
  bar_ = Gtk::manage(new ProgressBar(kBarHeight));
  bar_->set_name("budget_bar");
  card->pack_start(*bar_, Gtk::PACK_SHRINK);

  auto* bottom = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  // Both labels start empty and are filled by show(); packing one at the start and one at the end
  // puts them at opposite sides of the row.
  used_ = &planningCardLabel("", "budget_used", 11, Pango::WEIGHT_NORMAL, "planning-muted");
  left_ = &planningCardLabel("", "budget_left", 11, Pango::WEIGHT_NORMAL, "planning-muted");
  bottom->pack_start(*used_, Gtk::PACK_SHRINK);
  bottom->pack_end(*left_, Gtk::PACK_SHRINK);
  card->pack_start(*bottom, Gtk::PACK_SHRINK);

  Gtk::Button& remove = planningCardIconButton(MaterialIcon::kDeleteOutline, "Delete Budget", "budget_delete", "planning-muted");
  remove.get_accessible()->set_name("Delete Budget " + budget_.category());  // one bin among many names its budget
  // The lambda reads budget_ when clicked, so it passes whatever show() stored last, not the
  // constructor's argument.
  remove.signal_clicked().connect([this] { onDelete_(budget_); });
  // The card gets the header and the delete button alongside the panel; a tap anywhere else runs
  // onEdit_ with the current budget_.
  face_ = Gtk::manage(new TappableCard(*card, kPlanningCardRadius, kPlanningCardPadding, top, {&remove},
                                            [this] { onEdit_(budget_); }));
  pack_start(*face_, Gtk::PACK_SHRINK);
  show_all();
  // show_all has just made over_ visible; exempting it from later show_all calls leaves its
  // visibility to show() alone.
  over_->set_no_show_all(true);
  // The bar's fill is a palette colour: it follows the theme.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &BudgetCard::showBar));
}

// Runs from show() and on every theme change, taking the stored share and picking its colour from
// the palette in use now.
void BudgetCard::showBar() { bar_->setProgress(progress_.progress, progress_.barColour(ThemeHost::instance().colors())); }

// Sets amount_ and over_, which show() dereferences, so it must run during construction, before
// any show().
Gtk::Box& BudgetCard::header(const Category& category) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  auto* icon = Gtk::manage(
      new IconBadge(category.icon().codePoint(), Color::fromArgb(category.color().value()),
                    kIconBox));
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*icon, Gtk::PACK_SHRINK);

  auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto& name = planningCardLabel(budget_.category(), "budget_name", 15, Pango::WEIGHT_SEMIBOLD, "planning-primary-text");
  name.set_ellipsize(Pango::ELLIPSIZE_END);
  amount_ = &planningCardLabel("", "budget_amount", 12, Pango::WEIGHT_NORMAL, "planning-muted");
  amount_->set_ellipsize(Pango::ELLIPSIZE_END);
  texts->pack_start(name, Gtk::PACK_SHRINK);
  texts->pack_start(*amount_, Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);

  over_ = &planningCardLabel("OVER", "budget_over", 10, Pango::WEIGHT_ULTRABOLD, "planning-over-badge");
  over_->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*over_, Gtk::PACK_SHRINK);
  return *row;
}

// The budget is stored first so the delete and edit callbacks and the accessible name all use the
// new one.
void BudgetCard::show(const Budget& budget, const BudgetCardFigures& figures) {
  budget_ = budget;
  amount_->set_text(figures.amountLine);
  const bool over = figures.progress.over;
  // When over, the amount line turns semi-bold and switches to the danger text class; otherwise it
  // is normal weight and muted.
  setLabelFont(*amount_, 12, over ? Pango::WEIGHT_SEMIBOLD : Pango::WEIGHT_NORMAL);
  setPlanningTextClass(*amount_, over ? "planning-danger" : "planning-muted");
  over_->set_visible(over);
  progress_ = figures.progress;
  showBar();
  used_->set_text(figures.usedText);
  left_->set_text(figures.leftText);
  // For example "Food, €320 of €400, 80% used, €80 left", with ", OVER" after the amount line when
  // over.
  face_->face().get_accessible()->set_name(budget_.category() + ", " + figures.amountLine +
                                           (over ? ", OVER" : "") + ", " + figures.usedText + ", " +
                                           figures.leftText);
}

}  // namespace vandrelle
