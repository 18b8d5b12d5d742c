/*
 * Builds the "New Budget" sheet's panel and turns a press into a database write. The constructor
 * fills the category drop-down from the categories it is given, and the drop-down reports each
 * pick into chosen_. submit reads chosen_ and the limit field, builds a Budget and hands its
 * insert to the SheetWrite, whose completion invalidates the container's providers.
 * showNewBudgetSheet gathers the categories and the base currency, creates the panel and must hand
 * it the pushed sheet's route through setRoute.
 */
#include "app/screens/budgeting/new_budget_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/planning_money_field.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

// Keeps the categories' order, so a drop-down position is also an index into categories_.
std::vector<std::string> namesOf(const std::vector<Category>& categories) {
  std::vector<std::string> names;
  for (const auto& category : categories) names.push_back(category.name());
  return names;
}

}  // namespace

NewBudgetPanel::NewBudgetPanel(const ScreenContext& context, std::vector<Category> categories,
                               std::string baseCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      categories_(std::move(categories)),
      baseCurrency_(std::move(baseCurrency)),
      write_(context.modalHost()),
      category_("budget_category", "Category", [this](std::size_t position) { chosen_ = position; }),
      limit_("budget_limit", "Monthly Limit", "", moneyField(baseCurrency_, [this] { submit(); })),
      create_([this] { submit(); }, "Create Budget") {
  set_name("new_budget");
  // With no categories nothing is selected and chosen_ stays 0, which submit refuses because 0 is
  // not below an empty vector's size.
  category_.setEntries(namesOf(categories_), categories_.empty() ? std::nullopt : std::optional<std::size_t>(0));
  create_.set_name("create_budget");
  pack_start(category_, Gtk::PACK_SHRINK);
  pack_start(limit_, Gtk::PACK_SHRINK);
  pack_start(create_, Gtk::PACK_SHRINK);
  show_all();
}

void NewBudgetPanel::submit() {
  // Ignoring a press while a write runs keeps a double press from inserting the budget twice; the
  // size check guards the categories_ index.
  if (write_.running() || chosen_ >= categories_.size()) return;
  const auto limit = limit_.amountAboveZeroOrRefuse();
  if (!limit) return;
  // A new id is drawn on each accepted press, so two completed submits store two separate budgets.
  const Budget budget({.id = newUuid(),
                       .category = categories_[chosen_].name(),
                       .monthlyLimit = *limit,
                       .currency = baseCurrency_});
  // The step keeps its own copy of the budget; the container is captured by reference, so the
  // context must outlive the write.
  write_.start({[budget] { return DatabaseService::insertBudget(budget); }}, "Error saving budget: ",
               [&container = context_.container()] { invalidateAll(container); });
}

void showNewBudgetSheet(const ScreenContext& context) {
  auto categories = planning_sheet_rules::budgetCategories(Category::checkingCategories());
  const std::string currency = context.container().read(baseCurrencyProvider);
  // Gtk::manage leaves the panel to be freed by the container it is packed into.
  auto* panel = Gtk::manage(new NewBudgetPanel(context, std::move(categories), currency));
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "New Budget"));
}

}  // namespace vandrelle
