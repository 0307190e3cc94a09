#include "platform/image.h"

#include "base/bounded_read.h"
#include "base/file_names.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace altavex {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Smaller pictures share the heap's pages: a huge page of their own would mostly go unused.
constexpr std::size_t kLeastBytesForAHugePage = std::size_t{1} << 20;
// Marks, in a surface's userdata, pixels that FreePictureSurface unmaps.
char hugePagePixels;

std::size_t RoundedToHugePages(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// `bytes` of zeros, rounded up to whole huge pages and aligned to one; null when not mapped.
void* MapHugePages(std::size_t bytes) {
    const std::size_t size = RoundedToHugePages(bytes);
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    // Only the aligned part stays mapped.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* pixels = reinterpret_cast<void*>(aligned);
    // A hint only: where huge pages are off, these are ordinary pages, as before.
    madvise(pixels, size, MADV_HUGEPAGE);
    return pixels;
}

constexpr JDIMENSION kLargestJpegSide = 8192;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
};

[[noreturn]] void LeaveJpeg(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1);
}

void KeepJpegQuiet(j_common_ptr) {}

// A JPEG decoded by libjpeg straight into the pictures' own format, rather than into SDL_image's
// RGB copy that is converted after: a screen's pictures are on the screen sooner, without a
// second picture-sized buffer to fault in. The same libjpeg and the same conversion from YCbCr as
// SDL_image's, so the same pixels. Null when it is not a JPEG of one, three or YCbCr components
// (SDL_image then reads it).
SDL_Surface* DecodeJpeg(const unsigned char* bytes, std::size_t size) {
    // Plain data only in this frame: a failure in libjpeg comes back here by longjmp.
    jpeg_decompress_struct info;
    JpegErrors errors;
    SDL_Surface* volatile surface = nullptr;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = LeaveJpeg;
    errors.manager.output_message = KeepJpegQuiet;
    if (setjmp(errors.failed) != 0) {
        jpeg_destroy_decompress(&info);
        FreePictureSurface(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    // A picture larger than any screen is left to SDL_image as well, as it always was.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width > kLargestJpegSide ||
        info.image_height > kLargestJpegSide ||
        (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_RGB &&
         info.jpeg_color_space != JCS_YCbCr)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // ARGB8888 as bytes in memory, alpha 255.
    info.out_color_space = SDL_BYTEORDER == SDL_LIL_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    info.quantize_colors = FALSE;
    jpeg_start_decompress(&info);
    surface = CreatePictureSurface(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (surface == nullptr) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = static_cast<JSAMPROW>(surface->pixels) +
                       static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(surface->pitch);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // As a picture converted from one without alpha: copied, not blended.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return surface;
}

// The picture in `bytes` when it is a JPEG libjpeg reads as above, else null.
SDL_Surface* DecodedJpeg(const std::string& bytes) {
    const bool jpeg = bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                      static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
    return jpeg ? DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) : nullptr;
}

// The program's own pictures are far smaller; this only keeps a wrong file from filling memory.
constexpr std::size_t kLargestPictureFile = 64 * 1024 * 1024;

}  // namespace

SDL_Surface* CreatePictureSurface(int width, int height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (width > 0 && height > 0 && bytes >= kLeastBytesForAHugePage) {
        if (void* pixels = MapHugePages(bytes)) {
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                surface->userdata = &hugePagePixels;
                return surface;
            }
            munmap(pixels, RoundedToHugePages(bytes));
        }
    }
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

bool HasPictureLayout(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
           format->Bmask == 0x000000FFu;
}

void FreePictureSurface(SDL_Surface* surface) {
    if (surface == nullptr) return;
    if (surface->userdata == &hugePagePixels) {
        void* pixels = surface->pixels;
        const std::size_t bytes = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
        SDL_FreeSurface(surface);
        munmap(pixels, RoundedToHugePages(bytes));
        return;
    }
    SDL_FreeSurface(surface);
}

namespace {

std::uint32_t Le32(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Le16(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

constexpr std::size_t kBmpHeaderSize = 54;  // the file's header and a BITMAPINFOHEADER
constexpr int kLargestBmpSide = 16384;

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
    auto* to = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = pread(fd, to, size, static_cast<off_t>(offset));
        if (got <= 0) return false;
        to += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace

std::optional<Bmp32Layout> ParseBmp32Header(std::span<const unsigned char> header, std::uint64_t fileSize) {
    if (header.size() < kBmpHeaderSize || header[0] != 'B' || header[1] != 'M') return std::nullopt;
    // Only a BITMAPINFOHEADER, 32 bits, one plane, BI_RGB: the header SDL_LoadBMP reads without masks.
    if (Le32(header, 14) != 40 || Le16(header, 26) != 1 || Le16(header, 28) != 32 || Le32(header, 30) != 0)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(Le32(header, 18));
    const auto height = static_cast<std::int32_t>(Le32(header, 22));
    if (width <= 0 || width > kLargestBmpSide || height == 0 || height < -kLargestBmpSide || height > kLargestBmpSide)
        return std::nullopt;
    Bmp32Layout layout;
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    layout.topDown = height < 0;
    layout.offset = Le32(header, 10);
    const std::uint64_t pixelBytes =
        static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height) * 4;
    if (layout.offset < kBmpHeaderSize || layout.offset > fileSize || fileSize - layout.offset < pixelBytes)
        return std::nullopt;
    return layout;
}

SDL_Surface* LoadBmp32(const std::filesystem::path& file) {
    // Opened without blocking (a FIFO must not hang the start); only a regular file is read.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat about {};
    std::array<unsigned char, kBmpHeaderSize> header{};
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) || !ReadAt(fd, header.data(), header.size(), 0))
        return nullptr;
    const std::optional<Bmp32Layout> layout = ParseBmp32Header(header, static_cast<std::uint64_t>(about.st_size));
    if (!layout) return nullptr;
    SDL_Surface* surface = CreatePictureSurface(layout->width, layout->height);
    if (!surface) return nullptr;
    // Rows of 32 bits need no padding: the file's rows are the surface's, perhaps upside down.
    const std::size_t rowBytes = static_cast<std::size_t>(layout->width) * 4;
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    if (static_cast<std::size_t>(surface->pitch) != rowBytes ||
        !ReadAt(fd, pixels, rowBytes * static_cast<std::size_t>(layout->height), layout->offset)) {
        FreePictureSurface(surface);
        return nullptr;
    }
    if (!layout->topDown) {
        std::vector<unsigned char> row(rowBytes);
        for (int top = 0, bottom = layout->height - 1; top < bottom; ++top, --bottom) {
            unsigned char* a = pixels + static_cast<std::size_t>(top) * rowBytes;
            unsigned char* b = pixels + static_cast<std::size_t>(bottom) * rowBytes;
            std::memcpy(row.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, row.data(), rowBytes);
        }
    }
    // As SDL_LoadBMP: a file whose fourth bytes are all zero has no alpha, and is opaque.
    const std::size_t count = static_cast<std::size_t>(layout->width) * static_cast<std::size_t>(layout->height);
    auto* argb = static_cast<std::uint32_t*>(surface->pixels);
    bool anyAlpha = false;
    for (std::size_t i = 0; i < count && !anyAlpha; ++i) anyAlpha = (argb[i] & 0xFF000000u) != 0;
    if (!anyAlpha) {
        for (std::size_t i = 0; i < count; ++i) argb[i] |= 0xFF000000u;
    }
    return surface;
}

ImageData::~ImageData() {
    FreePictureSurface(surface_);
}
int ImageData::Width() const {
    return surface_->w;
}
int ImageData::Height() const {
    return surface_->h;
}

Image ImageLibrary::LoadFile(const std::filesystem::path& file) {
    if (const BoundedRead read = ReadRegularFile(file.string(), kLargestPictureFile); !read.error) {
        if (SDL_Surface* decoded = DecodedJpeg(read.bytes)) return std::make_shared<ImageData>(decoded);
    }
    // Any other picture, and whatever cannot be read, as SDL_image has it (and says why not).
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return nullptr;
    return std::make_shared<ImageData>(converted);
}

Image ImageLibrary::LoadFileFitted(const std::filesystem::path& file, std::size_t maxBytes, int width, int height) {
    const BoundedRead read = ReadRegularFile(file.string(), maxBytes);
    if (read.error) return nullptr;
    SDL_Surface* converted = DecodedJpeg(read.bytes);
    if (!converted) {
        SDL_Surface* loaded =
            IMG_Load_RW(SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1);
        if (!loaded) return nullptr;
        converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (!converted) return nullptr;
    if (converted->w == width && converted->h == height) return std::make_shared<ImageData>(converted);
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fitted && SDL_SoftStretchLinear(converted, nullptr, fitted, nullptr) != 0) {
        SDL_FreeSurface(fitted);
        fitted = nullptr;
    }
    SDL_FreeSurface(converted);
    return fitted ? std::make_shared<ImageData>(fitted) : nullptr;
}

Image ImageLibrary::Get(const std::string& name) {
    if (auto found = cache_.find(name); found != cache_.end()) return found->second;
    Image image = LoadFile(NativePath((root_ / "").string() + name));
    if (!image) {
        std::fprintf(stderr, "Altavex: cannot read the picture %s: %s\n", name.c_str(), IMG_GetError());
        SDL_Surface* stand_in = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        if (stand_in) SDL_FillRect(stand_in, nullptr, SDL_MapRGB(stand_in->format, 96, 0, 0));
        image = std::make_shared<ImageData>(stand_in);
    }
    cache_.emplace(name, image);
    return image;
}

}  // namespace altavex
