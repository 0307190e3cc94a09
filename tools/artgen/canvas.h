// A picture being painted by the art generator.
//
// The canvas draws on an SDL surface through SDL's software renderer, at several times the size
// of the finished picture; `Resolve` averages each block of samples into one pixel, which gives
// smooth edges to circles and slanted lines that the software renderer itself draws hard.
// Every coordinate passed in is in pixels of the finished picture, as floats, so shapes can sit
// between pixels.
#pragma once

#include "ui/screen_layout.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace altavex::art {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
    float x = 0, y = 0;
};

// Colour arithmetic for shading: mix(a, b, 0) is a, mix(a, b, 1) is b.
Rgba Mix(Rgba from, Rgba to, float amount);
Rgba WithAlpha(Rgba colour, std::uint8_t alpha);
Rgba Scale(Rgba colour, float factor);  // brighter above 1, darker below; alpha kept

struct TextStyle {
    std::string fontFile;
    float points = 12;
    Rgba top;  // the lettering fades from `top` to `bottom` colour
    Rgba bottom;
};

class Canvas {
public:
    // A transparent black picture of `width` x `height` pixels, sampled `oversample` times in
    // each direction.
    Canvas(int width, int height, int oversample = 4);
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(Rgba colour);
    void FillRect(float x, float y, float w, float h, Rgba top, Rgba bottom);
    void FillRect(float x, float y, float w, float h, Rgba colour) { FillRect(x, y, w, h, colour, colour); }
    // Any simple polygon, convex or not, its points in order around it.
    void FillPolygon(std::span<const Point> points, Rgba colour);
    // A disc whose colour runs from `centre` in the middle to `edge` at the rim.
    void FillCircle(Point centre, float radius, Rgba middle, Rgba edge);
    void FillCircle(Point centre, float radius, Rgba colour) { FillCircle(centre, radius, colour, colour); }
    void FillEllipse(Point centre, float rx, float ry, float angleDegrees, Rgba colour);
    // The band between two radii, between two angles (degrees, clockwise from the right).
    // Its colour goes from `lit` on the side facing `lightDegrees` to `shaded` on the far side.
    void FillRing(Point centre, float inner, float outer, Rgba lit, Rgba shaded, float lightDegrees = 225,
                  float fromDegrees = 0, float toDegrees = 360);
    // A soft round light: `colour` out to `inner`, fading to nothing at `radius`.
    void Glow(Point centre, float radius, Rgba colour, float inner = 0);
    void Line(Point from, Point to, float width, Rgba colour);  // round ends
    void Polyline(std::span<const Point> points, float width, Rgba colour);

    // Lettering centred on `centre`; returns its width and height in pixels.
    SDL_Point Text(std::string_view utf8, const TextStyle& style, Point centre);
    SDL_Point MeasureText(std::string_view utf8, const TextStyle& style) const;

    // Grain of painted metal: each pixel of `area` is lightened or darkened by up to `amount`.
    void Grain(const Rect& area, int amount, std::uint32_t noiseKey);
    // Copies the disc of `picture` (as big as the disc) onto this canvas, centred on `centre`.
    void PasteDisc(const Canvas& picture, Point centre, float radius);

    // The finished pixels of `area`: opaque RGB for JPEG files, or RGBA keeping transparency.
    SDL_Surface* Resolve(const Rect& area) const;
    SDL_Surface* ResolveWithAlpha(const Rect& area) const;
    Rect Bounds() const { return {0, 0, width_, height_}; }

private:
    void Flush();
    void DrawTriangles(std::span<const SDL_Vertex> vertices);
    SDL_Vertex Vertex(Point p, Rgba colour) const;
    int Segments(float radius) const;
    // Hands every sample of the finished pixel (fx, fy) to `take`; none for a pixel off the
    // canvas. The caller has the surface locked.
    template <class Take>
    void ForEachSample(int fx, int fy, Take take) const;

    int width_, height_, oversample_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Save a resolved picture and free it; they throw std::runtime_error with SDL's reason on failure.
void SaveJpeg(SDL_Surface* picture, const std::filesystem::path& file);
void SaveBmp(SDL_Surface* picture, const std::filesystem::path& file);
void SavePng(SDL_Surface* picture, const std::filesystem::path& file);

}  // namespace altavex::art
