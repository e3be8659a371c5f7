/*
 * Adds a glow to a rectangle of an 8-bit picture held in memory. Both entry points clip the
 * rectangle, keep the part of each pixel above the threshold, spread it with Gaussian weights and
 * add it back scaled by the intensity, leaving alpha alone. The fast form averages blocks into a
 * small picture, blurs that along x and then y, and samples it back up smoothly. The slow form
 * sums a full square of neighbours for each pixel. Nothing is kept between calls.
 */
#include "engine/render/GlowFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Region {
    int x0 = 0, y0 = 0, w = 0, h = 0;
};

// The height follows from the buffer size, so an incomplete last row is ignored. Clamping both
// corners cuts off what lies outside: x = -10 with width 30 in a 100 pixel row gives x0 = 0 and w
// = 20.
Region Clip(const std::vector<Color32>& pixels, int width, const PixelRect& r) {
    if (width <= 0) return {};
    const int height = static_cast<int>(pixels.size() / static_cast<size_t>(width));
    const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    const int x1 = std::clamp(r.x + r.width, 0, width), y1 = std::clamp(r.y + r.height, 0, height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

Vec3 Load(const Color32& c) {
    return Vec3(c.r, c.g, c.b) / 255.f;
}

// Adding 0.5 makes the truncating cast round, and the cap comes before the cast so that bright
// sums cannot wrap: base 200 plus 0.2 gives 251, plus 0.5 gives 255.
uint8_t AddChannel(uint8_t base, float add) {
    return static_cast<uint8_t>(
        std::min(255.f, static_cast<float>(base) + std::max(add, 0.f) * 255.f + 0.5f));
}

// One pass of a separable blur over a w x h field, along x (step 1) or y (step w); edges clamp.
void Blur1D(const std::vector<Vec3>& in, std::vector<Vec3>& out, int w, int h, bool alongX,
            const std::vector<float>& k) {
    const int r = static_cast<int>(k.size()) - 1;
    // This wipes out, so in and out must be different vectors.
    out.assign(in.size(), Vec3(0.f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec3 sum = in[static_cast<size_t>(y * w + x)] * k[0];
            for (int i = 1; i <= r; ++i) {
                const int a = alongX ? y * w + std::max(x - i, 0) : std::max(y - i, 0) * w + x;
                const int b = alongX ? y * w + std::min(x + i, w - 1) : std::min(y + i, h - 1) * w + x;
                sum += (in[static_cast<size_t>(a)] + in[static_cast<size_t>(b)]) * k[static_cast<size_t>(i)];
            }
            out[static_cast<size_t>(y * w + x)] = sum;
        }
}

Vec3 Bilinear(const std::vector<Vec3>& f, int w, int h, float u, float v) {
    u = std::clamp(u, 0.f, static_cast<float>(w - 1));
    v = std::clamp(v, 0.f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
    // In the last column or row the second sample falls back onto the first, so nothing past the
    // field is read.
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    auto at = [&](int x, int y) { return f[static_cast<size_t>(y * w + x)]; };
    return glm::mix(glm::mix(at(x0, y0), at(x1, y0), fx), glm::mix(at(x0, y1), at(x1, y1), fx), fy);
}

}  // namespace

Vec3 GlowFilter::BrightPart(const Vec3& c, float threshold) {
    const float peak = std::max({c.x, c.y, c.z});
    if (peak <= threshold || peak <= 0.f) return Vec3(0.f);
    // One factor for all channels keeps their ratios: (0.8, 0.4, 0.2) at threshold 0.5 is scaled
    // by 0.375 to (0.3, 0.15, 0.075).
    return c * ((peak - threshold) / peak);
}

std::vector<float> GlowFilter::Kernel(float sigma) {
    sigma = std::max(sigma, 0.1f);
    // Sigma 2 gives r = 5: six stored weights that serve eleven samples.
    const int r = std::max(1, static_cast<int>(std::ceil(sigma * 2.5f)));
    std::vector<float> k(static_cast<size_t>(r) + 1);
    float total = 0.f;
    for (int i = 0; i <= r; ++i) {
        k[static_cast<size_t>(i)] = std::exp(-static_cast<float>(i * i) / (2.f * sigma * sigma));
        // Weights off the centre are used on both sides, so they count twice; the blur then keeps
        // the overall brightness.
        total += i == 0 ? k[0] : 2.f * k[static_cast<size_t>(i)];
    }
    for (float& v : k)
        v /= total;
    return k;
}

void GlowFilter::Apply(std::vector<Color32>& pixels, int width, const PixelRect& rect,
                       const GlowSettings& s) {
    const Region g = Clip(pixels, width, rect);
    if (g.w == 0 || g.h == 0 || s.intensity <= 0.f) return;
    const int d = std::max(s.downsample, 1);
    // Rounded up so that a partial block gets a pixel: width 10 at downsample 4 gives 3.
    const int sw = (g.w + d - 1) / d, sh = (g.h + d - 1) / d;
    // Bright pass and reduction in one go: each small pixel is the mean of its block's bright parts.
    std::vector<Vec3> small(static_cast<size_t>(sw) * static_cast<size_t>(sh), Vec3(0.f));
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const Color32& c = pixels[static_cast<size_t>((g.y0 + y) * width + g.x0 + x)];
            small[static_cast<size_t>((y / d) * sw + x / d)] += BrightPart(Load(c), s.threshold);
        }
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            // Blocks at the right and bottom edges may be cut short; dividing by their real pixel
            // count keeps them from darkening.
            const int bw = std::min(d, g.w - x * d), bh = std::min(d, g.h - y * d);
            small[static_cast<size_t>(y * sw + x)] /= static_cast<float>(bw * bh);
        }
    const std::vector<float> k = Kernel(s.radius);
    std::vector<Vec3> tmp;
    Blur1D(small, tmp, sw, sh, true, k);
    Blur1D(tmp, small, sw, sh, false, k);
    const float inv = 1.f / static_cast<float>(d);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            // Maps pixel centres onto small pixel centres: at downsample 4, x = 6 lands on 1.125.
            const Vec3 add =
                s.intensity * Bilinear(small, sw, sh, (static_cast<float>(x) + 0.5f) * inv - 0.5f,
                                       (static_cast<float>(y) + 0.5f) * inv - 0.5f);
            Color32& c = pixels[static_cast<size_t>((g.y0 + y) * width + g.x0 + x)];
            c = Color32(AddChannel(c.r, add.x), AddChannel(c.g, add.y), AddChannel(c.b, add.z), c.a);
        }
}

void GlowFilter::ApplyNaive(std::vector<Color32>& pixels, int width, const PixelRect& rect,
                            const GlowSettings& s) {
    const Region g = Clip(pixels, width, rect);
    if (g.w == 0 || g.h == 0 || s.intensity <= 0.f) return;
    // The bright parts are copied first because the loop below overwrites the pixels it would
    // otherwise still read.
    std::vector<Vec3> bright(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            bright[static_cast<size_t>(y * g.w + x)] =
                BrightPart(Load(pixels[static_cast<size_t>((g.y0 + y) * width + g.x0 + x)]), s.threshold);
    // The radius counts reduced pixels, so it is scaled up here: radius 2 at downsample 4 gives
    // sigma 8 and 41 x 41 samples.
    const std::vector<float> k = Kernel(s.radius * static_cast<float>(std::max(s.downsample, 1)));
    const int r = static_cast<int>(k.size()) - 1;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            Vec3 sum(0.f);
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i) {
                    const int sx = std::clamp(x + i, 0, g.w - 1), sy = std::clamp(y + j, 0, g.h - 1);
                    sum += bright[static_cast<size_t>(sy * g.w + sx)] * k[static_cast<size_t>(std::abs(i))] *
                           k[static_cast<size_t>(std::abs(j))];
                }
            Color32& c = pixels[static_cast<size_t>((g.y0 + y) * width + g.x0 + x)];
            const Vec3 add = s.intensity * sum;
            c = Color32(AddChannel(c.r, add.x), AddChannel(c.g, add.y), AddChannel(c.b, add.z), c.a);
        }
}

}  // namespace engine
