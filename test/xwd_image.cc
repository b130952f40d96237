/*
 * Decodes xwd dumps into RGB images and writes images as PNG files. read_xwd reads the 25
 * big-endian header fields and rejects any dump whose format, visual class, pixel size, byte
 * order, masks or sizes it cannot handle, or whose pixels run past the end. It then builds each
 * pixel from its bytes in the dump's byte order and scales each masked channel to 0..255.
 * write_png hands an Image of consistent size to libpng's simplified writer.
 */
#include "test/xwd_image.h"

#include <png.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace scengen::testing {
namespace {

// The header's fields, each a 32-bit big-endian number.
enum Field {
  kHeaderSize = 0,
  kFileVersion = 1,
  kPixmapFormat = 2,
  kPixmapWidth = 4,
  kPixmapHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kVisualClass = 13,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColourCount = 19,
  kFieldCount = 25,
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::uint64_t kColourEntryBytes = 12;

std::uint32_t big_endian(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// One channel of a pixel, scaled to 0..255.
unsigned char channel(std::uint32_t pixel, std::uint32_t mask) {
  // For the 5-6-5 green mask 0x07e0 the shift is 5 and there are six bits, so top is 63 and a full
  // field of 63 gives 255; read_xwd rejects zero masks, so top is never zero.
  const int shift = std::countr_zero(mask);
  const std::uint64_t top = (std::uint64_t{1} << std::popcount(mask)) - 1;
  const std::uint64_t value = (pixel & mask) >> shift;
  return static_cast<unsigned char>(value * 255 / top);
}

}  // namespace

bool read_xwd(std::string_view bytes, Image* image) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kFieldCount * 4) return false;
  std::uint32_t h[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) h[i] = big_endian(data + 4 * i);

  const std::uint32_t bits = h[kBitsPerPixel];
  if (h[kFileVersion] != 7 || h[kPixmapFormat] != kZPixmap ||
      (h[kVisualClass] != kTrueColor && h[kVisualClass] != kDirectColor) ||
      (bits != 16 && bits != 24 && bits != 32) || h[kByteOrder] > 1) {
    return false;
  }
  for (const Field f : {kRedMask, kGreenMask, kBlueMask}) {
    // A channel's bits are one run, within the pixel.
    const std::uint32_t mask = h[f];
    // The bits < 32 guard keeps the shift below the width of the type.
    if (mask == 0 || (bits < 32 && mask >> bits != 0)) return false;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    // Only a run of ones has no bit in common with itself plus one: 0b0111 & 0b1000 is 0, while
    // 0b0101 & 0b0110 is not.
    if ((run & (run + 1)) != 0) return false;
  }
  const std::uint64_t width = h[kPixmapWidth];
  const std::uint64_t height = h[kPixmapHeight];
  const std::uint64_t line = h[kBytesPerLine];
  const std::uint64_t pixel_bytes = bits / 8;
  // The 32768 limits keep the int casts and width * height * 3 in range.
  if (width == 0 || height == 0 || width > 1 << 15 || height > 1 << 15 ||
      line < width * pixel_bytes) {
    return false;
  }
  // The pixels follow the header (the window's name included) and the
  // colour map.
  const std::uint64_t start = std::uint64_t{h[kHeaderSize]} + h[kColourCount] * kColourEntryBytes;
  // Dividing rather than multiplying height by line cannot overflow; line is nonzero because width
  // and pixel_bytes are.
  if (h[kHeaderSize] < kFieldCount * 4 || start > bytes.size() ||
      (bytes.size() - start) / line < height) {
    return false;
  }

  const bool lsb_first = h[kByteOrder] == 0;
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->rgb.assign(width * height * 3, 0);
  for (std::uint64_t y = 0; y < height; ++y) {
    const unsigned char* row = data + start + y * line;
    for (std::uint64_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * pixel_bytes;
      std::uint32_t pixel = 0;
      for (std::uint64_t b = 0; b < pixel_bytes; ++b) {
        // With LSB first, the last byte in the dump is the pixel's most significant.
        const std::uint32_t byte = p[lsb_first ? pixel_bytes - 1 - b : b];
        pixel = pixel << 8 | byte;
      }
      unsigned char* out = &image->rgb[(y * width + x) * 3];
      out[0] = channel(pixel, h[kRedMask]);
      out[1] = channel(pixel, h[kGreenMask]);
      out[2] = channel(pixel, h[kBlueMask]);
    }
  }
  return true;
}

bool write_png(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // A row stride of 0 lets libpng take it from the width and the RGB format.
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

}  // namespace scengen::testing
