#include "app/widgets/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

// One pass of a box blur of `radius` along the rows or along the columns.
void boxBlur(std::vector<int>& values, int width, int height, int radius, bool alongRows) {
  const int lines = alongRows ? height : width;
  const int length = alongRows ? width : height;
  std::vector<int> line(static_cast<std::size_t>(length));
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> int& {
      return values[static_cast<std::size_t>(alongRows ? l * width + i : i * width + l)];
    };
    for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += i >= 0 && i < length ? line[static_cast<std::size_t>(i)] : 0;
    for (int i = 0; i < length; ++i) {
      at(i) = sum / (2 * radius + 1);
      const int leaving = i - radius, entering = i + radius + 1;
      if (leaving >= 0) sum -= line[static_cast<std::size_t>(leaving)];
      if (entering < length) sum += line[static_cast<std::size_t>(entering)];
    }
  }
}

// Three box blurs of this radius come close to the gaussian of a CSS blur,
// whose deviation is half the blur radius (three passes of radius r have a
// variance of ((2r + 1)² − 1) / 4).
int boxRadiusFor(int blurRadius) {
  const double deviation = blurRadius / 2.0;
  return std::max(1, static_cast<int>(std::lround((std::sqrt(4 * deviation * deviation + 1) - 1) / 2)));
}

Cairo::RefPtr<Cairo::ImageSurface> blurredMask(int width, int height, double cornerRadius, int blurRadius,
                                               int reach) {
  const int maskWidth = width + 2 * reach, maskHeight = height + 2 * reach;
  auto shape = Cairo::ImageSurface::create(Cairo::FORMAT_A8, maskWidth, maskHeight);
  {
    auto cr = Cairo::Context::create(shape);
    roundedRectangle(cr, reach, reach, width, height, cornerRadius);
    cr->fill();
  }
  shape->flush();
  const int stride = shape->get_stride();
  unsigned char* pixels = shape->get_data();
  std::vector<int> values(static_cast<std::size_t>(maskWidth * maskHeight));
  for (int y = 0; y < maskHeight; ++y)
    for (int x = 0; x < maskWidth; ++x) values[static_cast<std::size_t>(y * maskWidth + x)] = pixels[y * stride + x];
  const int boxRadius = boxRadiusFor(blurRadius);
  for (int pass = 0; pass < 3; ++pass) {
    boxBlur(values, maskWidth, maskHeight, boxRadius, true);
    boxBlur(values, maskWidth, maskHeight, boxRadius, false);
  }
  for (int y = 0; y < maskHeight; ++y)
    for (int x = 0; x < maskWidth; ++x)
      pixels[y * stride + x] = static_cast<unsigned char>(values[static_cast<std::size_t>(y * maskWidth + x)]);
  shape->mark_dirty();
  return shape;
}

int reachOf(int blurRadius) { return 3 * boxRadiusFor(blurRadius) + 1; }

// How many mask pixels from an end of the mask a blurred value can still
// see the rounded corner: beyond that, along the straight part of an edge,
// every line of the mask is the same.
int cornerSpan(double cornerRadius, int reach) { return 2 * reach + static_cast<int>(std::ceil(cornerRadius)) + 1; }

// A mask of `size` pixels along one axis, made from a mask whose ends are
// `span` long each: the ends copied, the line between them repeated.
int sourceIndex(int index, int size, int span) {
  if (index < span) return index;
  if (index >= size - span) return 2 * span - (size - index);
  return span - 1;
}

// The blurred mask of a card, computed on the smallest card of the same
// corners (the blur costs by the mask's area) and widened to the card's size
// line by line: the same pixels as blurring the card's own shape.
Cairo::RefPtr<Cairo::ImageSurface> cardMask(int width, int height, double cornerRadius, int blurRadius) {
  const int reach = reachOf(blurRadius);
  const int span = cornerSpan(cornerRadius, reach);
  // The smallest card whose mask has both ends of `span` pixels: 2 * span
  // pixels of mask, 2 * reach of them around the card.
  const int small = 2 * span - 2 * reach;
  const int baseWidth = std::min(width, small), baseHeight = std::min(height, small);
  auto base = blurredMask(baseWidth, baseHeight, cornerRadius, blurRadius, reach);
  if (baseWidth == width && baseHeight == height) return base;
  const int maskWidth = width + 2 * reach, maskHeight = height + 2 * reach;
  const int spanX = baseWidth == width ? maskWidth : span, spanY = baseHeight == height ? maskHeight : span;
  auto mask = Cairo::ImageSurface::create(Cairo::FORMAT_A8, maskWidth, maskHeight);
  base->flush();
  const unsigned char* from = base->get_data();
  unsigned char* to = mask->get_data();
  const int fromStride = base->get_stride(), toStride = mask->get_stride();
  std::vector<int> columns(static_cast<std::size_t>(maskWidth));
  for (int x = 0; x < maskWidth; ++x) columns[static_cast<std::size_t>(x)] = sourceIndex(x, maskWidth, spanX);
  for (int y = 0; y < maskHeight; ++y) {
    const unsigned char* line = from + sourceIndex(y, maskHeight, spanY) * fromStride;
    for (int x = 0; x < maskWidth; ++x) to[y * toStride + x] = line[columns[static_cast<std::size_t>(x)]];
  }
  mask->mark_dirty();
  return mask;
}

// Enough for every card of a few pages at their sizes; a window being
// resized makes a new size at each step, and the oldest go first.
constexpr std::size_t kKeptMasks = 48;

}  // namespace

int DropShadow::reach() const { return reachOf(blurRadius); }

Cairo::RefPtr<Cairo::ImageSurface> DropShadow::blurredShape(int width, int height, double cornerRadius,
                                                            int blurRadius) {
  return blurredMask(width, height, cornerRadius, blurRadius, reachOf(blurRadius));
}

Cairo::RefPtr<Cairo::ImageSurface> DropShadow::mask(int width, int height, double cornerRadius, int blurRadius) {
  using Key = std::tuple<int, int, double, int>;
  static auto* masks = new std::map<Key, Cairo::RefPtr<Cairo::ImageSurface>>();
  static auto* madeInOrder = new std::deque<Key>();
  const Key key{width, height, cornerRadius, blurRadius};
  if (auto found = masks->find(key); found != masks->end()) return found->second;
  if (madeInOrder->size() == kKeptMasks) {
    masks->erase(madeInOrder->front());
    madeInOrder->pop_front();
  }
  madeInOrder->push_back(key);
  return masks->emplace(key, cardMask(width, height, cornerRadius, blurRadius)).first->second;
}

void DropShadow::paint(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) const {
  if (width <= 0 || height <= 0 || alpha <= 0) return;
  cr->save();
  cr->set_source_rgba(color.r(), color.g(), color.b(), alpha);
  cr->mask(mask(width, height, cornerRadius, blurRadius), -reach(), offsetY - reach());
  cr->restore();
}

}  // namespace vandrelle
