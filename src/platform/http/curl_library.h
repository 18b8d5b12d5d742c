#pragma once

#include <curl/curl.h>

namespace vandrelle {

// The libcurl functions the HTTP client and the redirect rule call, looked
// up in the library when the first of them is needed. Linked, libcurl and
// the dozen libraries it brings (TLS, Kerberos, LDAP, SSH) were bound at
// the program's start, in front of its first frame, while only the sync,
// the market look-ups and the update check speak HTTP, all of them later.
// A table the library fills, so one test can put a failing function in a
// slot and give the real one back.
//
// Threads: any; the first call loads the library, once, and a failed load
// is tried again by the next call.
struct CurlLibrary {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) urlSet = nullptr;
  decltype(&curl_url_get) urlGet = nullptr;
  decltype(&curl_url_cleanup) urlCleanup = nullptr;
  decltype(&curl_free) free = nullptr;
};

// The loaded library with curl_global_init done; throws HttpError naming the
// library and the loader's reason when it cannot be loaded.
CurlLibrary& curlLibrary();

}  // namespace vandrelle
