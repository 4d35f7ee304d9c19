// picture_file.cpp: PNG encoding of a screen snapshot through libpng.
#include "picture_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace {

// libpng reports through a C callback; the text must outlive the longjmp, so it lives here.
char png_message[256];

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    std::snprintf(png_message, sizeof png_message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Everything between setjmp and the end lives here: no destructors may be skipped by longjmp.
bool encode(std::FILE* file, int width, int height, const uint8_t* rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    if (!png) {
        std::snprintf(png_message, sizeof png_message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(png_message, sizeof png_message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Screens are flat colour, which plain LZ77 at its fastest already catches (~2 ms for 640x480);
    // adaptive filtering and higher levels cost more time than they save bytes.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool picture_write_png(std::FILE* file, int width, int height, const uint8_t* rgb, std::string* error) {
    if (width <= 0 || height <= 0 || !rgb) {
        if (error) *error = "empty picture";
        return false;
    }
    errno = 0;
    if (!encode(file, width, height, rgb)) {
        // libpng says only "Write Error"; the stream's errno says why.
        if (error) *error = std::ferror(file) && errno ? std::strerror(errno) : png_message;
        return false;
    }
    // stdio buffers: a full disk shows only once the buffer is pushed out.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        if (error) *error = errno ? std::strerror(errno) : "write error";
        return false;
    }
    return true;
}
