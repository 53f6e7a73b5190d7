#pragma once

namespace platform {

// A system library loaded at run time, for what is worth having but not worth requiring.
// nullptr when it is not there: the caller goes on without it. Kept loaded for the life of the
// process.
void* loadSharedLibrary(const char* name);
// The named function in a library loaded above; nullptr when the library lacks it.
void* sharedLibraryFunction(void* library, const char* name);

}  // namespace platform
