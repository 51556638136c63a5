/* The desktop build links Debian's libstb, which carries these implementations; the browser
   build compiles them from the same headers. The rectangle packer comes first, so stb_truetype
   packs glyphs with it as Debian's library does (and Font.cpp's packing boxes are its own). */
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <stb/stb_image_write.h>
