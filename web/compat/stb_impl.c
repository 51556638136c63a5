/* The desktop build links Debian's libstb, which carries these implementations; the browser
   build compiles them from the same headers. */
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_image_write.h>
