/*
 * Rasterises TrueType glyphs on demand into one atlas page per pixel size. GlyphAt bakes a
 * codepoint when it is first asked for and marks the page dirty; Atlas copies the page into its
 * texture if it is dirty. Ask for the glyphs of a text first and for the atlas afterwards, or the
 * texture lacks the new ones. Loading another face drops the pages.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/media/image.h"
#include "platform/render/texture.h"

namespace sh {

SH_DESCRIBE(Font) {}

// stbtt_fontinfo points into the font bytes, so both live and die together and the bytes must not
// change after the font is initialised.
struct Font::Face {
  std::vector<std::uint8_t> bytes;
  stbtt_fontinfo info{};
};

// Glyphs packed in shelves; the page grows taller (up to a limit) when a shelf no longer fits.
struct Font::AtlasPage {
  static constexpr int kWidth = 512;
  static constexpr int kMaxHeight = 4096;
  Image pixels{kWidth, 256};
  Texture texture;
  // Starts true so that the first Atlas call uploads the page even when no glyph has been drawn.
  bool dirty = true;
  bool full = false;
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
  struct Baked {
    glm::vec2 offset{0.f};
    glm::ivec2 origin{0}, size{0};
    float advance = 0.f;
  };
  // Also holds glyphs without a bitmap, such as a space, so they are not measured again.
  std::map<char32_t, Baked> glyphs;
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Loaded() const { return face_ != nullptr; }

bool Font::LoadFromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
  auto face = std::make_unique<Face>();
  face->bytes = std::move(bytes);
  // The size check keeps the header read inside the buffer. Index 0 picks the first font of a
  // collection.
  const int offset = face->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(face->bytes.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    error = "not a TrueType font";
    return false;
  }
  // Reached only on success: a failed load leaves the previous face and its pages in use.
  face_ = std::move(face);
  pages_.clear();
  return true;
}

std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto font = std::make_unique<Font>();
  if (!font->LoadFromBytes(std::move(bytes), error)) {
    error = file.string() + ": " + error;
    return nullptr;
  }
  return font;
}

Font::Metrics Font::MetricsAt(int pixelSize) const {
  if (!face_) return {};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(pixelSize));
  // stb_truetype gives the descent as a negative number below the baseline; here it becomes a
  // positive height.
  return {ascent * scale, -descent * scale, gap * scale};
}

float Font::Kerning(int pixelSize, char32_t left, char32_t right) const {
  if (!face_) return 0.f;
  const float scale = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(pixelSize));
  return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right)) * scale;
}

Font::AtlasPage& Font::PageFor(int pixelSize) {
  auto& page = pages_[pixelSize];
  if (!page) page = std::make_unique<AtlasPage>();
  return *page;
}

Font::Glyph Font::GlyphAt(int pixelSize, char32_t codepoint) {
  if (!face_ || pixelSize <= 0) return {};
  AtlasPage& page = PageFor(pixelSize);
  auto found = page.glyphs.find(codepoint);
  if (found == page.glyphs.end()) {
    const stbtt_fontinfo& info = face_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    // A codepoint the font lacks gives index 0, its missing-glyph shape, and is baked like any
    // other.
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    // The box is relative to the baseline with y pointing down, so y0 is negative for a glyph that
    // rises above it.
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    AtlasPage::Baked baked;
    baked.advance = advance * scale;
    baked.offset = {static_cast<float>(x0), static_cast<float>(y0)};
    const glm::ivec2 size(x1 - x0, y1 - y0);
    // Empty or too wide glyphs, and new ones on a full page, skip the bitmap but keep their
    // advance, so text still spaces correctly.
    if (size.x > 0 && size.y > 0 && size.x < AtlasPage::kWidth - 2 && !page.full) {
      // The extra 1 is the gap between glyphs: at shelfX 480 a 40-pixel glyph would end at 521,
      // past 512, and starts a new shelf.
      if (page.shelfX + size.x + 1 > AtlasPage::kWidth) {  // next shelf
        page.shelfY += page.shelfHeight + 1;
        page.shelfX = 1;
        page.shelfHeight = 0;
      }
      // Only the height grows, so rows already written keep their place and the new ones are added
      // below as transparent pixels.
      while (page.shelfY + size.y + 1 > page.pixels.height && page.pixels.height < AtlasPage::kMaxHeight) {
        page.pixels.height *= 2;
        page.pixels.rgba.resize(static_cast<std::size_t>(page.pixels.width) * page.pixels.height * 4, 0);
      }
      if (page.shelfY + size.y + 1 > page.pixels.height) {
        page.full = true;  // drawn without this glyph from now on
      } else {
        std::vector<unsigned char> coverage(static_cast<std::size_t>(size.x) * size.y);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), size.x, size.y, size.x, scale, scale, index);
        for (int y = 0; y < size.y; ++y) {
          for (int x = 0; x < size.x; ++x) {
            std::uint8_t* p = page.pixels.Pixel(page.shelfX + x, page.shelfY + y);
            // White with the coverage in alpha lets a text colour tint the glyph by
            // multiplication.
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage[static_cast<std::size_t>(y) * size.x + x];
          }
        }
        baked.origin = {page.shelfX, page.shelfY};
        baked.size = size;
        page.shelfX += size.x + 1;
        page.shelfHeight = std::max(page.shelfHeight, size.y);
        page.dirty = true;
      }
    }
    // Stored even when no bitmap was made, so a glyph refused by a full page is not tried again.
    found = page.glyphs.emplace(codepoint, baked).first;
  }
  const AtlasPage::Baked& b = found->second;
  Glyph glyph;
  glyph.offset = b.offset;
  glyph.size = glm::vec2(b.size);
  glyph.advance = b.advance;
  const glm::vec2 atlas(static_cast<float>(page.pixels.width), static_cast<float>(page.pixels.height));
  // Computed from the page's present height at each call. Growth from 256 to 512 halves the v of
  // older glyphs, so coordinates kept from before it no longer fit the atlas.
  glyph.uv = {b.origin.x / atlas.x, b.origin.y / atlas.y, (b.origin.x + b.size.x) / atlas.x,
              (b.origin.y + b.size.y) / atlas.y};
  return glyph;
}

const Texture* Font::Atlas(int pixelSize) {
  if (!face_ || pixelSize <= 0) return nullptr;
  AtlasPage& page = PageFor(pixelSize);
  if (page.dirty) {
    page.texture.SetPixels(page.pixels);
    page.dirty = false;
  }
  return &page.texture;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many bytes follow, with -1 for a byte that cannot lead.
    // For C3 A9 one follows, and (0x03 << 6) | 0x29 gives U+00E9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Only one byte is skipped, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void PopUtf8(std::string& text) {
  if (text.empty()) return;
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // `end` has walked back over continuation bytes to the lead byte: for 61 C3 A9 it goes from 2 to
  // 1, and the erase leaves 61.
  text.erase(end);
}

}  // namespace sh
