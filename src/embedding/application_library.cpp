#include "embedding/application_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <system_error>

namespace vandrelle::embedding {
namespace {

std::string loaderError() {
  const char* message = ::dlerror();
  return message ? message : "unknown loader error";
}

}  // namespace

std::filesystem::path applicationLibraryPath() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find the executable: " + error.message());
  return executable.parent_path() / "lib" / "libvandrelle_app.so";
}

VandrelleAppMain loadApplicationEntryPoint(const std::filesystem::path& path) {
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error(loaderError());
  void* symbol = ::dlsym(library, VANDRELLE_APP_ENTRY_POINT);
  if (!symbol) {
    const std::string message = loaderError();
    ::dlclose(library);
    throw std::runtime_error(message);
  }
  return reinterpret_cast<VandrelleAppMain>(symbol);
}

}  // namespace vandrelle::embedding
