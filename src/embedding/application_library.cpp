/*
 * Finds the application library beside the running executable and resolves its entry point through
 * GModule; the path from applicationLibraryPath feeds loadApplicationEntryPoint, and every failure
 * becomes a std::runtime_error carrying the system or loader message.
 */
#include "embedding/application_library.h"

#include <gmodule.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace vandrelle::embedding {

std::filesystem::path applicationLibraryPath() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find the executable: " + error.message());
  return executable.parent_path() / "lib" / "libvandrelle_app.so";
}

VandrelleAppMain loadApplicationEntryPoint(const std::filesystem::path& path) {
  GModule* library = g_module_open(path.c_str(), G_MODULE_BIND_LOCAL);
  if (!library) throw std::runtime_error(g_module_error());
  gpointer symbol = nullptr;
  if (!g_module_symbol(library, VANDRELLE_APP_ENTRY_POINT, &symbol)) {
    // Copied before g_module_close, which may replace the loader's error text.
    const std::string message = g_module_error();
    g_module_close(library);
    throw std::runtime_error(message);
  }
  // Without this, a later close of the module could unload the code that the returned pointer
  // runs.
  g_module_make_resident(library);
  return reinterpret_cast<VandrelleAppMain>(symbol);
}

}  // namespace vandrelle::embedding
