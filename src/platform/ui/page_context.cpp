/*
 * Tracks a page through one watcher shared by every copy of the context. GTK's destroy
 * notification nulls the watched pointer, so isShown and window report a destroyed page as gone
 * instead of touching it.
 */
#include "platform/ui/page_context.h"

namespace vandrelle {

class PageContext::PageWatch {
 public:
  explicit PageWatch(Gtk::Widget& page) : page_(&page) { page.add_destroy_notify_callback(this, &forget); }
  // Once the page is destroyed there is no callback left to remove.
  ~PageWatch() {
    if (page_) page_->remove_destroy_notify_callback(this);
  }
  PageWatch(const PageWatch&) = delete;
  PageWatch& operator=(const PageWatch&) = delete;

  Gtk::Widget* page() const { return page_; }

 private:
  static void* forget(void* self) {
    static_cast<PageWatch*>(self)->page_ = nullptr;
    return nullptr;
  }

  Gtk::Widget* page_;  // not owned; null once destroyed
};

PageContext::PageContext(ModalHost& modalHost, Gtk::Widget& page)
    : modalHost_(modalHost), page_(std::make_shared<PageWatch>(page)) {}

bool PageContext::isShown() const {
  Gtk::Widget* page = page_->page();
  return page && page->get_mapped();
}

Gtk::Window* PageContext::window() const {
  Gtk::Widget* page = page_->page();
  if (!page) return nullptr;
  return dynamic_cast<Gtk::Window*>(page->get_toplevel());
}

}  // namespace vandrelle
