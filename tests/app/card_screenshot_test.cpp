// The advert card over the level-complete dialog, drawn by the real program under a virtual
// display: the card is opaque (nothing of the dialog shows through it) and what lies below it is
// dimmed, not hidden.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // A pixel at canvas units from the screen centre (1280 x 720 is the layout's own size, y up).
    std::array<int, 3> at(int x, int y) const {
        const int px = kWidth / 2 + x, py = height - 1 - (kHeight / 2 + y);
        const unsigned char* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
        return {p[0], p[1], p[2]};
    }
};

bool haveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

Picture render(const std::filesystem::path& dir) {
    const auto png = dir / "card.png";
    // A returning player, past the level's play-once opening cut scene.
    std::ofstream(dir / "prefs.json") << R"({"values": {"Cutscene": {"int": 1}}, "version": 1})";
    std::stringstream cmd;
    cmd << "xvfb-run -a -s \"-screen 0 " << kWidth << "x" << kHeight << "x24\" \"" << SKYLINE_BINARY
        << "\" --scene GamePlay --level 0 --seed 1 --prefs \"" << (dir / "prefs.json").string() << "\" --script \""
        << SKYLINE_SOURCE_DIR << "/tests/scripts/complete_advert.script\" --frames 360 --screenshot \"" << png.string()
        << "\" > \"" << (dir / "log.txt").string() << "\" 2>&1";
    Picture pic;
    if (std::system(cmd.str().c_str()) != 0) return pic;
    int channels = 0;
    if (unsigned char* data = stbi_load(png.c_str(), &pic.width, &pic.height, &channels, 3)) {
        pic.rgb.assign(data, data + static_cast<size_t>(pic.width) * pic.height * 3);
        stbi_image_free(data);
    }
    return pic;
}

void expectNear(std::array<int, 3> got, std::array<int, 3> want, int tolerance, const char* what) {
    for (size_t ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(got[ch], want[ch], tolerance) << what << ": got " << got[0] << "," << got[1] << "," << got[2]
                                                  << " want " << want[0] << "," << want[1] << "," << want[2];
}

TEST(CardScreenshot, TheCardOverTheCompleteDialogIsOpaqueAndTheDialogBelowIsDimmed) {
#ifndef SKYLINE_WINDOW_BUILD
    GTEST_SKIP() << "this build has no window (SKYLINE_WINDOW=OFF)";
#endif
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb)";
    const auto dir = std::filesystem::temp_directory_path() / ("skyline-card-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Picture pic = render(dir);
    ASSERT_EQ(pic.width, kWidth) << "skyline --screenshot failed; see " << (dir / "log.txt");

    // Inside the card: over the dialog's RESTART button and over its bare panel, the same colour.
    const auto overButton = pic.at(-130, -10), overPanel = pic.at(-250, -10);
    expectNear(overButton, overPanel, 3, "the card over a button of the dialog");
    // The theme's charcoal, a little darker here by the panel's top-to-bottom gradient.
    expectNear(overPanel, {25, 28, 33}, 4, "the card's own panel colour");
    // Round the card: the dialog's panel and its HOME button, under the card's dimmer.
    expectNear(pic.at(-320, 0), {12, 14, 20}, 4, "the dialog's panel beside the card");
    expectNear(pic.at(0, -145), {3, 65, 70}, 6, "the dialog's teal HOME button below the card");
    std::filesystem::remove_all(dir);
}

} // namespace
