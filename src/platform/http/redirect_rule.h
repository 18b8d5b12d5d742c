#pragma once

#include <optional>
#include <string>

namespace vandrelle {

// Where a redirect may lead: to the same host and port, over http or https,
// never from https down to http; an http address may move up to https on the
// same host (port 80 to 443). Any other target could receive the request's
// custom headers, such as an API key, or read them in clear text.
//
// Both are absolute URLs; host names compare without regard to case.
// Threads: any.
bool isRedirectAllowed(const std::string& fromUrl, const std::string& toUrl);

// `location` (absolute, or relative to `baseUrl`) as an absolute URL; nothing
// when it cannot be read as one.
std::optional<std::string> resolveLocation(const std::string& baseUrl, const std::string& location);

}  // namespace vandrelle
