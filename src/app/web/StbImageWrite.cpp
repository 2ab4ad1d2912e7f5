// The desktop links Debian's libstb for stb_image_write; the page compiles it here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
