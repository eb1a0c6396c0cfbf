#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace sky::app {

enum class FontFace { Regular = 0, Bold = 1 };

// Signed-distance glyphs of DejaVu Sans (regular and bold) in one single-channel texture, so text
// stays sharp at every size on screen and in the world. Covers Latin-1; other characters draw as
// '?'.
class FontAtlas {
public:
    struct Glyph {
        Vec2 uvMin{0}, uvMax{0};
        // Quad relative to the pen on the baseline, in units of the bake size (y up).
        Vec2 offset{0}, size{0};
        float advance = 0;
    };
    // What the shader needs to turn distances into coverage.
    static constexpr float kEdge = 180.0f / 255.0f;
    static constexpr float kBakeSize = 48.0f;
    static constexpr int kPadding = 6;

    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // Reads the fonts from the system's DejaVu directory; false when they are missing (text is
    // then not drawn, and the reason is logged).
    bool load(const std::filesystem::path& directory = "/usr/share/fonts/truetype/dejavu");
    bool loaded() const { return texture_ != 0; }
    unsigned texture() const { return texture_; }

    const Glyph& glyph(FontFace face, char32_t c) const;
    // Line metrics in units of the bake size.
    float ascent(FontFace face) const { return faces_[static_cast<int>(face)].ascent; }
    float descent(FontFace face) const { return faces_[static_cast<int>(face)].descent; }
    float lineGap(FontFace face) const { return faces_[static_cast<int>(face)].lineGap; }
    float lineHeight(FontFace face) const { return ascent(face) - descent(face) + lineGap(face); }
    float kerning(FontFace face, char32_t a, char32_t b) const;
    // Width of one line of text at pixel size `px`.
    float measure(FontFace face, std::u32string_view line, float px) const;

    // UTF-8 to code points; invalid bytes become '?'.
    static std::u32string decode(std::string_view utf8);

private:
    static constexpr char32_t kFirst = 32, kLast = 255;
    struct Face {
        std::vector<unsigned char> file;
        std::array<Glyph, kLast - kFirst + 1> glyphs{};
        float ascent = 0, descent = 0, lineGap = 0;
        float scale = 0;
        // Kerning of printable ASCII pairs, in units of the bake size.
        std::vector<float> kern;
    };
    static constexpr char32_t kKernLast = 127;

    std::array<Face, 2> faces_;
    unsigned texture_ = 0;
};

} // namespace sky::app
