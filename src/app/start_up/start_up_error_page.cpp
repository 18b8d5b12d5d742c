/*
 * Builds the error page: a scrolled window holding one wrapped, selectable label with the given
 * text, scrolling both ways when needed.
 */
#include "app/start_up/start_up_error_page.h"

namespace vandrelle {

StartUpErrorPage::StartUpErrorPage(const std::string& text) : text_(text) {
  set_name("start_up_error_page");
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  text_.set_name("start_up_error_text");
  // With markup off, angle brackets and ampersands in an error or trace show as written.
  text_.set_use_markup(false);
  text_.set_selectable(true);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  text_.set_xalign(0);
  text_.set_yalign(0);
  text_.set_margin_start(16);
  text_.set_margin_end(16);
  text_.set_margin_top(16);
  text_.set_margin_bottom(16);
  add(text_);
  show_all();
}

}  // namespace vandrelle
