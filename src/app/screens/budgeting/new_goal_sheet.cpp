#include "app/screens/budgeting/new_goal_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/services/planning/goal_service.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/format/date_text.h"
#include "platform/format/number_reading.h"
#include "platform/text/white_space_trim.h"
#include "platform/ui/widget_css.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

namespace rules = planning_sheet_rules;

constexpr std::uint32_t kCalendarIcon = 0xE935;  // calendar_today
constexpr std::chrono::days kPickerOpensAfter{365};
constexpr std::chrono::days kPickerReach{3650};
constexpr char kNoDateText[] = "Set Target Date (optional)";

struct Frequency {
  const char* label;
  std::optional<std::string> value;
};
const Frequency kFrequencies[] = {{"None", std::nullopt}, {"Daily", "daily"}, {"Weekly", "weekly"},
                                  {"Monthly", "monthly"}};

std::vector<std::string> linkEntries(const std::vector<Account>& accounts) {
  std::vector<std::string> names = {"None"};
  for (const auto& account : accounts) names.push_back(account.name());
  return names;
}

std::vector<std::string> frequencyEntries() {
  std::vector<std::string> names;
  for (const auto& frequency : kFrequencies) names.emplace_back(frequency.label);
  return names;
}

LabeledTextField::Options moneyField(const std::string& currency, std::function<void()> onSubmit) {
  return {.prefix = ExchangeRateService::symbolFor(currency) + " ", .numeric = true, .onSubmit = std::move(onSubmit)};
}

}  // namespace

NewGoalPanel::NewGoalPanel(const ScreenContext& context, std::vector<Account> accounts, std::string baseCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      accounts_(std::move(accounts)),
      baseCurrency_(std::move(baseCurrency)),
      goalId_(newUuid()),
      name_("goal_name", "Goal Name", "", {.onSubmit = [this] { submit(); }}),
      target_("goal_target", "Target Amount", "", moneyField(baseCurrency_, [this] { submit(); })),
      saved_("goal_saved", "Already Saved", "0", moneyField(baseCurrency_, [this] { submit(); })),
      dateIcon_(kCalendarIcon, 22),
      autoSaveHeading_("Auto-Save & Lock"),
      link_("goal_link", "Link Account (Locks Funds)", [this](std::size_t position) { onLinkChosen(position); }),
      linkNote_("Funds must be present in this account"),
      autoSave_("goal_auto_save", "Auto-Save Amount", "", moneyField(baseCurrency_, [this] { submit(); })),
      frequencyField_("goal_frequency", "Frequency",
                      [this](std::size_t position) { frequency_ = kFrequencies[position].value; }),
      create_([this] { submit(); }, "Create Goal") {
  set_name("new_goal");
  name_.entry().set_placeholder_text("e.g. Emergency Fund");

  dateRow_.set_name("goal_date_row");
  dateRow_.get_style_context()->add_class("date-row");
  dateText_.set_xalign(0);
  dateIcon_.get_style_context()->add_class("date-row-icon");
  dateFace_.pack_start(dateText_, Gtk::PACK_EXPAND_WIDGET);
  dateFace_.pack_end(dateIcon_, Gtk::PACK_SHRINK);
  dateRow_.add(dateFace_);
  dateRow_.signal_clicked().connect(sigc::mem_fun(*this, &NewGoalPanel::onDateRowPressed));

  autoSaveHeading_.set_name("goal_auto_save_heading");
  autoSaveHeading_.set_xalign(0);
  addWidgetCss(autoSaveHeading_, "font-size: 16px; font-weight: 700; color: @vd_textPrimary;");
  link_.setEntries(linkEntries(accounts_), 0);
  linkNote_.set_name("goal_link_note");
  linkNote_.set_xalign(0);
  linkNote_.set_line_wrap(true);
  addWidgetCss(linkNote_, "font-size: 12px; color: @vd_textSecondary;");
  frequencyField_.setEntries(frequencyEntries(), 0);
  autoSaveRow_.set_name("goal_auto_save_row");
  autoSaveRow_.set_homogeneous(true);
  // Two fields share the sheet's width: neither may ask for more than half.
  autoSave_.entry().set_width_chars(4);
  autoSaveRow_.pack_start(autoSave_, Gtk::PACK_EXPAND_WIDGET);
  autoSaveRow_.pack_start(frequencyField_, Gtk::PACK_EXPAND_WIDGET);
  create_.set_name("create_goal");

  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&name_, &target_, &saved_, &dateRow_, &autoSaveHeading_,
                                                               &link_, &linkNote_, &autoSaveRow_, &create_})
    pack_start(*part, Gtk::PACK_SHRINK);
  show_all();
  autoSaveRow_.set_no_show_all(true);  // the sheet frame's show_all must not bring it back
  autoSaveRow_.hide();
  showDate();
}

LocalDateTime NewGoalPanel::pickerOpening(LocalDateTime now) { return now + kPickerOpensAfter; }

LocalDateTime NewGoalPanel::pickerLast(LocalDateTime now) { return now + kPickerReach; }

void NewGoalPanel::onLinkChosen(std::size_t position) {
  linkedId_ = position == 0 ? std::nullopt : std::optional<std::string>(accounts_.at(position - 1).id());
  autoSaveRow_.set_visible(linkedId_.has_value());
}

void NewGoalPanel::onDateRowPressed() {
  const LocalDateTime now = Clock::now();
  showDatePickerDialog(context_.modalHost(), pickerOpening(now), now, pickerLast(now))
      .then([this, alive = std::weak_ptr<bool>(alive_)](const std::optional<LocalDateTime>& picked) {
        if (!alive.lock() || !picked) return;
        targetDate_ = *picked;
        showDate();
      });
}

void NewGoalPanel::showDate() {
  const std::string text = targetDate_ ? "Target: " + formatDateSkeleton(*targetDate_, "yMMMd") : kNoDateText;
  dateText_.set_text(text);
  dateRow_.get_accessible()->set_name(text);
}

std::optional<SavingsGoal> NewGoalPanel::goalToSave() const {
  const std::string name(trimWhiteSpace(name_.text()));
  const double target = rules::moneyAmount(target_.text());
  if (name.empty() || !(target > 0)) return std::nullopt;
  return SavingsGoal({.id = goalId_,
                      .name = name,
                      .targetAmount = target,
                      .currentAmount = rules::moneyAmount(saved_.text()),
                      .targetDate = targetDate_,
                      .currency = baseCurrency_,
                      .colorValue = rules::goalColor(name),
                      .iconCodePoint = rules::kGoalIcon});
}

GoalConfig NewGoalPanel::configToSave() const {
  return GoalConfig{.linkedAccountId = linkedId_,
                    .autoSaveAmount = readNumber(autoSave_.text()),
                    .autoSaveFrequency = frequency_,
                    .lastAutoSaveDate = Clock::now()};
}

void NewGoalPanel::submit() {
  if (saving_) return;  // one write at a time, so a second press never doubles it
  const auto goal = goalToSave();
  if (!goal) return;
  saving_ = true;
  std::vector<AwaitedStep> steps = {[goal = *goal] { return DatabaseService::insertSavingsGoal(goal); }};
  if (linkedId_)
    steps.push_back([id = goalId_, config = configToSave()] { return GoalService::saveConfig(id, config); });
  ProviderContainer& container = context_.container();
  ModalHost& host = context_.modalHost();
  std::weak_ptr<bool> alive = alive_;
  runAwaitedSteps(
      std::move(steps),
      [&container, &host, alive, this] {
        invalidateAll(container);
        if (alive.lock() && route_) host.close(*route_);
      },
      [alive, this](std::exception_ptr error) {
        logSheetFailure("Error saving savings goal: ", error);
        if (alive.lock()) saving_ = false;
      });
}

void showNewGoalSheet(const ScreenContext& context) {
  const auto& accounts = context.container().read(accountsProvider);
  auto offered = accounts.hasValue() ? rules::goalAccounts(accounts.value()) : std::vector<Account>{};
  const std::string currency = context.container().read(baseCurrencyProvider);
  auto* panel = Gtk::manage(new NewGoalPanel(context, std::move(offered), currency));
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "New Savings Goal"));
}

}  // namespace vandrelle
