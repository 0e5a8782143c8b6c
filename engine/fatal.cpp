#include "engine/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "device/bgi.h"

void FailGraphics(const char* message, int status) {
    closegraph();
    std::printf("%s", message);
    std::exit(status);
}
