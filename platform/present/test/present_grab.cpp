// present_grab: writes the whole screen of the display as a PNG file and prints the colour of
// the pixels asked for, one "#rrggbb" line each, for the end-to-end test under Xvfb.
//
//   present_grab OUT.png [X Y]...

#include <gdk/gdk.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: present_grab OUT.png [X Y]...\n");
        return 2;
    }
    if (!gdk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "present_grab: cannot open the display\n");
        return 2;
    }
    GdkWindow* root = gdk_get_default_root_window();
    int width = gdk_window_get_width(root);
    int height = gdk_window_get_height(root);
    GdkPixbuf* screen = gdk_pixbuf_get_from_window(root, 0, 0, width, height);
    if (!screen) {
        std::fprintf(stderr, "present_grab: cannot read the screen\n");
        return 1;
    }
    GError* error = nullptr;
    if (!gdk_pixbuf_save(screen, argv[1], "png", &error, nullptr)) {
        std::fprintf(stderr, "present_grab: %s\n", error->message);
        g_error_free(error);
        g_object_unref(screen);
        return 1;
    }
    const guchar* pixels = gdk_pixbuf_get_pixels(screen);
    int stride = gdk_pixbuf_get_rowstride(screen);
    int channels = gdk_pixbuf_get_n_channels(screen);
    int status = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        int x = std::atoi(argv[i]);
        int y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            std::printf("outside\n");
            status = 1;
            continue;
        }
        const guchar* p = pixels + y * stride + x * channels;
        std::printf("#%02x%02x%02x\n", p[0], p[1], p[2]);
    }
    g_object_unref(screen);
    return status;
}
