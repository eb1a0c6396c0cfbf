/*
 * Draws into a GL framebuffer backed by two renderbuffers and saves whichever framebuffer is bound
 * as a PNG. A caller creates the target, binds it, draws, calls writePng while it is still bound,
 * then returns to the window with bindWindow. The GL calls, the destructor's included, need a
 * current context.
 */
#include "app/gl/OffscreenTarget.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "app/gl/GlApi.h"
#include "platform/Log.h"

namespace sky::app {

OffscreenTarget::~OffscreenTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool OffscreenTarget::create(int width, int height) {
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Completeness can only be tested once both attachments are in place. On failure the GL names
    // stay in the members, so the destructor still frees them, and the window's framebuffer is
    // bound again either way.
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) log::error("the offscreen framebuffer is incomplete");
    return ok;
}

void OffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void OffscreenTarget::bindWindow() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

bool OffscreenTarget::writePng(const std::filesystem::path& file, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rows come bottom-up from GL; PNG wants them top-down. The alpha channel is dropped: what the
    // player sees is opaque.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With height 4, output row 0 is taken from source row 3 and output row 3 from source
            // row 0.
            const uint8_t* s = &pixels[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            uint8_t* d = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            std::copy_n(s, 3, d);
        }
    // A folder that cannot be made is not reported here; it shows up as a failed write below.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
        log::error("cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

} // namespace sky::app
