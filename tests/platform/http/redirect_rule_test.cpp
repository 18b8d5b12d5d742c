/*
 * Checks isRedirectAllowed and resolveLocation. isRedirectAllowed decides from the request URL and
 * a redirect target whether the client may follow. resolveLocation turns a Location value into a
 * full URL against the request.
 */
#include "platform/http/redirect_rule.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct RedirectCase {
  const char* from;
  const char* to;
  bool allowed;
};

// The host is compared without regard to case, and an explicit :80 matches no port. Text before @
// cannot hide another host. A move from http to https on the default port is allowed, but the same
// move on port 8080 is not.
const RedirectCase kRedirectCases[] = {
    {"http://a.test/x", "http://a.test/y?z=1", true},
    {"https://a.test/x", "https://a.test/y", true},
    {"http://A.Test/x", "http://a.TEST/y", true},
    {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080/y", true},
    {"http://a.test/x", "http://a.test:80/y", true},
    {"http://a.test/x", "https://a.test/x", true},
    {"https://a.test/x", "http://a.test/x", false},
    {"https://a.test:8443/x", "http://a.test:8443/x", false},
    {"http://a.test/x", "http://b.test/x", false},
    {"http://a.test/x", "http://a.test.evil/x", false},
    {"http://a.test/x", "http://a.test@b.test/x", false},
    {"http://127.0.0.1:8080/x", "http://127.0.0.1:9090/x", false},
    {"http://127.0.0.1:8080/x", "https://127.0.0.1:8080/x", false},
    {"http://a.test/x", "ftp://a.test/x", false},
    {"http://a.test/x", "not a url", false},
};

TEST(RedirectRule, StaysOnTheHostAndNeverLeavesHttps) {
  for (const auto& c : kRedirectCases) {
    EXPECT_EQ(c.allowed, isRedirectAllowed(c.from, c.to)) << c.from << " -> " << c.to;
  }
}

TEST(RedirectRule, ResolvesRelativeLocationsAgainstTheRequest) {
  // A path starting with / keeps scheme and host, a bare name replaces the last path segment, and
  // a full URL is taken as given.
  EXPECT_EQ("http://a.test/new?x=1", resolveLocation("http://a.test/old/page", "/new?x=1"));
  EXPECT_EQ("http://a.test/old/next", resolveLocation("http://a.test/old/page", "next"));
  EXPECT_EQ("https://b.test/", resolveLocation("http://a.test/old", "https://b.test/"));
}

}  // namespace
}  // namespace vandrelle
