// Runs the real program under a virtual display with --screenshot and looks at the picture: the
// world is drawn, the HUD is where the scene's layout puts it, and the same run gives the same
// pixels. The HUD's places come from building the same scene in this process and running the same
// frames headless, so the test follows whatever layout the content has.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "app/ProgramHooks.h"
#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/XvfbRun.h"

using namespace sky;

namespace {

constexpr int kFrames = 30;

// The virtual display's size; fullscreen pictures are drawn at it, windowed ones at 1280 x 720.
struct Screen {
    int width = 1280, height = 720;
    bool fullscreen = false;
    int pictureWidth() const { return fullscreen ? width : 1280; }
    int pictureHeight() const { return fullscreen ? height : 720; }
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height) + (fullscreen ? " fullscreen" : ""); }
};

using skytest::haveXvfbRun;
using skytest::TempDir;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixel in screen coordinates (origin bottom-left, as the UI lays out).
    const unsigned char* at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(height - 1 - y, 0, height - 1);
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

Image load(const std::filesystem::path& file) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &img.width, &img.height, &channels, 3);
    if (data) {
        img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
        stbi_image_free(data);
    }
    return img;
}

// The scene the HUD is checked in: the gameplay scene when the game has one, else its first scene.
std::string sceneUnderTest() {
    Engine& e = engine();
    e.resetAll();
    content::registerScenes();
    if (e.hasScene("GamePlay")) return "GamePlay";
    return e.sceneNameAt(0).value_or("");
}

// `length` is what ends the run: "--frames N" by default, or "--script FILE".
int shoot(const std::string& scene, const std::filesystem::path& dir, const std::filesystem::path& png, Screen screen = {},
          const std::string& length = "--frames " + std::to_string(kFrames)) {
    std::stringstream cmd;
    cmd << "xvfb-run -a -s \"-screen 0 " << screen.width << "x" << screen.height << "x24\" \"" << SKYLINE_BINARY
        << "\" --scene \"" << scene << "\" --level 0 --seed 1 --prefs \"" << (dir / "prefs.json").string() << "\" "
        << length << (screen.fullscreen ? " --fullscreen" : "") << " --screenshot \"" << png.string() << "\" > \""
        << (dir / "log.txt").string() << "\" 2>&1";
    const int status = std::system(cmd.str().c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A HUD image and the colours the picture must show at a few points inside it: the image's own
// colour with the flat images drawn over it composited on top. Points under sprites, partial fills
// or turned elements are not used; texts may hide some points, so an element counts as found when
// any of its points shows the right colour.
struct Expected {
    std::string path;
    struct Point {
        int x = 0, y = 0;
        std::array<int, 3> rgb{};
    };
    std::vector<Point> points;
    int tolerance = 40;
};

bool plainImage(const UiGraphic* g) {
    const auto* img = dynamic_cast<const UiImage*>(g);
    // Flat colours, and the generated nine-slice panels and buttons (flat but for a gentle gradient).
    if (!img || (!img->sprite.empty() && SpriteAtlas::border(img->sprite).empty())) return false;
    if (img->kind == ImageKind::Filled && img->fillAmount() < 0.999f) return false;
    const float z = img->transform().eulerAngles().z;
    return std::min(std::abs(z), std::abs(z - 360)) < 0.5f;
}

std::vector<Expected> hudSamples(const std::string& scene, int width, int height) {
    Engine& e = engine();
    e.resetAll();
    content::registerScenes();
    ScreenMetrics::setSize(width, height);
    e.random.reseed(1);
    if (auto hooks = app::programHooks(); hooks.setLevel) hooks.setLevel(0);
    e.loadScene(scene);
    for (int i = 0; i < kFrames; ++i) e.frame(1.0 / 60.0);
    std::vector<Expected> out;
    const auto list = UiSystem::drawList(*e.scene());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!plainImage(list[i])) continue;
        const Color base = list[i]->displayColor();
        const ScreenRect r = list[i]->rect()->screenRect();
        // Mostly opaque, so the world behind cannot change the colour much.
        if (base.a < 0.9f || r.width < 16 || r.height < 16) continue;
        Expected x;
        x.path = list[i]->entity().path();
        x.tolerance = 40 + static_cast<int>((1 - base.a) * 255);
        for (float fy : {0.2f, 0.5f, 0.8f})
            for (float fx : {0.2f, 0.5f, 0.8f}) {
                const Vec2 p{r.x + r.width * fx, r.y + r.height * fy};
                if (p.x < 2 || p.y < 2 || p.x > static_cast<float>(width - 2) || p.y > static_cast<float>(height - 2)) continue;
                if (auto clip = list[i]->rect()->clipRect(); clip && !clip->contains(p)) continue;
                Vec3 c{base.r, base.g, base.b};
                bool usable = true;
                for (size_t j = i + 1; j < list.size() && usable; ++j) {
                    const UiGraphic* over = list[j];
                    if (!over->rect()->screenRect().contains(p) || dynamic_cast<const UiText*>(over)) continue;
                    if (!plainImage(over)) {
                        usable = false;
                        break;
                    }
                    const Color oc = over->displayColor();
                    c = c * (1 - oc.a) + Vec3(oc.r, oc.g, oc.b) * oc.a;
                }
                if (!usable) continue;
                Expected::Point pt;
                pt.x = static_cast<int>(p.x);
                pt.y = static_cast<int>(p.y);
                for (int ch = 0; ch < 3; ++ch)
                    pt.rgb[static_cast<size_t>(ch)] = static_cast<int>(std::lround(std::clamp(c[ch], 0.0f, 1.0f) * 255));
                x.points.push_back(pt);
            }
        if (!x.points.empty()) out.push_back(std::move(x));
    }
    e.resetAll();
    ScreenMetrics::reset();
    return out;
}

// Median of a 3 x 3 neighbourhood, per channel.
std::array<int, 3> sample(const Image& img, int x, int y) {
    std::array<int, 3> out{};
    for (int ch = 0; ch < 3; ++ch) {
        std::vector<int> v;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) v.push_back(img.at(x + dx, y + dy)[ch]);
        std::nth_element(v.begin(), v.begin() + 4, v.end());
        out[static_cast<size_t>(ch)] = v[4];
    }
    return out;
}

class Screenshot : public testing::Test {
protected:
    void SetUp() override {
#ifndef SKYLINE_WINDOW_BUILD
        GTEST_SKIP() << "this build has no window (SKYLINE_WINDOW=OFF)";
#endif
        if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb)";
        scene_ = sceneUnderTest();
        ASSERT_FALSE(scene_.empty()) << "the game registers no scene to take a picture of";
    }
    void checkPicture(const Image& img, int width, int height) const;
    std::string scene_;
    TempDir dir_{"skyline-shot"};
};

} // namespace

// Windowed, and fullscreen on displays of other shapes: the picture has the display's size and
// the HUD is where the layout puts it on that screen.
TEST_F(Screenshot, ShowsTheWorldAndTheHudWhereTheLayoutPutsIt) {
    const Screen screens[] = {{1280, 720, false}, {1024, 768, true}, {1920, 1080, true}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name());
        std::filesystem::remove(dir_.path / "prefs.json");
        const auto png = dir_.path / "shot.png";
        ASSERT_EQ(shoot(scene_, dir_.path, png, screen), 0) << "skyline --screenshot failed; see " << (dir_.path / "log.txt");
        checkPicture(load(png), screen.pictureWidth(), screen.pictureHeight());
    }
}

void Screenshot::checkPicture(const Image& img, int width, int height) const {
    ASSERT_EQ(img.width, width);
    ASSERT_EQ(img.height, height);

    // Not blank: many colours and real contrast.
    std::set<int> colours;
    double sum = 0, sumSq = 0;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3 * 7) {
        const int r = img.rgb[i], g = img.rgb[i + 1], b = img.rgb[i + 2];
        colours.insert((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        const double l = 0.3 * r + 0.59 * g + 0.11 * b;
        sum += l;
        sumSq += l * l;
    }
    const double n = static_cast<double>(img.rgb.size() / (3 * 7));
    const double deviation = std::sqrt(std::max(0.0, sumSq / n - (sum / n) * (sum / n)));
    EXPECT_GT(colours.size(), 24u) << "the picture has almost no colours: a blank frame?";
    EXPECT_GT(deviation, 8.0) << "the picture has no contrast: a blank frame?";

    const auto expected = hudSamples(scene_, width, height);
    ASSERT_FALSE(expected.empty()) << "scene " << scene_ << " has no mostly opaque, flat HUD image to look for";
    int found = 0;
    std::stringstream misses;
    for (const Expected& e : expected) {
        bool any = false;
        for (const Expected::Point& p : e.points) {
            const auto px = sample(img, p.x, p.y);
            bool ok = true;
            for (size_t ch = 0; ch < 3; ++ch) ok = ok && std::abs(px[ch] - p.rgb[ch]) <= e.tolerance;
            any = any || ok;
        }
        if (any) ++found;
        else {
            const auto& p = e.points.front();
            const auto px = sample(img, p.x, p.y);
            misses << "  " << e.path << " at (" << p.x << ", " << p.y << "): want " << p.rgb[0] << "," << p.rgb[1] << ","
                   << p.rgb[2] << " got " << px[0] << "," << px[1] << "," << px[2] << "\n";
        }
    }
    EXPECT_GE(found * 10, static_cast<int>(expected.size()) * 9)
        << found << " of " << expected.size() << " HUD images found in the picture:\n" << misses.str();
}

// With a script and no frame count the picture is of the script's end, and the run stops there.
TEST_F(Screenshot, AScriptedPictureIsTakenWhenTheScriptEnds) {
    const auto script = dir_.path / "short.script";
    std::ofstream(script) << "wait 10 frames\n";
    const auto png = dir_.path / "scripted.png";
    ASSERT_EQ(shoot(scene_, dir_.path, png, {}, "--script \"" + script.string() + "\""), 0)
        << "see " << (dir_.path / "log.txt");
    EXPECT_EQ(load(png).width, 1280);
}

TEST_F(Screenshot, TheSameRunGivesTheSamePicture) {
    const auto a = dir_.path / "a.png", b = dir_.path / "b.png";
    ASSERT_EQ(shoot(scene_, dir_.path, a), 0);
    std::filesystem::remove(dir_.path / "prefs.json");
    ASSERT_EQ(shoot(scene_, dir_.path, b), 0);
    const Image ia = load(a), ib = load(b);
    ASSERT_FALSE(ia.rgb.empty());
    EXPECT_TRUE(ia.rgb == ib.rgb) << "two runs with the same seed and frames drew different pictures";
}
