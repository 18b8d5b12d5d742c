#include "app/screens/budgeting/new_budget_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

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
      category_("budget_category", "Category", [this](std::size_t position) { chosen_ = position; }),
      limit_("budget_limit", "Monthly Limit", "",
             {.prefix = ExchangeRateService::symbolFor(baseCurrency_) + " ",
              .numeric = true,
              .onSubmit = [this] { submit(); }}),
      create_([this] { submit(); }, "Create Budget") {
  set_name("new_budget");
  category_.setEntries(namesOf(categories_), categories_.empty() ? std::nullopt : std::optional<std::size_t>(0));
  create_.set_name("create_budget");
  pack_start(category_, Gtk::PACK_SHRINK);
  pack_start(limit_, Gtk::PACK_SHRINK);
  pack_start(create_, Gtk::PACK_SHRINK);
  show_all();
}

void NewBudgetPanel::submit() {
  if (saving_ || chosen_ >= categories_.size()) return;
  const double limit = planning_sheet_rules::moneyAmount(limit_.text());
  if (!(limit > 0)) return;
  saving_ = true;
  const Budget budget({.id = newUuid(),
                       .category = categories_[chosen_].name(),
                       .monthlyLimit = limit,
                       .currency = baseCurrency_});
  ProviderContainer& container = context_.container();
  ModalHost& host = context_.modalHost();
  std::weak_ptr<bool> alive = alive_;
  DatabaseService::insertBudget(budget).then(
      [&container, &host, alive, this] {
        invalidateAll(container);
        if (alive.lock() && route_) host.close(*route_);
      },
      [alive, this](std::exception_ptr error) {
        logSheetFailure("Error saving budget: ", error);
        if (alive.lock()) saving_ = false;
      });
}

void showNewBudgetSheet(const ScreenContext& context) {
  auto categories = planning_sheet_rules::budgetCategories(Category::checkingCategories());
  const std::string currency = context.container().read(baseCurrencyProvider);
  auto* panel = Gtk::manage(new NewBudgetPanel(context, std::move(categories), currency));
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "New Budget"));
}

}  // namespace vandrelle
