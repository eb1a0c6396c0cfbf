// The single home of the stb implementations the program uses. Dear ImGui's font builder links
// against the same stb_truetype and stb_rect_pack symbols.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop
