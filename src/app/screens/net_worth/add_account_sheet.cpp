/*
 * Builds the Add Account sheet's form and writes the account it describes. The two drop-downs
 * report positions, which are mapped through accountTypeChoices and Currency::sheetCodes into
 * type_ and currency_. draft() gathers those with the text fields for accountToCreate. submit
 * guards with saving_ and runs the insert. On success it invalidates providers and closes the
 * route set by showAddAccountSheet. On failure it only logs the error and accepts another press.
 */
#include "app/screens/net_worth/add_account_sheet.h"

#include "app/models/currency.h"
#include "app/providers/providers.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

namespace nw = net_worth;

// The menu texts keep the order of accountTypeChoices, so a drop-down position indexes the same
// list in the type callback.
std::vector<std::string> typeMenuTexts() {
  std::vector<std::string> texts;
  for (const auto& choice : nw::accountTypeChoices()) texts.emplace_back(choice.menuText);
  return texts;
}

}  // namespace

AddAccountPanel::AddAccountPanel(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      accountId_(newUuid()),
      name_("account_name", "Account Name", "", {.onSubmit = [this] { submit(); }}),
      institution_("account_institution", "Institution", "", {.onSubmit = [this] { submit(); }}),
      typeField_("account_type", "Type",
                 [this](std::size_t position) { type_ = nw::accountTypeChoices().at(position).value; }),
      currencyField_("account_currency", "Currency",
                     [this](std::size_t position) { currency_ = Currency::sheetCodes().at(position); }),
      create_([this] { submit(); }, "Create") {
  set_name("add_account");
  typeField_.setEntries(typeMenuTexts(), 0);
  currencyField_.setEntries(Currency::sheetCodes(), 0);
  // Three fifths and two fifths; neither menu may ask for more than its share.
  menus_.set_column_homogeneous(true);
  menus_.set_column_spacing(12);
  for (LabeledDropDown* menu : {&typeField_, &currencyField_}) {
    menu->comboBox().set_hexpand(true);
    if (auto* text = dynamic_cast<Gtk::CellRendererText*>(menu->comboBox().get_first_cell()))
      text->property_ellipsize() = Pango::ELLIPSIZE_END;
  }
  // In the homogeneous grid all five columns are equal, so spans of 3 and 2 split the row 3:2
  // between type and currency.
  menus_.attach(typeField_, 0, 0, 3, 1);
  menus_.attach(currencyField_, 3, 0, 2, 1);
  create_.set_name("create_account");
  pack_start(name_, Gtk::PACK_SHRINK);
  pack_start(institution_, Gtk::PACK_SHRINK);
  pack_start(menus_, Gtk::PACK_SHRINK);
  pack_start(create_, Gtk::PACK_SHRINK);
  show_all();
}

nw::NewAccountDraft AddAccountPanel::draft() const {
  return {.name = name_.text(), .institution = institution_.text(), .type = type_, .currency = currency_};
}

void AddAccountPanel::submit() {
  if (saving_) return;  // one write at a time, so a second press never doubles it
  const auto account = nw::accountToCreate(draft(), accountId_);
  // A draft with an empty name yields no account, so the press is ignored and saving_ stays false.
  if (!account) return;
  saving_ = true;
  ProviderContainer& container = context_.container();
  ModalHost& host = context_.modalHost();
  runAwaitedSteps(
      {[account = *account] { return DatabaseService::insertAccount(account); }},
      [&container, closeSheet = liveness_.guard([this, &host] { if (route_) host.close(*route_); })] {
        invalidateAll(container);
        closeSheet();
      },
      [takeAnotherPress = liveness_.guard([this] { saving_ = false; })](std::exception_ptr error) {
        logSheetFailure("Error creating account: ", error);
        takeAnotherPress();
      });
}

void showAddAccountSheet(const ScreenContext& context) {
  auto* panel = Gtk::manage(new AddAccountPanel(context));
  // The route exists only after the push, so it is handed to the panel afterwards for submit to
  // close.
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "Add Account"));
}

}  // namespace vandrelle
