/*
 * Changes the two static screen dimensions together or not at all, so readers that divide by them
 * find numbers above zero.
 */
#include "platform/render/ScreenMetrics.h"

#include <string>

#include "platform/Log.h"

namespace sky {

void ScreenMetrics::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::warn("screen size " + std::to_string(width) + "x" + std::to_string(height) + " refused; keeping " +
                  std::to_string(width_) + "x" + std::to_string(height_));
        return;
    }
    width_ = width;
    height_ = height;
}

} // namespace sky
