/*
 * Computes WCAG luminance and contrast, composites a translucent colour on an opaque one, and
 * searches for an edge colour that reaches a minimum contrast. The search first raises the wanted
 * colour's opacity and then mixes it towards the fallback.
 */
#include "app/config/contrast.h"

#include <algorithm>
#include <cmath>

namespace vandrelle {
namespace {

double linearChannel(std::uint8_t value) {
  const double c = value / 255.0;
  // Converts an sRGB channel to linear light, using the straight segment below 0.04045 and the 2.4
  // power curve above it.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(Color colour) {
  return 0.2126 * linearChannel(colour.red) + 0.7152 * linearChannel(colour.green) +
         0.0722 * linearChannel(colour.blue);
}

double contrastRatio(Color a, Color b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Moves from under towards the opaque over by over's alpha; for example, alpha 128 gives about
// 0.502, nearly halfway.
Color composite(Color over, Color under) { return Color::lerp(under, over.withAlpha(255), over.a()).withAlpha(255); }

Color edgeStandingOut(Color wanted, Color under, Color fallback, double minimum) {
  constexpr int kSteps = 20;
  const Color opaque = wanted.withAlpha(255);
  for (int step = 0; step <= kSteps; ++step) {
    // Opacity rises in 21 steps from wanted's own alpha to 1; with alpha 0, step 10 gives 0.5.
    const double opacity = wanted.a() + (1.0 - wanted.a()) * step / kSteps;
    const Color drawn = composite(opaque.withOpacity(opacity), under);
    if (contrastRatio(drawn, under) >= minimum) return drawn;
  }
  // Starts at step 1, because step 0 would equal the fully opaque wanted colour that the last pass
  // of the first loop already tried.
  for (int step = 1; step <= kSteps; ++step) {
    const Color mixed = Color::lerp(opaque, fallback.withAlpha(255), static_cast<double>(step) / kSteps);
    if (contrastRatio(mixed, under) >= minimum) return mixed;
  }
  return fallback.withAlpha(255);
}

}  // namespace vandrelle
