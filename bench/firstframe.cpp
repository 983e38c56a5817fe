// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// Preloaded by frame_watch into the program it starts: tells, once, when
// the first picture of a window has reached the X server, i.e. when Qt's xcb
// backing store first puts an image into a window. The program itself knows
// nothing of it. The X server has drawn it when a round trip returns.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool told = false;

void tell(xcb_connection_t* connection, unsigned width, unsigned height) {
    if (told) return;
    told = true;
    const char* fd = std::getenv("KALUMO_FIRST_FRAME_FD");
    if (fd == nullptr) return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld %u %u\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                width, height);
    const int out = std::atoi(fd);
    if (write(out, line, static_cast<std::size_t>(n)) != n) std::perror("frame_watch");
    close(out);
}

// Qt's xcb plugin is opened with its libraries out of the global scope,
// where RTLD_NEXT would not find them: asked of the library itself.
template <typename F> F next(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    void* found = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (found == nullptr) {
        std::fprintf(stderr, "firstframe: %s not found in %s\n", name, library);
        std::abort();
    }
    return reinterpret_cast<F>(found);
}

} // namespace

extern "C" {

// libxcb-shm's and libxcb-image's calls, declared here: their headers need
// not be installed for the benchmark.
__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                  std::uint16_t total_width, std::uint16_t total_height, std::uint16_t src_x,
                  std::uint16_t src_y, std::uint16_t src_width, std::uint16_t src_height,
                  std::int16_t dst_x, std::int16_t dst_y, std::uint8_t depth, std::uint8_t format,
                  std::uint8_t send_event, std::uint32_t shmseg, std::uint32_t offset) {
    using F = decltype(&xcb_shm_put_image);
    static const F real = next<F>("libxcb-shm.so.0", "xcb_shm_put_image");
    const auto cookie = real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width,
                             src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
    tell(c, src_width, src_height);
    return cookie;
}

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
              std::int16_t src_x, std::int16_t src_y, std::int16_t dst_x, std::int16_t dst_y,
              std::uint16_t width, std::uint16_t height) {
    using F = decltype(&xcb_copy_area);
    static const F real = next<F>("libxcb.so.1", "xcb_copy_area");
    const auto cookie = real(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
    tell(c, width, height);
    return cookie;
}

struct xcb_image_t;
__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_image_put(xcb_connection_t* c, xcb_drawable_t draw, xcb_gcontext_t gc, xcb_image_t* image,
              std::int16_t x, std::int16_t y, std::uint8_t left_pad) {
    using F = decltype(&xcb_image_put);
    static const F real = next<F>("libxcb-image.so.0", "xcb_image_put");
    const auto cookie = real(c, draw, gc, image, x, y, left_pad);
    tell(c, 0, 0);
    return cookie;
}
}
