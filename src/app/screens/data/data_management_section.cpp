/*
 * Runs the More page's data flows: two CSV exports, a JSON backup, a restore and two CSV imports.
 * Each flow builds one FlowEnd and chains its file step and its read, parse or write as Task
 * continuations. The file step is saveCsvContent, saveJsonContent, pickJsonContent or
 * importPickedCsv. Every failure goes to the FlowEnd's onError. FlowEnd copies share the spinner
 * route and the progress through shared pointers, so whichever continuation ends the flow closes
 * the spinner the flow showed. The method's returned task then settles. Outcomes reach the user
 * only as snack bars, never as a failed task.
 */
#include "app/screens/data/data_management_section.h"

#include <cstdio>
#include <memory>

#include "app/services/data_exchange/csv_export_reads.h"
#include "app/screens/data/csv_import_service.h"
#include "app/screens/data/file_dialog_flow.h"
#include "app/services/data_exchange/holding_import_message.h"
#include "app/screens/data/picked_csv_import.h"
#include "app/screens/data/row_progress_spinner.h"
#include "app/services/data_exchange/store_safety_copy.h"
#include "app/services/data_exchange/transaction_import_message.h"
#include "app/services/ledger/database_service.h"
#include "platform/async/error_message.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

using Context = DataManagementSection::Context;

// How one flow ends: with a message or quietly, the spinner it showed
// closed, and its task settled.
class FlowEnd {
 public:
  // The prefix goes before the error text of every failure message, e.g. "Import failed: "
  // followed by errorMessage of the exception.
  FlowEnd(const Context& context, std::string failurePrefix)
      : context_(context), failurePrefix_(std::move(failurePrefix)) {}

  // The task each flow returns; it settles when report or quietly calls setValue on ended_.
  Task<void> task() const { return ended_.task(); }

  // Until the flow ends; the file dialog has gone by then. Gives the
  // progress that moves the bar and the count beside it.
  RowProgress showSpinner() const {
    // Gtk::manage hands the widget to its container. The route id goes into the shared optional,
    // so closeSpinner, run from any copy of this FlowEnd, closes this spinner.
    auto* spinner = Gtk::manage(new RowProgressSpinner());
    *spinner_ = context_.page.modalHost().push(ModalKind::spinner, *spinner, nullptr);
    *progress_ = spinner->progress();
    return *progress_;
  }
  // The progress of the spinner shown; reports to no one before.
  RowProgress progress() const { return *progress_; }

  // `evenOffPage`: shown also when the page has gone meanwhile.
  void report(std::string message, SnackBarTone tone, bool evenOffPage = false) const {
    // The spinner closes in every case, even when the message is then dropped because the page has
    // gone.
    closeSpinner();
    if (evenOffPage || context_.page.isShown())
      context_.snackBars.show(
          SnackBar{.message = std::move(message), .style = SnackBarStyle::floating, .tone = tone});
    // Settling last means the returned task ends only after the spinner is closed and any message
    // has been handed to the snack bars.
    ended_.setValue();
  }

  void quietly() const {
    closeSpinner();
    ended_.setValue();
  }

  std::function<void(std::exception_ptr)> onError() const {
    // The lambda holds a copy of the whole FlowEnd, so the shared spinner route and progress
    // outlive the flow function that created it.
    return [end = *this](std::exception_ptr error) {
      end.report(end.failurePrefix_ + errorMessage(error), SnackBarTone::failed);
    };
  }

 private:
  void closeSpinner() const {
    // No spinner was pushed, e.g. after a cancelled pick: nothing to close. The reset makes a
    // second call a no-op.
    if (*spinner_) context_.page.modalHost().close(**spinner_);
    spinner_->reset();
  }

  Context context_;
  std::string failurePrefix_;
  Task<void>::Promise ended_;
  // Empty before showSpinner and after closeSpinner; shared by every copy.
  std::shared_ptr<std::optional<ModalHost::RouteId>> spinner_ = std::make_shared<std::optional<ModalHost::RouteId>>();
  // Shared so that importCsv's write step can take the progress through a copy captured before
  // showSpinner ran in the parse lambda, and still get the spinner's progress.
  std::shared_ptr<RowProgress> progress_ = std::make_shared<RowProgress>();
};

// Both exports: read the file, then save it unless it has no rows.
Task<void> saveExport(const Context& context, Task<CsvExport> reading, const std::string& noRowsMessage,
                      const std::string& dialogTitle, const std::string& fileName, const std::string& rowsWord) {
  // Both exports report "Export failed: "; a failure of the read and a failure of the save reach
  // the same onError.
  const FlowEnd end(context, "Export failed: ");
  reading.then(
      [context, end, noRowsMessage, dialogTitle, fileName, rowsWord](CsvExport exported) {
        // An empty export ends here, without opening a save dialog.
        if (exported.rowCount == 0) return end.report(noRowsMessage, SnackBarTone::nothingToDo);
        // Built before the save; e.g. 42 rows with rowsWord "transactions" gives "Exported 42
        // transactions successfully!".
        const auto message = "Exported " + std::to_string(exported.rowCount) + " " + rowsWord + " successfully!";
        DataManagementSection::saveCsvContent(context.page, std::move(exported.text), dialogTitle, fileName)
            .then(
                [end, message](bool written) {
                  // false is a cancelled save dialog: the flow ends with no message.
                  if (!written) return end.quietly();
                  end.report(message, SnackBarTone::done, true);
                },
                end.onError());
      },
      end.onError());
  // Returns at once; the task settles when one of the continuations ends the flow.
  return end.task();
}

}  // namespace

Task<void> DataManagementSection::exportCsv(const Context& context) {
  return saveExport(context, readTransactionsExport(), "No transactions to export", "Save CSV Export",
                    suggestedFileName("transactions", "csv"), "transactions");
}

Task<void> DataManagementSection::exportHoldingsCsv(const Context& context) {
  // The holdings are read for the month key of the current time.
  return saveExport(context, readHoldingsExport(toMonthKey(Clock::now())), "No holdings to export",
                    "Save Assets CSV", suggestedFileName("assets", "csv"), "asset rows");
}

Task<void> DataManagementSection::backupData(const Context& context) {
  const FlowEnd end(context, "Backup failed: ");
  // The name is fixed before the export is read, so it carries the time the backup started.
  const auto fileName = suggestedFileName("backup", "json");
  // next chains the save dialog after the JSON export, so a failure of either step reaches the
  // single onError.
  DatabaseService::exportToJson()
      .next([context, fileName](std::string document) {
        return saveJsonContent(context.page, std::move(document), "Save Backup", fileName);
      })
      .then(
          [end](bool written) {
            if (!written) return end.quietly();
            end.report("Backup saved successfully!", SnackBarTone::done);
          },
          end.onError());
  return end.task();
}

Task<void> DataManagementSection::restoreData(const Context& context, Refresh refresh) {
  const FlowEnd end(context, "Restore failed: ");
  pickJsonContent(context.page)
      .then(
          [end, refresh](std::optional<std::string> text) {
            // A cancelled pick ends quietly: nothing is restored and no refresh runs.
            if (!text) return end.quietly();
            // The spinner is pushed only after the file dialog has closed; its progress goes to
            // the restore for its row counts.
            restoreBackupDocument(std::move(*text), end.showSpinner())
                .then(
                    [end, refresh](const std::filesystem::path&) {
                      // The providers recompute before the success message shows.
                      refresh();
                      end.report("Backup restored successfully!", SnackBarTone::done);
                    },
                    end.onError());
          },
          end.onError());
  return end.task();
}

Task<void> DataManagementSection::importCsv(const Context& context, Refresh refresh) {
  const FlowEnd end(context, "Import failed: ");
  importPickedCsv<CsvTransactionImportResult>(context.page,
                                              [end](std::string text) {
                                                // The spinner appears only once there is text to
                                                // parse, after the pick and the white-space check in
                                                // importPickedCsv; parseCSV itself gets no progress.
                                                end.showSpinner();
                                                return CsvImportService::parseCSV(std::move(text));
                                              })
      .then(
          [end, refresh](std::optional<CsvTransactionImportResult> result) {
            // nullopt covers both a cancelled pick and a file of only white space.
            if (!result) return end.quietly();
            // The counts outlive the write, which takes the transactions.
            const CsvTransactionImportResult counts{.importedCount = result->importedCount,
                                                    .skippedRows = result->skippedRows,
                                                    .duplicateCount = result->duplicateCount,
                                                    .autoCategorizedCount = result->autoCategorizedCount};
            // end.progress() gives the progress that showSpinner stored during parsing, so the
            // write's row counts move the same bar.
            CsvImportService::saveImport(std::move(*result), end.progress())
                .then(
                    [end, refresh, counts](int linked) {
                      // Nothing imported: no refresh runs, and the message is shown with the
                      // nothing-to-do tone.
                      if (counts.importedCount == 0)
                        return end.report(transactionImportMessage(counts, linked), SnackBarTone::nothingToDo);
                      refresh();
                      end.report(transactionImportMessage(counts, linked), SnackBarTone::done);
                    },
                    end.onError());
          },
          end.onError());
  return end.task();
}

Task<void> DataManagementSection::importHoldingsCsv(const Context& context, Refresh refresh) {
  const FlowEnd end(context, "Import failed: ");
  importPickedCsv<CsvHoldingImportResult>(context.page,
                                          [end](std::string text) {
                                            // In this flow parsing is the whole import and gets
                                            // the spinner's progress; there is no separate save
                                            // step as in importCsv.
                                            return CsvImportService::parseHoldingsCSV(std::move(text),
                                                                                      end.showSpinner());
                                          })
      .then(
          [end, refresh](std::optional<CsvHoldingImportResult> result) {
            if (!result) return end.quietly();
            // changedHoldings chooses between a refresh with a done message and a nothing-to-do
            // message without a refresh.
            if (!changedHoldings(*result))
              return end.report(holdingImportMessage(*result), SnackBarTone::nothingToDo);
            refresh();
            end.report(holdingImportMessage(*result), SnackBarTone::done);
          },
          end.onError());
  return end.task();
}

std::string DataManagementSection::suggestedFileName(const std::string& word, const std::string& extension) {
  const auto now = Clock::now();
  // The time of day is now minus the start of its day, cut to whole minutes; e.g. 09:05:47 gives
  // hours 9 and minutes 5.
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::minutes>(now - std::chrono::floor<std::chrono::days>(now))};
  // Eight bytes hold the five characters of "HH-MM" and the terminating zero with room to spare.
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d-%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()));
  // E.g. word "assets" and extension "csv" give "vandrelle_assets_" plus the ISO date, then
  // "_09-05.csv".
  return "vandrelle_" + word + "_" + toIsoDate(now) + "_" + clock + "." + extension;
}

Task<bool> DataManagementSection::saveCsvContent(const PageContext& context, std::string csv,
                                                 const std::string& dialogTitle,
                                                 const std::string& suggestedFileName) {
  return file_dialog_flow::saveText(context, std::move(csv), dialogTitle, suggestedFileName, "csv");
}

Task<bool> DataManagementSection::saveJsonContent(const PageContext& context, std::string json,
                                                  const std::string& dialogTitle,
                                                  const std::string& suggestedFileName) {
  return file_dialog_flow::saveText(context, std::move(json), dialogTitle, suggestedFileName, "json");
}

Task<std::optional<std::string>> DataManagementSection::pickJsonContent(const PageContext& context) {
  return file_dialog_flow::pickText(context, "json");
}

}  // namespace vandrelle
