/*
 * Loads libcurl with dlopen on first use, fills a CurlLibrary table by symbol name with dlsym and
 * runs curl_global_init. One mutex covers the whole load, so concurrent first calls load it only
 * once. Any step that fails throws HttpError and leaves `ready` false, so the next call loads
 * again.
 */
#include "platform/http/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/http/http_client.h"

namespace vandrelle {
namespace {

// The run-time name of the library whose headers the build compiles with.
constexpr char kCurlLibraryName[] = "libcurl.so.4";

template <typename Function>
void bind(void* library, const char* name, Function& slot) {
  void* symbol = dlsym(library, name);
  if (!symbol) throw HttpError(std::string("Cannot find ") + name + " in " + kCurlLibraryName);
  slot = reinterpret_cast<Function>(symbol);
}

CurlLibrary load() {
  void* library = dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw HttpError(std::string("Cannot load ") + kCurlLibraryName + ": " + dlerror());
  // Never closed: the table and libcurl's global state live until exit.
  CurlLibrary curl;
  bind(library, "curl_global_init", curl.globalInit);
  bind(library, "curl_easy_init", curl.easyInit);
  bind(library, "curl_easy_setopt", curl.easySetopt);
  bind(library, "curl_easy_perform", curl.easyPerform);
  bind(library, "curl_easy_getinfo", curl.easyGetinfo);
  bind(library, "curl_easy_strerror", curl.easyStrerror);
  bind(library, "curl_easy_cleanup", curl.easyCleanup);
  bind(library, "curl_slist_append", curl.slistAppend);
  bind(library, "curl_slist_free_all", curl.slistFreeAll);
  bind(library, "curl_url", curl.url);
  bind(library, "curl_url_set", curl.urlSet);
  bind(library, "curl_url_get", curl.urlGet);
  bind(library, "curl_url_cleanup", curl.urlCleanup);
  bind(library, "curl_free", curl.free);
  if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw HttpError("libcurl could not be initialised");
  return curl;
}

}  // namespace

CurlLibrary& curlLibrary() {
  static std::mutex mutex;
  static CurlLibrary loaded;
  static bool ready = false;  // guarded by mutex
  std::lock_guard lock(mutex);
  if (!ready) {
    // `loaded` is assigned only after load() returns, so a throw leaves both it and `ready`
    // unchanged.
    loaded = load();
    ready = true;
  }
  // The reference stays valid for the life of the program; a slot written through it is seen by
  // every later caller.
  return loaded;
}

}  // namespace vandrelle
