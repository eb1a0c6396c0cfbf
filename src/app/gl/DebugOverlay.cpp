/*
 * Shows a fixed Dear ImGui window with timings, scene counts and the hero's state on top of the
 * frame. create() has to succeed first; until then handle(), draw() and the destructor do nothing.
 * Events go in through handle(), and draw() records the frame's timing and then builds and renders
 * the window if it is visible. Its checkboxes write straight to the public switches.
 */
#include "app/gl/DebugOverlay.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace sky::app {

// Undoes create() in reverse: the backends keep their data in the ImGui context, so it goes last.
// The OpenGL context must still be current, since the renderer deletes its GL objects here.
DebugOverlay::~DebugOverlay() {
    if (!created_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugOverlay::create(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini next to the game: the overlay has a fixed place.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().Alpha = 0.92f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) return false;
    created_ = true;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool DebugOverlay::handle(const SDL_Event& e) {
    if (!created_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!visible) return false;
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
    // Only mouse buttons and the wheel are ever kept; keys and motion go on to the game.
    // WantCaptureMouse dates from the last ImGui frame.
    return mouse && io.WantCaptureMouse;
}

void DebugOverlay::record(const FrameTimings& t) {
    totals_[static_cast<size_t>(next_)] = static_cast<float>(t.total);
    next_ = (next_ + 1) % static_cast<int>(totals_.size());
    const Uint64 now = SDL_GetPerformanceCounter();
    // Measured between calls rather than taken from t.total, so waiting for the display counts in
    // the frame rate.
    const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (seconds > 0) {
        const double fps = 1.0 / seconds;
        // The first value is taken whole, later ones move the average by 5%: at 60 fps, one frame
        // at 30 gives 58.5.
        smoothedFps_ = smoothedFps_ <= 0 ? fps : smoothedFps_ + (fps - smoothedFps_) * 0.05;
    }
}

void DebugOverlay::draw(const FrameTimings& t, const OverlayStats& s) {
    if (!created_) return;
    // Comes before the visibility test, so the graph and frame rate are up to date when the
    // overlay opens.
    record(t);
    if (!visible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(330, 0), ImGuiCond_Always);
    ImGui::Begin("Skyline debug (F1)", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    ImGui::Text("%.1f fps   %.2f ms engine frame", smoothedFps_, t.total);
    // The scale never drops below 16.7 ms, a frame at 60 Hz, so small jitter in fast frames does
    // not fill the graph.
    const float maxTotal = std::max(16.7f, *std::max_element(totals_.begin(), totals_.end()));
    // After record() next_ is the oldest slot, so as the offset it puts the newest frame at the
    // right.
    ImGui::PlotLines("##frames", totals_.data(), static_cast<int>(totals_.size()), next_, nullptr, 0, maxTotal * 1.1f, ImVec2(310, 40));
    if (ImGui::BeginTable("split", 2)) {
        auto row = [](const char* name, double ms) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(name);
            ImGui::TableSetColumnIndex(1);
            ImGui::Text("%6.2f ms", ms);
        };
        row("physics", t.physics);
        row("scripts", t.scripts);
        row("animation", t.animation);
        row("rendering", t.render);
        row("  of which scene", s.collectMs);
        row("  of which shadows", s.shadowMs);
        row("  of which world", s.worldMs);
        row("  of which UI", s.uiMs);
        row("present", s.swapMs);
        ImGui::EndTable();
    }
    ImGui::Separator();
    ImGui::Text("meshes %d drawn, %d culled; %d characters", s.drawnMeshes, s.culledMeshes, s.characters);
    ImGui::Text("sound %s, voices %d", s.sound.c_str(), s.voices);
    ImGui::TextUnformatted(s.glInfo.c_str());
    ImGui::Checkbox("physics shapes", &showPhysics);
    ImGui::SameLine();
    ImGui::Checkbox("navigation mesh", &showNavigation);
    ImGui::Separator();
    if (s.heroFound) {
        ImGui::Text("hero state: %s", s.heroState.empty() ? "(none)" : s.heroState.c_str());
        ImGui::Text("normalized time %.2f, drawn as %s", s.heroStateTime, s.heroAction.c_str());
    } else {
        ImGui::TextUnformatted("no hero (object tagged \"Player\" with an animator)");
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace sky::app
