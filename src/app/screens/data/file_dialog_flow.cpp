/*
 * Chooses a file, with the desktop chooser first and the in-app browser as fallback, then writes
 * or reads that file as text. chooseFile settles one promise from the chooser's answer. When the
 * chooser fails with FileChooserUnavailable while the page is still shown, the promise settles
 * from the browser's answer instead. saveText and pickText chain the write or the read only after
 * a path was chosen.
 */
#include "app/screens/data/file_dialog_flow.h"

#include "app/widgets/fallback_file_picker.h"
#include "platform/files/text_file.h"
#include "platform/ui/desktop_file_chooser.h"

namespace vandrelle::file_dialog_flow {
namespace {

using Chosen = std::optional<std::string>;

// The title of the desktop's open dialog (the browser's own title says the
// same in open mode).
constexpr const char* kOpenTitle = "Select File";

// The chooser's answer, or the browser's when the chooser cannot be reached
// and the page is still shown.
Task<Chosen> chooseFile(const PageContext& context, Task<Chosen> chooser, FallbackFilePickerOptions browser) {
  Task<Chosen>::Promise chosen;
  // A cancelled chooser (nullopt) passes through unchanged; only failures reach the second
  // handler.
  chooser.then([chosen](Chosen path) { chosen.setValue(std::move(path)); },
               [chosen, context, browser = std::move(browser)](std::exception_ptr error) {
                 try {
                   // Rethrown only to test the error's type; the original exception_ptr is what
                   // gets stored.
                   std::rethrow_exception(error);
                 } catch (const FileChooserUnavailable&) {
                   // The page has gone: the chooser's own error ends the flow, so no browser opens
                   // over a page that is no longer shown.
                   if (!context.isShown()) {
                     chosen.setException(error);
                     return;
                   }
                   FallbackFilePicker::show(context.modalHost(), browser)
                       .then([chosen](Chosen path) { chosen.setValue(std::move(path)); },
                             [chosen](std::exception_ptr failed) { chosen.setException(failed); });
                 } catch (...) {
                   // Any other chooser failure goes through unchanged.
                   chosen.setException(error);
                 }
               });
  return chosen.task();
}

}  // namespace

Task<bool> saveText(const PageContext& context, std::string text, const std::string& title,
                    const std::string& suggestedName, const std::string& extension) {
  return chooseFile(context, DesktopFileChooser::save(context.window(), title, suggestedName),
                    {.allowedExtensions = {extension}, .isSaveMode = true, .suggestedFileName = suggestedName})
      .next([text = std::move(text)](Chosen path) mutable {
        // Cancelled: resolves to false without touching the file system.
        if (!path) return Task<bool>::capture([] { return false; });
        return writeTextFile(*path, std::move(text)).next([] { return true; });
      });
}

Task<Chosen> pickText(const PageContext& context, const std::string& extension) {
  return chooseFile(context, DesktopFileChooser::open(context.window(), kOpenTitle),
                    {.allowedExtensions = {extension}, .isSaveMode = false})
      .next([](Chosen path) {
        // Cancelled: resolves to nullopt without reading anything.
        if (!path) return Task<Chosen>::capture([] { return Chosen(); });
        return readTextFile(*path).next([](std::string text) { return Chosen(std::move(text)); });
      });
}

}  // namespace vandrelle::file_dialog_flow
