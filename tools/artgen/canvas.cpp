/*
 * Implements an oversampled drawing surface for the art tools. Each Canvas owns an ARGB surface
 * oversample times its logical size, plus a software renderer on it. Shapes become triangles drawn
 * with SDL_RenderGeometry after their coordinates are multiplied by the oversample. Fill, Text,
 * Grain and PasteDisc edit pixels directly, so they flush the renderer's queued geometry first.
 * Resolve and ResolveWithAlpha average each logical pixel's samples into a new surface, which the
 * Save functions take over and free.
 */
#include "tools/artgen/canvas.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace altavex::art {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Rounds to the nearest whole value, then clamps: 255.6 becomes 255 and -0.4 becomes 0.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The sign tells which side of the line from o to a point b lies on. The result is zero when the
// three points are in line.
float Cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Zero counts as inside, so a point on an edge is inside. The test does not depend on which way
// the triangle is wound.
bool InTriangle(Point p, Point a, Point b, Point c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Ear clipping: cuts off one convex corner with no other point inside it at a time. Polygons here
// have a few dozen points, so the quadratic cost does not matter.
std::vector<Point> Triangulate(std::span<const Point> polygon) {
    std::vector<Point> triangles;
    std::vector<Point> rest(polygon.begin(), polygon.end());
    // Shoelace sum, twice the signed area. When it is negative, reversing the points makes every
    // convex corner give a positive Cross below.
    float area = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const Point& a = rest[i];
        const Point& b = rest[(i + 1) % rest.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(rest.begin(), rest.end());
    while (rest.size() > 3) {
        bool cut = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            Point a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], c = rest[(i + 1) % rest.size()];
            // Straight and reflex corners are skipped, since cutting them would take area from
            // outside the outline.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (std::size_t j = 0; j < rest.size() && empty; ++j) {
                const Point& p = rest[j];
                // Skips the candidate ear's own three corners; every other remaining point must
                // lie outside its triangle.
                if (&p == &rest[i] || j == (i + 1) % rest.size() || j == (i + rest.size() - 1) % rest.size()) continue;
                empty = !InTriangle(p, a, b, c);
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {a, b, c});
            // Removing the middle corner b leaves an outline one point shorter, which still
            // closes.
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) break;  // a self-crossing outline: drop what cannot be cut rather than loop
    }
    // Fewer than three input points give no triangles, so FillPolygon draws nothing.
    if (rest.size() == 3) triangles.insert(triangles.end(), rest.begin(), rest.end());
    return triangles;
}

}  // namespace

Rgba Mix(Rgba from, Rgba to, float amount) {
    // Linear blend per channel, done in int so a falling channel can go negative before Channel
    // clamps it. For example, 100 to 200 at amount 0.25 gives 125.
    auto mix = [amount](std::uint8_t a, std::uint8_t b) { return Channel(a + (b - a) * amount); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

Rgba WithAlpha(Rgba colour, std::uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

Rgba Scale(Rgba colour, float factor) {
    return {Channel(colour.r * factor), Channel(colour.g * factor), Channel(colour.b * factor), colour.a};
}

// The new surface is cleared to zero, which is transparent black. Blend mode makes translucent
// colours mix with what is already drawn.
Canvas::Canvas(int width, int height, int oversample) : width_(width), height_(height), oversample_(oversample) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width * oversample, height * oversample, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_FillRect(surface_, nullptr, 0);
}

Canvas::Canvas(const Canvas& other) : width_(other.width_), height_(other.height_), oversample_(other.oversample_) {
    // Queued geometry reaches the surface only when flushed. Without this flush, the copy would
    // miss the last shapes drawn on `other`.
    SDL_RenderFlush(other.renderer_);
    surface_ = SDL_DuplicateSurface(other.surface_);
    if (!surface_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Canvas::~Canvas() {
    // The renderer is destroyed before the surface it draws into.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Canvas::Flush() {
    SDL_RenderFlush(renderer_);
}

SDL_Vertex Canvas::Vertex(Point p, Rgba c) const {
    SDL_Vertex v{};
    // Positions are multiplied into sample pixels; texture coordinates stay zero because no
    // texture is used.
    v.position = {p.x * oversample_, p.y * oversample_};
    v.color = {c.r, c.g, c.b, c.a};
    return v;
}

int Canvas::Segments(float radius) const {
    // Gives 0.75 segments per sample pixel of radius, kept between 24 and 360. For example, radius
    // 10 at oversample 4 gives 30.
    return std::clamp(static_cast<int>(radius * oversample_ * 0.75f), 24, 360);
}

void Canvas::DrawTriangles(std::span<const SDL_Vertex> vertices) {
    if (vertices.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void Canvas::Fill(Rgba c) {
    // Flushed first, so triangles still queued cannot later land on top of the fill. SDL_FillRect
    // replaces the pixels without blending.
    Flush();
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a));
}

void Canvas::FillRect(float x, float y, float w, float h, Rgba top, Rgba bottom) {
    // Two triangles. Vertex colours blend between the top and bottom edges, which gives a vertical
    // gradient.
    std::vector<SDL_Vertex> v{Vertex({x, y}, top), Vertex({x + w, y}, top),        Vertex({x + w, y + h}, bottom),
                              Vertex({x, y}, top), Vertex({x + w, y + h}, bottom), Vertex({x, y + h}, bottom)};
    DrawTriangles(v);
}

void Canvas::FillPolygon(std::span<const Point> points, Rgba colour) {
    std::vector<SDL_Vertex> v;
    for (Point p : Triangulate(points)) v.push_back(Vertex(p, colour));
    DrawTriangles(v);
}

void Canvas::FillCircle(Point c, float radius, Rgba middle, Rgba edge) {
    // A fan of n triangles with `middle` at the centre and `edge` at the rim gives a radial
    // gradient.
    int n = Segments(radius);
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < n; ++i) {
        float t0 = 2 * std::numbers::pi_v<float> * i / n, t1 = 2 * std::numbers::pi_v<float> * (i + 1) / n;
        v.push_back(Vertex(c, middle));
        v.push_back(Vertex({c.x + radius * std::cos(t0), c.y + radius * std::sin(t0)}, edge));
        v.push_back(Vertex({c.x + radius * std::cos(t1), c.y + radius * std::sin(t1)}, edge));
    }
    DrawTriangles(v);
}

void Canvas::FillEllipse(Point c, float rx, float ry, float angleDegrees, Rgba colour) {
    int n = Segments(std::max(rx, ry));
    float cosA = std::cos(angleDegrees * kDegrees), sinA = std::sin(angleDegrees * kDegrees);
    auto at = [&](int i) {
        float t = 2 * std::numbers::pi_v<float> * i / n;
        float x = rx * std::cos(t), y = ry * std::sin(t);
        return Point{c.x + x * cosA - y * sinA, c.y + x * sinA + y * cosA};
    };
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(Vertex(c, colour));
        v.push_back(Vertex(at(i), colour));
        v.push_back(Vertex(at(i + 1), colour));
    }
    DrawTriangles(v);
}

void Canvas::FillRing(Point c, float inner, float outer, Rgba lit, Rgba shaded, float lightDegrees, float fromDegrees,
                      float toDegrees) {
    float span = toDegrees - fromDegrees;
    // The segment count is proportional to the arc's share of a full circle, with at least 4. For
    // example, a half ring where Segments gives 40 uses 20.
    int n = std::max(4, static_cast<int>(Segments(outer) * std::abs(span) / 360.0f));
    auto colourAt = [&](float deg) {
        // `facing` is 1 at lightDegrees, where the colour is `lit`, and 0 on the opposite side,
        // where it is `shaded`.
        float facing = (1 + std::cos((deg - lightDegrees) * kDegrees)) / 2;
        return Mix(shaded, lit, facing);
    };
    auto at = [&](float r, float deg) {
        return Point{c.x + r * std::cos(deg * kDegrees), c.y + r * std::sin(deg * kDegrees)};
    };
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < n; ++i) {
        float d0 = fromDegrees + span * i / n, d1 = fromDegrees + span * (i + 1) / n;
        Rgba c0 = colourAt(d0), c1 = colourAt(d1);
        SDL_Vertex a = Vertex(at(inner, d0), c0), b = Vertex(at(outer, d0), c0);
        SDL_Vertex e = Vertex(at(outer, d1), c1), f = Vertex(at(inner, d1), c1);
        v.insert(v.end(), {a, b, e, a, e, f});
    }
    DrawTriangles(v);
}

void Canvas::Glow(Point c, float radius, Rgba colour, float inner) {
    // Rings of falling strength approximate a light that fades with the square of the distance.
    constexpr int kSteps = 12;
    int n = Segments(radius);
    auto strength = [&](float r) {
        // The falloff is squared. With inner 0 and radius 10, r = 5 gives t = 0.5 and a quarter of
        // the colour's alpha. Inside `inner` the glow keeps full strength.
        float t = r <= inner ? 1 : 1 - (r - inner) / (radius - inner);
        return WithAlpha(colour, Channel(colour.a * t * t));
    };
    auto at = [&](float r, int i) {
        float t = 2 * std::numbers::pi_v<float> * i / n;
        return Point{c.x + r * std::cos(t), c.y + r * std::sin(t)};
    };
    std::vector<SDL_Vertex> v;
    if (inner > 0) {
        for (int i = 0; i < n; ++i)
            v.insert(v.end(), {Vertex(c, colour), Vertex(at(inner, i), colour), Vertex(at(inner, i + 1), colour)});
    }
    for (int s = 0; s < kSteps; ++s) {
        float r0 = inner + (radius - inner) * s / kSteps, r1 = inner + (radius - inner) * (s + 1) / kSteps;
        Rgba c0 = strength(r0), c1 = strength(r1);
        for (int i = 0; i < n; ++i) {
            // A ring starting at the centre would have zero inner radius, so that step is drawn as
            // a fan instead.
            if (r0 == 0) {
                v.insert(v.end(), {Vertex(c, c0), Vertex(at(r1, i), c1), Vertex(at(r1, i + 1), c1)});
            } else {
                SDL_Vertex a = Vertex(at(r0, i), c0), b = Vertex(at(r1, i), c1);
                SDL_Vertex e = Vertex(at(r1, i + 1), c1), f = Vertex(at(r0, i + 1), c0);
                v.insert(v.end(), {a, b, e, a, e, f});
            }
        }
    }
    DrawTriangles(v);
}

void Canvas::Line(Point from, Point to, float width, Rgba colour) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float length = std::hypot(dx, dy);
    if (length > 0) {
        // The normal, scaled to half the width, offsets both ends to form the quad.
        float nx = -dy / length * width / 2, ny = dx / length * width / 2;
        Point quad[] = {
            {from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}};
        FillPolygon(quad, colour);
    }
    // Circles at both ends round the caps, so Polyline joints are rounded. A zero-length line
    // draws only these circles, which makes a dot.
    FillCircle(from, width / 2, colour);
    FillCircle(to, width / 2, colour);
}

void Canvas::Polyline(std::span<const Point> points, float width, Rgba colour) {
    // Fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], width, colour);
}

namespace {

TTF_Font* OpenFont(const TextStyle& style, int oversample) {
    // The font is opened at points times the oversample, so text is rendered at sample resolution.
    // Every caller closes the font it gets.
    TTF_Font* font = TTF_OpenFont(style.fontFile.c_str(), static_cast<int>(std::lround(style.points * oversample)));
    if (!font) throw std::runtime_error(std::string("cannot open font: ") + TTF_GetError());
    return font;
}

}  // namespace

SDL_Point Canvas::MeasureText(std::string_view utf8, const TextStyle& style) const {
    TTF_Font* font = OpenFont(style, oversample_);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h);
    TTF_CloseFont(font);
    // Integer division back to logical pixels drops any remainder.
    return {w / oversample_, h / oversample_};
}

SDL_Point Canvas::Text(std::string_view utf8, const TextStyle& style, Point centre) {
    TTF_Font* font = OpenFont(style, oversample_);
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!rendered) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    SDL_Surface* lettering = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!lettering) throw std::runtime_error(SDL_GetError());
    // Shade the white lettering from the top colour down to the bottom colour.
    SDL_LockSurface(lettering);
    for (int y = 0; y < lettering->h; ++y) {
        // Dividing by h - 1 gives the last row exactly the bottom colour. The max keeps one-row
        // text from dividing by zero.
        Rgba shade = Mix(style.top, style.bottom, static_cast<float>(y) / std::max(1, lettering->h - 1));
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(lettering->pixels) + y * lettering->pitch);
        for (int x = 0; x < lettering->w; ++x) {
            // The coverage rendered into white's alpha becomes the shade's alpha scaled by that
            // coverage. The colour bits are replaced by the row's shade.
            std::uint32_t alpha = (row[x] >> 24) * shade.a / 255;
            row[x] = alpha << 24 | std::uint32_t{shade.r} << 16 | std::uint32_t{shade.g} << 8 | shade.b;
        }
    }
    SDL_UnlockSurface(lettering);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, lettering);
    SDL_Point size{lettering->w / oversample_, lettering->h / oversample_};
    // The target is placed in sample pixels, centred on `centre`, at the rendered size.
    SDL_FRect target{centre.x * oversample_ - lettering->w / 2.0f, centre.y * oversample_ - lettering->h / 2.0f,
                     static_cast<float>(lettering->w), static_cast<float>(lettering->h)};
    SDL_FreeSurface(lettering);
    if (!texture) throw std::runtime_error(SDL_GetError());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
    // Flushing before destroying the texture makes the queued copy draw while the texture still
    // exists.
    Flush();
    SDL_DestroyTexture(texture);
    return size;
}

void Canvas::Grain(const Rect& area, int amount, std::uint32_t noiseKey) {
    Flush();
    SDL_LockSurface(surface_);
    std::uint32_t state = noiseKey * 2654435761u + 1;
    // The area is clipped to the canvas. Each logical pixel draws one random value and applies it
    // to all its samples, so the grain is one logical pixel coarse.
    for (int y = std::max(0, area.y); y < std::min(height_, area.y + area.h); ++y) {
        for (int x = std::max(0, area.x); x < std::min(width_, area.x + area.w); ++x) {
            // xorshift: the same key paints the same grain on every machine
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // For amount 10, the remainder runs 0 to 20, giving a shift from -10 to 10 on each
            // colour channel. Alpha is left unchanged.
            int delta = static_cast<int>(state % (2 * amount + 1)) - amount;
            for (int sy = 0; sy < oversample_; ++sy) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                             (y * oversample_ + sy) * surface_->pitch);
                for (int sx = 0; sx < oversample_; ++sx) {
                    std::uint32_t& p = row[x * oversample_ + sx];
                    auto shift = [&](int bit) {
                        int value = static_cast<int>((p >> bit) & 0xFF) + delta;
                        return static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << bit;
                    };
                    p = (p & 0xFF000000u) | shift(16) | shift(8) | shift(0);
                }
            }
        }
    }
    SDL_UnlockSurface(surface_);
}

void Canvas::PasteDisc(const Canvas& picture, Point centre, float radius) {
    Flush();
    SDL_RenderFlush(picture.renderer_);
    // Works in sample pixels and copies without blending. The source centre is computed with this
    // canvas's oversample, so the picture must share it.
    float r = radius * oversample_;
    float cx = centre.x * oversample_, cy = centre.y * oversample_;
    float px = picture.width_ * oversample_ / 2.0f, py = picture.height_ * oversample_ / 2.0f;
    SDL_LockSurface(surface_);
    SDL_LockSurface(picture.surface_);
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // A sample is copied only when its centre (x + 0.5, y + 0.5) lies inside the disc.
            // Samples that fall outside either surface are skipped.
            if (dx * dx + dy * dy > r * r) continue;
            int sx = static_cast<int>(px + dx), sy = static_cast<int>(py + dy);
            if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) continue;
            if (sx < 0 || sy < 0 || sx >= picture.surface_->w || sy >= picture.surface_->h) continue;
            auto* from = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(picture.surface_->pixels) + sy * picture.surface_->pitch);
            auto* to =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
            to[x] = from[sx];
        }
    }
    SDL_UnlockSurface(picture.surface_);
    SDL_UnlockSurface(surface_);
}

template <class Take>
void Canvas::ForEachSample(int fx, int fy, Take take) const {
    // A logical pixel outside the canvas yields no samples.
    if (fx < 0 || fy < 0 || fx >= width_ || fy >= height_) return;
    for (int sy = 0; sy < oversample_; ++sy) {
        auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                           (fy * oversample_ + sy) * surface_->pitch);
        for (int sx = 0; sx < oversample_; ++sx) take(src[fx * oversample_ + sx]);
    }
}

SDL_Surface* Canvas::Resolve(const Rect& area) const {
    SDL_RenderFlush(renderer_);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 24, SDL_PIXELFORMAT_RGB24);
    if (!out) throw std::runtime_error(SDL_GetError());
    SDL_LockSurface(surface_);
    const int samples = oversample_ * oversample_;
    for (int y = 0; y < area.h; ++y) {
        auto* row = static_cast<std::uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < area.w; ++x) {
            int sum[3] = {0, 0, 0};
            // Alpha is ignored, so a pixel outside the canvas, or a transparent sample, adds its
            // stored colour. For a cleared sample that is black. With oversample 2, each output
            // byte is the sum of 4 samples divided by 4.
            ForEachSample(area.x + x, area.y + y, [&](std::uint32_t p) {
                sum[0] += (p >> 16) & 0xFF;
                sum[1] += (p >> 8) & 0xFF;
                sum[2] += p & 0xFF;
            });
            // RGB24 stores red, green, blue in that byte order, matching sum[0..2].
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<std::uint8_t>(sum[c] / samples);
        }
    }
    SDL_UnlockSurface(surface_);
    return out;
}

SDL_Surface* Canvas::ResolveWithAlpha(const Rect& area) const {
    SDL_RenderFlush(renderer_);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) throw std::runtime_error(SDL_GetError());
    SDL_LockSurface(surface_);
    const int samples = oversample_ * oversample_;
    for (int y = 0; y < area.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < area.w; ++x) {
            // Weighted by coverage, so the edge of a shape keeps its colour as it fades out.
            long sum[3] = {0, 0, 0}, alpha = 0;
            ForEachSample(area.x + x, area.y + y, [&](std::uint32_t p) {
                long a = (p >> 24) & 0xFF;
                sum[0] += ((p >> 16) & 0xFF) * a;
                sum[1] += ((p >> 8) & 0xFF) * a;
                sum[2] += (p & 0xFF) * a;
                alpha += a;
            });
            std::uint32_t pixel = 0;
            if (alpha > 0) {
                // For example, two of four samples are opaque red and two are transparent. The
                // alpha is 510 / 4 = 127, and the red is 255 x 255 x 2 / 510 = 255, so the edge
                // stays red instead of darkening.
                pixel = static_cast<std::uint32_t>(alpha / samples) << 24 |
                        static_cast<std::uint32_t>(sum[0] / alpha) << 16 |
                        static_cast<std::uint32_t>(sum[1] / alpha) << 8 | static_cast<std::uint32_t>(sum[2] / alpha);
            }
            row[x] = pixel;
        }
    }
    SDL_UnlockSurface(surface_);
    return out;
}

void SaveJpeg(SDL_Surface* picture, const std::filesystem::path& file) {
    // Quality 90 keeps the brass and the lettering free of visible blocks.
    bool saved = IMG_SaveJPG(picture, file.string().c_str(), 90) == 0;
    // The picture is freed before the error check, so the caller gives up ownership even when the
    // write fails.
    SDL_FreeSurface(picture);
    if (!saved) throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

void SaveBmp(SDL_Surface* picture, const std::filesystem::path& file) {
    bool saved = SDL_SaveBMP(picture, file.string().c_str()) == 0;
    SDL_FreeSurface(picture);
    if (!saved) throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
}

void SavePng(SDL_Surface* picture, const std::filesystem::path& file) {
    bool saved = IMG_SavePNG(picture, file.string().c_str()) == 0;
    SDL_FreeSurface(picture);
    if (!saved) throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
}

}  // namespace altavex::art
