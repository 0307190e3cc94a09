// A BMP's header (platform/image.h): any 54 bytes and file size give either no layout or one
// whose pixels lie wholly in the file, and a still read from any file is either refused or a
// picture of that layout.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <SDL.h>

#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    FuzzedDataProvider input(data, size);
    const std::uint64_t claimedSize = input.ConsumeIntegral<std::uint64_t>();
    const std::string file = input.ConsumeRemainingBytesAsString();
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());

    if (const auto layout = ParseBmp32Header(std::span(bytes, file.size()), claimedSize)) {
        Require(layout->width >= 1 && layout->width <= 16384, "a width of 1 to 16384");
        Require(layout->height >= 1 && layout->height <= 16384, "a height of 1 to 16384");
        Require(layout->offset >= 54 && layout->offset <= claimedSize, "the pixels start after the header, in the file");
        Require(claimedSize - layout->offset >=
                    static_cast<std::uint64_t>(layout->width) * static_cast<std::uint64_t>(layout->height) * 4,
                "every pixel lies in the file");
    }

    // The same bytes as a file.
    const int fd = memfd_create("bmp", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size())) {
        const auto layout = ParseBmp32Header(std::span(bytes, file.size()), file.size());
        SDL_Surface* picture = LoadBmp32("/proc/self/fd/" + std::to_string(fd));
        Require((picture != nullptr) == layout.has_value(), "a picture exactly when the header holds up");
        if (picture) {
            Require(picture->w == layout->width && picture->h == layout->height, "the header's size");
            FreePictureSurface(picture);
        }
    }
    close(fd);
    return 0;
}
