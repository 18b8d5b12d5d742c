#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/container.h>
#include <gtkmm/scrolledwindow.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <functional>
#include <vector>

#include "app/widgets/virtual_list_layout.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// A long list of rows that lives inside the page's own scroll (the nearest
// Gtk::ScrolledWindow around it) rather than in one of its own: it asks for
// the height of all its rows, so the page scrolls over the whole list, but
// shows only the rows that reach into the scroll's view (and `overscan`
// pixels above and below it). Rows that leave it are kept aside by kind and
// bound to the next rows of that kind that come into view. Once the list
// knows its view, it makes at once as many widgets of each kind as any view
// of that height can hold, so scrolling through thousands of rows only
// binds rows and never makes one.
//
// A row has a kind (an index into the kinds given); each kind makes its
// widget and binds a widget to a row index. Every row of a kind is as high
// as the others of that kind: the height is measured on one widget of the
// kind at the list's width, so a row of a kind is never built to be placed.
// Without a scroll around it, the list builds the rows that lie inside its
// window.
//
// Keyboard focus moving into a row scrolls it into view, and the rows on
// either side of it are built at once, not when the scroll reaches them, so
// Tab walks the whole list however fast it is pressed.
//
// A row bound to new data may ask to be measured again (a label's new text
// does); since rows of a kind keep their kind's height, that request stops at
// the list, which places its rows again without laying out the page around
// it. Only a change of the list's own height (new data, a kind's height
// changed) reaches the page.
//
// Ownership: owns the row widgets it makes; borrows the scroll.
// Threads: main loop only.
class VirtualList : public Gtk::Container {
 public:
  struct Kind {
    // A new row widget; the list takes it over.
    std::function<Gtk::Widget*()> make;
    // Shows row `index` of the data in a widget this kind made.
    std::function<void(Gtk::Widget& row, std::size_t index)> bind;
  };

  // A kind whose widgets are of type Row.
  template <class Row>
  static Kind kindOf(std::function<Row*()> make, std::function<void(Row& row, std::size_t index)> bind) {
    return {.make = std::move(make), .bind = [bind = std::move(bind)](Gtk::Widget& row, std::size_t index) {
              bind(static_cast<Row&>(row), index);
            }};
  }

  static constexpr int kDefaultOverscan = 240;

  explicit VirtualList(std::vector<Kind> kinds, int overscan = kDefaultOverscan);
  ~VirtualList() override;

  // New data: the kind of each row. Every row built is bound again.
  void setRows(std::vector<int> kinds);
  // The same rows with new contents: every row built is bound again where it is.
  void rebindBuilt();

  std::size_t rowCount() const { return layout_.rowCount(); }
  // Where row `index` lies in the list, and how high it is, at the width of
  // the last layout.
  int rowTop(std::size_t index) const { return layout_.top(index); }
  int rowHeight(std::size_t index) const { return layout_.height(index); }

  // The widget showing row `index` now, or null when it is not built.
  Gtk::Widget* builtRow(std::size_t index) const;
  // The rows built now, as a first index and one past the last.
  std::size_t firstBuilt() const { return first_; }
  std::size_t endBuilt() const { return first_ + shown_.size(); }
  // How many row widgets the list has made in its life.
  std::size_t madeCount() const { return made_; }
  // How many times the list has bound a row widget to a row in its life.
  std::size_t boundCount() const { return bound_; }

 protected:
  void on_remove(Gtk::Widget* child) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  GType child_type_vfunc() const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  void on_set_focus_child(Gtk::Widget* child) override;

 private:
  // The kind heights at `width`, measured on a widget of each kind in use.
  std::vector<int> kindHeights(int width) const;
  // Makes sure each kind in use has a widget to measure, bound to its first row.
  void keepSamples();
  // Builds the rows in view, sets aside those that left it, places them all.
  void update();
  // Makes the widgets of each kind that a view can need and are not there yet.
  void fillPool();
  // How high a span of rows the view can reach into, with the overscan.
  int viewSpanHeight() const;
  // The span of the list in the scroll's view, with the overscan.
  std::pair<int, int> spanInView() const;
  // The rows to build: those of the span, and the focused row's neighbours.
  std::pair<std::size_t, std::size_t> rowsToBuild() const;
  Gtk::Widget& takeRow(std::size_t index);
  Gtk::Widget& makeRow(std::size_t kind);
  void setAside(Gtk::Widget& row, std::size_t index);
  void bind(Gtk::Widget& row, std::size_t index);
  void place(Gtk::Widget& row, std::size_t index);
  void followScroll();
  // The list's height changed: the page lays it out again.
  void resizeInPage();

  std::vector<Kind> kinds_;
  int overscan_;
  VirtualListLayout layout_;
  int laidOutWidth_ = -1;
  std::size_t first_ = 0;
  std::deque<Gtk::Widget*> shown_;                 // rows first_.. in order
  std::vector<std::vector<Gtk::Widget*>> spare_;  // by kind, out of view
  std::vector<Gtk::Widget*> samples_;              // by kind, the widget measured
  std::vector<Gtk::Widget*> children_;             // every row widget made, owned
  std::size_t made_ = 0;
  std::size_t bound_ = 0;
  bool updating_ = false;  // no row is placed again while rows are placed
  int pooledSpan_ = -1;     // the view's span the widgets were made for; -1 none
  std::optional<std::size_t> focused_;  // the row holding the keyboard focus

  Gtk::ScrolledWindow* scroll_ = nullptr;  // not owned
  ScopedConnection scrolled_;
  ScopedConnection resized_;
};

}  // namespace vandrelle
