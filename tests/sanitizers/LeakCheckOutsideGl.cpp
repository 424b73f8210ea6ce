// Linked into every test program of the sanitizer build. Mesa keeps memory of its own until the
// process ends, and LeakSanitizer would report it as leaked. ctest runs each test case in a
// process of its own, so leak checking stays on for every test case that never touched OpenGL,
// and is turned off for those that did.
#include <dlfcn.h>

// LeakSanitizer asks this at exit, before it looks for leaks. Mesa's GLX library is loaded the
// moment a test opens the GL display (glutInit), and not before; freeglut's own state cannot
// tell, as freeglut has shut itself down by then.
extern "C" int __lsan_is_turned_off() {
    return dlopen("libGLX_mesa.so.0", RTLD_NOLOAD | RTLD_LAZY) != nullptr ? 1 : 0;
}
