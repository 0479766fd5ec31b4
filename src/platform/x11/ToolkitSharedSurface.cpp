// The toolkit's connection handed to the shared surface, which draws through it.
#include "ToolkitSharedSurface.h"

#include "X11Connection.h"

std::unique_ptr<SharedSurface> SharedSurfaceForToolkitWindow(uint32_t window, int32_t width,
                                                             int32_t height, int32_t scale) {
    return SharedSurface::Create(X11Connection(), window, width, height, scale);
}
