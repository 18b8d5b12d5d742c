#pragma once

#include <string>

namespace vandrelle::devbackend {

// An SVG picture of the QR code of `text`, as the enrolment answer carries it.
// Throws when libqrencode cannot encode it.
std::string qrCodeSvg(const std::string& text);

}  // namespace vandrelle::devbackend
