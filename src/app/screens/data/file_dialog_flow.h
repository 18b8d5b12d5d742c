#pragma once

#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

// The steps every export, import, backup and restore takes to choose its file
// and to write or read it: the desktop's file chooser first; when that cannot
// be reached and the page that started the flow is still shown, the in-app
// file browser for files with `extension` (lower case, without the dot);
// when the page has gone meanwhile, the chooser's failure is the flow's.
//
// Threads: main loop only.
namespace file_dialog_flow {

// Asks where to save (the dialog titled `title`, the name `suggestedName`)
// and writes `text` there as UTF-8 without a byte-order mark, replacing a file
// that is there. True when written, false when the user cancelled (nothing is
// written); fails with the chooser's, the browser's or the write's error.
Task<bool> saveText(const PageContext& context, std::string text, const std::string& title,
                    const std::string& suggestedName, const std::string& extension);

// Asks for one file of any type and reads it whole as UTF-8 text; nullopt
// when the user cancelled; fails with the chooser's, the browser's or the
// read's error (bytes that are not UTF-8 text among them).
Task<std::optional<std::string>> pickText(const PageContext& context, const std::string& extension);

}  // namespace file_dialog_flow
}  // namespace vandrelle
