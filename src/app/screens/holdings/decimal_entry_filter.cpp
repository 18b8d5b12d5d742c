/*
 * Checks text bound for a number field and makes an entry drop any insertion that fails the check,
 * so typed or pasted text never reaches the field partly.
 */
#include "app/screens/holdings/decimal_entry_filter.h"

#include "platform/text/ascii.h"

namespace vandrelle {

// Only characters are checked, not their order or count, so "1.2.3" passes, and so does empty
// text.
bool isDecimalInput(std::string_view text, bool signAllowed) {
  for (char c : text) {
    const bool sign = c == '-' || c == '+';
    if (!isAsciiDigit(c) && c != '.' && !(signAllowed && sign)) return false;
  }
  return true;
}

void acceptOnlyDecimals(Gtk::Entry& entry, bool signAllowed) {
  entry.signal_insert_text().connect(
      [&entry, signAllowed](const Glib::ustring& text, int*) {
        // The handler runs before the default one, so stopping the emission refuses the whole
        // inserted chunk.
        if (!isDecimalInput(text.raw(), signAllowed)) g_signal_stop_emission_by_name(entry.gobj(), "insert-text");
      },
      false);
}

}  // namespace vandrelle
