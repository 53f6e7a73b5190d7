/*
 * Wrappers over dlopen and dlsym that give null for a null name or library instead of calling
 * them.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* loadSharedLibrary(const char* name) { return name != nullptr ? ::dlopen(name, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void* sharedLibraryFunction(void* library, const char* name) {
    return library != nullptr && name != nullptr ? ::dlsym(library, name) : nullptr;
}

}  // namespace platform
