#include "embedding/view.h"

#include <exception>
#include <memory>
#include <string>

#include "embedding/application_library.h"
#include "embedding/messenger.h"
#include "embedding/plugin_registry.h"

using vandrelle::embedding::Messenger;

// The name of the instance struct is the one G_DECLARE_FINAL_TYPE declares.
struct _VandrelleView {
  GtkBin parent_instance;
  VandrelleProject* project;                 // owned reference
  std::shared_ptr<Messenger>* messenger;     // owned; shared with registrars
  GdkRGBA background;
  guint start_source;
  guint first_frame_source;
  gboolean started;                          // the library's start is scheduled or done
  gboolean first_frame_scheduled;
};

namespace {

void vandrelle_view_plugin_registry_init(VandrellePluginRegistryInterface* iface);

guint firstFrameSignal = 0;

constexpr char kLoadFailurePrefix[] = "Failed to load application library: ";

}  // namespace

G_DEFINE_TYPE_WITH_CODE(VandrelleView, vandrelle_view, GTK_TYPE_BIN,
                        G_IMPLEMENT_INTERFACE(VANDRELLE_TYPE_PLUGIN_REGISTRY, vandrelle_view_plugin_registry_init))

namespace {

gboolean emitFirstFrame(gpointer data) {
  auto* self = VANDRELLE_VIEW(data);
  self->first_frame_source = 0;
  g_signal_emit(self, firstFrameSignal, 0);
  return G_SOURCE_REMOVE;
}

// The first size given to the first root widget that is still attached; the
// signal goes out from an idle callback so that whoever shows the window does
// not run inside the application's own call.
void onRootAllocated(GtkWidget* root, GdkRectangle*, gpointer data) {
  auto* self = VANDRELLE_VIEW(data);
  if (self->first_frame_scheduled || gtk_widget_get_parent(root) != GTK_WIDGET(self)) return;
  self->first_frame_scheduled = TRUE;
  self->first_frame_source = g_idle_add(emitFirstFrame, self);
}

// Sizes the child now: in a hidden window GTK runs no layout pass, so without
// this a root attached after realising would never be sized.
void layOutNow(GtkWidget* widget) {
  if (!gtk_widget_get_realized(widget)) return;  // the first layout pass sizes it
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  gtk_widget_get_preferred_size(widget, nullptr, nullptr);
  gtk_widget_size_allocate(widget, &allocation);
}

// Light text on a dark background and dark text on a light one.
const char* contrastingTextCss(const GdkRGBA& background) {
  const double luminance = 0.2126 * background.red + 0.7152 * background.green + 0.0722 * background.blue;
  return luminance < 0.5 ? "label { color: #ffffff; }" : "label { color: #000000; }";
}

void showLoadFailure(VandrelleView* self, const std::string& error) {
  const std::string text = kLoadFailurePrefix + error;
  g_warning("%s", text.c_str());
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_widget_set_name(label, "load_failure");
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, contrastingTextCss(self->background), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  gtk_widget_show(label);
  gtk_container_add(GTK_CONTAINER(self), label);
}

gboolean startApplication(gpointer data) {
  auto* self = VANDRELLE_VIEW(data);
  self->start_source = 0;
  VandrelleAppMain entryPoint = nullptr;
  try {
    entryPoint = vandrelle::embedding::loadApplicationEntryPoint(vandrelle::embedding::applicationLibraryPath());
  } catch (const std::exception& error) {
    showLoadFailure(self, error.what());
    return G_SOURCE_REMOVE;
  }
  char** arguments = vandrelle_project_get_entrypoint_arguments(self->project);
  entryPoint(static_cast<int>(g_strv_length(arguments)), arguments, GTK_CONTAINER(self), (*self->messenger)->table());
  return G_SOURCE_REMOVE;
}

void vandrelle_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(vandrelle_view_parent_class)->realize(widget);
  auto* self = VANDRELLE_VIEW(widget);
  if (self->started) return;
  self->started = TRUE;
  self->start_source = g_idle_add(startApplication, self);
}

void vandrelle_view_add(GtkContainer* container, GtkWidget* child) {
  GTK_CONTAINER_CLASS(vandrelle_view_parent_class)->add(container, child);
  auto* self = VANDRELLE_VIEW(container);
  if (self->first_frame_scheduled) return;
  g_signal_connect_object(child, "size-allocate", G_CALLBACK(onRootAllocated), self, G_CONNECT_DEFAULT);
  layOutNow(GTK_WIDGET(self));
}

gboolean vandrelle_view_draw(GtkWidget* widget, cairo_t* cr) {
  gdk_cairo_set_source_rgba(cr, &VANDRELLE_VIEW(widget)->background);
  cairo_paint(cr);
  return GTK_WIDGET_CLASS(vandrelle_view_parent_class)->draw(widget, cr);
}

void vandrelle_view_dispose(GObject* object) {
  auto* self = VANDRELLE_VIEW(object);
  g_clear_handle_id(&self->start_source, g_source_remove);
  g_clear_handle_id(&self->first_frame_source, g_source_remove);
  g_clear_object(&self->project);
  G_OBJECT_CLASS(vandrelle_view_parent_class)->dispose(object);
}

void vandrelle_view_finalize(GObject* object) {
  delete VANDRELLE_VIEW(object)->messenger;
  G_OBJECT_CLASS(vandrelle_view_parent_class)->finalize(object);
}

VandrellePluginRegistrar* getRegistrarForPlugin(VandrellePluginRegistry* registry, const gchar*) {
  return vandrelle_plugin_registrar_new(GTK_WIDGET(registry), *VANDRELLE_VIEW(registry)->messenger);
}

void vandrelle_view_plugin_registry_init(VandrellePluginRegistryInterface* iface) {
  iface->get_registrar_for_plugin = getRegistrarForPlugin;
}

}  // namespace

static void vandrelle_view_class_init(VandrelleViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vandrelle_view_dispose;
  G_OBJECT_CLASS(klass)->finalize = vandrelle_view_finalize;
  GTK_WIDGET_CLASS(klass)->realize = vandrelle_view_realize;
  GTK_WIDGET_CLASS(klass)->draw = vandrelle_view_draw;
  GTK_CONTAINER_CLASS(klass)->add = vandrelle_view_add;
  firstFrameSignal = g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                                  nullptr, G_TYPE_NONE, 0);
}

static void vandrelle_view_init(VandrelleView* self) {
  self->messenger = new std::shared_ptr<Messenger>(std::make_shared<Messenger>());
  self->background = GdkRGBA{0, 0, 0, 1};
  // Never focusable itself: a container that can take the focus keeps Tab on
  // itself and never hands it to the application's fields and buttons.
  gtk_widget_set_can_focus(GTK_WIDGET(self), FALSE);
}

VandrelleView* vandrelle_view_new(VandrelleProject* project) {
  auto* self = VANDRELLE_VIEW(g_object_new(VANDRELLE_TYPE_VIEW, nullptr));
  self->project = VANDRELLE_PROJECT(g_object_ref(project));
  return self;
}

void vandrelle_view_set_background_color(VandrelleView* view, const GdkRGBA* color) {
  view->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(view));
}
