// framebuffer.cpp: the screen's pixels, read and cleared.
#include "machine/framebuffer.h"

#include <cstring>

uint8_t Framebuffer::pixels_[FRAMEBUFFER_SIZE];

const uint8_t* framebuffer_read() {
    font_flush();
    return Framebuffer::pixels_;
}

void framebuffer_clear() {
    std::memset(Framebuffer::pixels_, 0, static_cast<std::size_t>(machine.info.width) * machine.info.height);
    font_forget_cells();
    machine.screen_serial++;
}
