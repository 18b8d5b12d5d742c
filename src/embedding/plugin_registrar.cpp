/*
 * Implements the registrar GObject, pairing a weakly held view with a heap-held shared_ptr to the
 * Messenger, so each registrar keeps the messenger alive until it is finalized. The shared_ptr
 * sits behind a raw pointer because GObject allocates the instance as plain memory and runs no C++
 * constructors: init creates it, new moves the messenger in, finalize deletes it. Dispose drops
 * the weak pointer first, so the view's destruction never writes into a freed registrar.
 */
#include "embedding/plugin_registrar.h"

#include "embedding/messenger.h"

// The name of the instance struct is the one G_DECLARE_FINAL_TYPE declares.
struct _VandrellePluginRegistrar {
  GObject parent_instance;
  GtkWidget* view;  // not owned; cleared by a weak pointer
  std::shared_ptr<vandrelle::embedding::Messenger>* messenger;  // owned
};

G_DEFINE_TYPE(VandrellePluginRegistrar, vandrelle_plugin_registrar, G_TYPE_OBJECT)

namespace {

void vandrelle_plugin_registrar_dispose(GObject* object) {
  auto* self = VANDRELLE_PLUGIN_REGISTRAR(object);
  if (self->view) {
    g_object_remove_weak_pointer(G_OBJECT(self->view), reinterpret_cast<gpointer*>(&self->view));
    self->view = nullptr;
  }
  G_OBJECT_CLASS(vandrelle_plugin_registrar_parent_class)->dispose(object);
}

void vandrelle_plugin_registrar_finalize(GObject* object) {
  delete VANDRELLE_PLUGIN_REGISTRAR(object)->messenger;
  G_OBJECT_CLASS(vandrelle_plugin_registrar_parent_class)->finalize(object);
}

}  // namespace

static void vandrelle_plugin_registrar_class_init(VandrellePluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vandrelle_plugin_registrar_dispose;
  G_OBJECT_CLASS(klass)->finalize = vandrelle_plugin_registrar_finalize;
}

static void vandrelle_plugin_registrar_init(VandrellePluginRegistrar* self) {
  // Starts empty; vandrelle_plugin_registrar_new moves the real messenger in.
  self->messenger = new std::shared_ptr<vandrelle::embedding::Messenger>();
}

VandrellePluginRegistrar* vandrelle_plugin_registrar_new(GtkWidget* view,
                                                         std::shared_ptr<vandrelle::embedding::Messenger> messenger) {
  auto* self = VANDRELLE_PLUGIN_REGISTRAR(g_object_new(VANDRELLE_TYPE_PLUGIN_REGISTRAR, nullptr));
  self->view = view;
  // The weak pointer sets self->view to NULL when the view is finalized, which is how get_view
  // reports a destroyed view.
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&self->view));
  *self->messenger = std::move(messenger);
  return self;
}

VandrelleMessenger* vandrelle_plugin_registrar_get_messenger(VandrellePluginRegistrar* registrar) {
  return (*registrar->messenger)->table();
}

GtkWidget* vandrelle_plugin_registrar_get_view(VandrellePluginRegistrar* registrar) { return registrar->view; }
