// Filling a table of a library's functions, loaded when first needed (SDL_LoadObject), by their
// names: the first name the library lacks is kept, so that the caller can say which one.
#pragma once

#include <SDL.h>

#include <type_traits>

namespace altavex {

class FunctionLookup {
public:
    explicit FunctionLookup(void* library) : library_(library) {}

    template <class Function>
    void operator()(Function& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<Function>>(SDL_LoadFunction(library_, name));
        if (!function && !missing_) missing_ = name;
    }
    // The first name not found; null when every one was.
    const char* Missing() const { return missing_; }

private:
    void* library_;
    const char* missing_ = nullptr;
};

}  // namespace altavex
