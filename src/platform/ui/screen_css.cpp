#include "platform/ui/screen_css.h"

#include <gdkmm/screen.h>
#include <glibmm/error.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <optional>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

// Every style lookup on the screen asks each screen-wide provider in turn, so
// the rule sets of all pages and kits live in one provider.
struct DeclaredScreenRules {
  std::vector<const char*> sets;
  std::size_t installed = 0;  // sets[0, installed) are in `text`, or refused
  std::string text;
  Glib::RefPtr<Gtk::CssProvider> provider;

  void attach() {
    if (provider) return;
    provider = Gtk::CssProvider::create();
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }

  std::string withPending() const {
    std::string combined = text;
    for (std::size_t i = installed; i < sets.size(); ++i) combined.append(sets[i]).push_back('\n');
    return combined;
  }

  // Adds the pending sets one by one, so every set that parses stays in
  // force; throws the first refusal.
  void installOneByOne() {
    std::optional<Glib::Error> refused;
    for (; installed < sets.size(); ++installed) {
      const std::string combined = text + sets[installed] + '\n';
      try {
        provider->load_from_data(combined);
        text = combined;
      } catch (const Glib::Error& error) {
        if (!refused) refused = error;
      }
    }
    provider->load_from_data(text);
    if (refused) throw *refused;
  }
};

DeclaredScreenRules& declaredScreenRules() {
  // Never destroyed: widgets may draw while the process exits.
  static DeclaredScreenRules* rules = new DeclaredScreenRules();
  return *rules;
}

}  // namespace

ScreenRules::ScreenRules(const char* rules) : index_(declaredScreenRules().sets.size()) {
  declaredScreenRules().sets.push_back(rules);
}

void ScreenRules::install() const {
  if (index_ >= declaredScreenRules().installed) installScreenRules();
}

void installScreenRules() {
  DeclaredScreenRules& declared = declaredScreenRules();
  if (declared.installed == declared.sets.size()) return;
  declared.attach();
  const std::string combined = declared.withPending();
  try {
    declared.provider->load_from_data(combined);
  } catch (const Glib::Error&) {
    declared.installOneByOne();
    return;
  }
  declared.text = combined;
  declared.installed = declared.sets.size();
}

}  // namespace vandrelle
