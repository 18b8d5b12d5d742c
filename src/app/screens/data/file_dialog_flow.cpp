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

// Hands a failure on to `promise`.
template <class T>
auto failInto(typename Task<T>::Promise promise) {
  return [promise](std::exception_ptr error) { promise.setException(error); };
}

// The chooser's answer, or the browser's when the chooser cannot be reached
// and the page is still shown.
Task<Chosen> chooseFile(const PageContext& context, Task<Chosen> chooser, FallbackFilePickerOptions browser) {
  Task<Chosen>::Promise chosen;
  chooser.then([chosen](Chosen path) { chosen.setValue(std::move(path)); },
               [chosen, context, browser = std::move(browser)](std::exception_ptr error) {
                 try {
                   std::rethrow_exception(error);
                 } catch (const FileChooserUnavailable&) {
                   if (!context.isShown()) {
                     chosen.setException(error);
                     return;
                   }
                   FallbackFilePicker::show(context.modalHost(), browser)
                       .then([chosen](Chosen path) { chosen.setValue(std::move(path)); }, failInto<Chosen>(chosen));
                 } catch (...) {
                   chosen.setException(error);
                 }
               });
  return chosen.task();
}

}  // namespace

Task<bool> saveText(const PageContext& context, std::string text, const std::string& title,
                    const std::string& suggestedName, const std::string& extension) {
  Task<bool>::Promise saved;
  chooseFile(context, DesktopFileChooser::save(context.window(), title, suggestedName),
             {.allowedExtensions = {extension}, .isSaveMode = true, .suggestedFileName = suggestedName})
      .then(
          [saved, text = std::move(text)](Chosen path) mutable {
            if (!path) {
              saved.setValue(false);
              return;
            }
            writeTextFile(*path, std::move(text)).then([saved] { saved.setValue(true); }, failInto<bool>(saved));
          },
          failInto<bool>(saved));
  return saved.task();
}

Task<Chosen> pickText(const PageContext& context, const std::string& extension) {
  Task<Chosen>::Promise picked;
  chooseFile(context, DesktopFileChooser::open(context.window(), kOpenTitle),
             {.allowedExtensions = {extension}, .isSaveMode = false})
      .then(
          [picked](Chosen path) {
            if (!path) {
              picked.setValue(std::nullopt);
              return;
            }
            readTextFile(*path).then([picked](std::string text) { picked.setValue(std::move(text)); },
                                     failInto<Chosen>(picked));
          },
          failInto<Chosen>(picked));
  return picked.task();
}

}  // namespace vandrelle::file_dialog_flow
