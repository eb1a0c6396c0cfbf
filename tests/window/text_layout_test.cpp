// The parts of text layout that run without a font texture: rich-text tags and UTF-8 decoding.
// Wrapping and alignment need a loaded FontAtlas, which uploads its glyphs to the GPU.
#include <gtest/gtest.h>

#include <string>

#include "app/gl/FontAtlas.h"
#include "app/gl/TextLayout.h"

namespace sky::app {
namespace {

TEST(TextTags, KnownTagsAreDroppedAndEverythingElseIsKept) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>Bold</b> and <i>italic</i>", "Bold and italic"},
        {"<color=#ff0000>Red</color>", "Red"},
        {"<size=40>Big</size>", "Big"},
        {"<color=red><b>Both</b></color>", "Both"},
        // Not tags of ours: kept as written.
        {"a < b > c", "a < b > c"},
        {"<bold>x</bold>", "<bold>x</bold>"},
        {"<br>", "<br>"},
        {"1 <2", "1 <2"},
        {"<b", "<b"},
        {"<>", "<>"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::stripTags(c.text), c.shown) << '"' << c.text << '"';
}

TEST(TextDecode, Utf8BecomesCodePointsAndBadBytesBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::u32string points;
    };
    const Case cases[] = {
        {"Ab 1", U"Ab 1"},
        {"caf\xc3\xa9", U"caf\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x99\x82", U"\U0001F642"},
        {"\xff", U"?"},
        {"a\xc3", U"a?"},                  // cut short at the end
        {"\xc3" "A", U"?A"},               // a lead byte without its continuation
        {"\x80x", U"?x"},                  // a stray continuation byte
        {"", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(FontAtlas::decode(c.utf8), c.points) << '"' << c.utf8 << '"';
}

TEST(TextLayoutWithoutFont, AnUnloadedFontLaysOutNothingAndDoesNotCrash) {
    const FontAtlas font;   // never loaded: no texture, no metrics
    TextLayout::Block block;
    block.text = "Hello world";
    block.rect = {0, 0, 100, 50};
    EXPECT_TRUE(TextLayout::layout(font, block).empty());
}

} // namespace
} // namespace sky::app
