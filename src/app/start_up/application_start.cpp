#include "app/start_up/application_start.h"

#include <glibmm/main.h>
#include <malloc.h>

#include <iostream>
#include <memory>
#include <optional>

#include "app/app.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/root_scope.h"
#include "app/start_up/start_up_error_page.h"
#include "platform/async/main_loop.h"

namespace vandrelle {
namespace {

// Blocks of a megabyte or more (a sync run's documents, a long list's rows)
// are mapped on their own and go back to the system when freed. Left to
// itself, the allocator raises that bound to each large block freed (up to
// 32 MiB), so a store's document landed in a heap that kept its pages
// after the run, unless a trim happened to come after the last of them was
// freed.
void returnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 1024 * 1024); }

void reportFailure(const StartUpFailure& failure) {
  std::cout << "INIT ERROR: " << failure.text() << std::endl;
}

// The idle after the scope's first paint runs the start's work that waits
// for that frame; once it settles the rate maps are read again, as the
// rates answered meanwhile may be old.
void afterFirstFrame(RootScope& scope, std::shared_ptr<const StartUpSteps> steps) {
  if (!steps->afterFirstFrame) return;
  auto firstDraw = std::make_shared<sigc::connection>();
  *firstDraw = scope.signal_draw().connect(
      [&scope, steps, firstDraw](const Cairo::RefPtr<Cairo::Context>&) {
        firstDraw->disconnect();
        auto run = scope.liveness().guard([&scope, steps] {
          auto readRatesAgain =
              scope.liveness().guard([&scope] { scope.container().invalidate(exchangeRatesProvider); });
          steps->afterFirstFrame().then([readRatesAgain] { readRatesAgain(); },
                                        [readRatesAgain](std::exception_ptr) { readRatesAgain(); });
        });
        Glib::signal_idle().connect_once([run] { run(); });
        return false;
      },
      false);
}

}  // namespace

void startApplication(Gtk::Container& root, StartUpSteps steps, ShellBackgroundWork shellWork) {
  returnLargeBlocksWhenFreed();
  auto shared = std::make_shared<StartUpSteps>(std::move(steps));
  auto* scope = Gtk::manage(new RootScope(std::make_unique<ProviderContainer>()));
  afterFirstFrame(*scope, shared);
  runStartUpSequence(*shared, [&root, scope, shared, shellWork = std::move(shellWork)](
                                  std::optional<StartUpFailure> failure) {
    if (failure) {
      reportFailure(*failure);
      scope->setView(*Gtk::manage(new StartUpErrorPage(failure->text())));
    } else {
      shared->buildCatalogues(scope->container());
      scope->setView(*Gtk::manage(new VandrelleApp(scope->container(), shellWork)));
    }
    scope->show();  // shown before it is attached, so the host sizes it at once
    root.add(*scope);
    if (!failure) MainLoop::post([shared] { shared->runMaintenance(); });
  });
}

}  // namespace vandrelle
