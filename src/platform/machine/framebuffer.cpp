// framebuffer.cpp: the screen's pixels, read and cleared.
#include "machine/framebuffer.h"

#include <cstring>

uint8_t Framebuffer::pixels_[FRAMEBUFFER_SIZE];

const uint8_t* framebuffer_read() {
    text_cells_flush();
    return Framebuffer::pixels_;
}

namespace {
// The first bytes known to be 0 while no write came since writes_at_zero: all of them at
// start, the framebuffer being zero-filled storage.
std::size_t zero_bytes = FRAMEBUFFER_SIZE;
uint64_t writes_at_zero = 0;
}  // namespace

bool framebuffer_blank(std::size_t bytes) {
    return Framebuffer::writes_ == writes_at_zero && !text_rows.any_pending && zero_bytes >= bytes;
}

void framebuffer_clear() {
    const std::size_t n = static_cast<std::size_t>(machine.info.width) * machine.info.height;
    if (Framebuffer::writes_ != writes_at_zero) zero_bytes = 0;
    if (n > zero_bytes) {
        std::memset(Framebuffer::pixels_ + zero_bytes, 0, n - zero_bytes);
        zero_bytes = n;
    }
    writes_at_zero = Framebuffer::writes_;
    text_cells_forget();
    machine.screen_serial++;
}
