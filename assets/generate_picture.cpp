// Draws the decorative picture: a pale space scene of 626 x 484 pixels (a gradient sky, a soft
// nebula, stars and a ringed planet), written as a JPEG file. Deterministic: the same program
// always writes the same picture. See README.md for the command line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

namespace {

// Blend's bounds check, the row indexing and the JPEG header take the picture's size from these
// two constants. The positions and sizes of the nebula and planet are plain pixel numbers, so they
// don't scale along.
constexpr int kWidth = 626;
constexpr int kHeight = 484;

struct Rgb {
    double r, g, b;
};

// Linear in t: 0 gives a, 1 gives b. Nothing clamps t, and a value outside 0 to 1 runs past the
// end colours.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A small fixed generator, so that the picture does not depend on the C library.
struct Random {
    // Must start non-zero: shifts and XORs turn zero into zero, so the sequence would stay there.
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // The low 24 bits divided by 2^24 give [0, 1), never 1 itself.
    double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }
};

// Smooth value noise on a lattice, summed over octaves, in [0, 1).
double Lattice(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so large or negative coordinates still hash the
    // same way everywhere.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, but 0.25 to about 0.156. The slope is zero at both ends, so
// neighbouring noise cells meet without a visible crease.
double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

double Noise(double x, double y, std::uint32_t seed) {
    // floor, unlike a plain cast, rounds down below zero too, which keeps fx and fy within [0, 1).
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const double top = Lattice(x0, y0, seed) * (1 - fx) + Lattice(x0 + 1, y0, seed) * fx;
    const double bottom = Lattice(x0, y0 + 1, seed) * (1 - fx) + Lattice(x0 + 1, y0 + 1, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

double Clouds(double x, double y, std::uint32_t seed) {
    double sum = 0, weight = 0, scale = 1.0 / 160, amplitude = 1;
    // The cells shrink from 160 pixels through 80, 40 and 20 to 10, while the weights halve from 1
    // to 0.0625. Dividing by their sum, 1.9375, brings the result back to [0, 1). Each octave has
    // its own seed, so the layers don't repeat one pattern.
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * Noise(x * scale, y * scale, seed + octave * 101u);
        weight += amplitude;
        scale *= 2;
        amplitude *= 0.5;
    }
    return sum / weight;
}

// Overwrites every pixel, so it has to run before the stars and the planet, which blend into what
// is there.
void DrawSky(std::vector<Rgb>& image) {
    const Rgb top{196, 208, 236}, bottom{238, 232, 242};
    const Rgb rose{236, 196, 222}, violet{198, 186, 232};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = Mix(top, bottom, double(y) / (kHeight - 1));
            // The nebula: a diagonal band of clouds from the upper left.
            const double band = std::exp(-std::pow((x * 0.55 - y + 40) / 150.0, 2));
            // Noise up to 0.42 leaves clear sky, and from about 0.84 the cloud is full.
            const double cloud = std::clamp((Clouds(x, y, 7) - 0.42) * 2.4, 0.0, 1.0);
            // The shifted x and other seed keep the hue independent of the cloud's density.
            const double tint = Clouds(x + 900, y, 11);
            c = Mix(c, Mix(rose, violet, tint), 0.75 * band * cloud);
            image[std::size_t(y) * kWidth + x] = c;
        }
    }
}

void Blend(std::vector<Rgb>& image, int x, int y, const Rgb& colour, double alpha) {
    // Callers rely on this clipping: stars near an edge and the ring, which reaches past the right
    // border, ask for pixels outside the picture.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || alpha <= 0) return;
    Rgb& p = image[std::size_t(y) * kWidth + x];
    p = Mix(p, colour, std::min(alpha, 1.0));
}

void DrawStars(std::vector<Rgb>& image) {
    Random random{2024};
    const Rgb white{255, 255, 255}, blue{150, 170, 220};
    for (int i = 0; i < 420; ++i) {
        // Each star draws four numbers in a fixed order: x, y, size, colour. An added or removed
        // draw moves every later star.
        const double cx = random.Unit() * kWidth, cy = random.Unit() * kHeight;
        // The sixth power keeps most stars small: a draw of 0.5 gives 0.54, and sizes stay below
        // 3. About 8% exceed 2 and get rays.
        const double size = 0.5 + std::pow(random.Unit(), 6) * 2.5;
        const Rgb& colour = random.Unit() < 0.3 ? blue : white;
        // Always more than three sizes, where the glow has dropped to e^-9, so the square's border
        // doesn't show.
        const int reach = int(size * 3) + 1;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const double d2 = (dx * dx + dy * dy) / (size * size);
                Blend(image, int(cx) + dx, int(cy) + dy, colour, std::exp(-d2));
            }
        }
        // The brightest stars get rays.
        if (size > 2) {
            for (int r = -reach * 3; r <= reach * 3; ++r) {
                const double a = 0.6 * std::exp(-std::abs(r) / double(reach));
                Blend(image, int(cx) + r, int(cy), white, a);
                Blend(image, int(cx), int(cy) + r, white, a);
            }
        }
    }
}

void DrawPlanet(std::vector<Rgb>& image) {
    const double cx = 492, cy = 362, radius = 84;
    const Rgb day{196, 226, 226}, night{128, 150, 186}, stripe{214, 206, 226};
    const Rgb ring{170, 168, 208};
    // The ring's far half lies behind the planet, its near half in front.
    auto drawRing = [&](bool nearHalf) {
        for (int y = int(cy - 60); y <= int(cy + 60); ++y) {
            for (int x = int(cx - 170); x <= int(cx + 170); ++x) {
                if ((y > cy) != nearHalf) continue;
                // Scales the ellipse to a unit circle. The ring is brightest at e = 0.86, about
                // 138 pixels from the centre sideways and 36 up or down.
                const double u = (x - cx) / 160.0, v = (y - cy) / 42.0;
                const double e = std::sqrt(u * u + v * v);
                const double alpha = std::exp(-std::pow((e - 0.86) / 0.08, 2)) * 0.8;
                Blend(image, x, y, ring, alpha);
            }
        }
    };
    // The disc is opaque inside its rim, so it has to come between the two halves to hide the far
    // one and be crossed by the near one.
    drawRing(false);
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y) {
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
            const double dx = (x - cx) / radius, dy = (y - cy) / radius;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Also keeps the square root for dz from getting a negative argument.
            if (d > 1.0) continue;
            // Lit from the upper left.
            const double dz = std::sqrt(1 - d * d);
            // The dot product of the sphere's normal and a light direction. The disc's centre gets
            // 0.65, and points facing away clamp to 0, the night colour.
            const double light = std::clamp(-0.55 * dx - 0.5 * dy + 0.65 * dz, 0.0, 1.0);
            Rgb c = Mix(night, day, light);
            // The stripes follow dy, and the noise shifts their phase by up to 2 radians, so they
            // waver.
            const double bands = 0.5 + 0.5 * std::sin(dy * 14 + 2 * Clouds(x * 3, y, 5));
            c = Mix(c, stripe, 0.35 * bands * light);
            const double edge = std::clamp((1.0 - d) * radius, 0.0, 1.0);  // anti-aliased rim
            Blend(image, x, y, c, edge);
        }
    }
    drawRing(true);
}

bool WriteJpeg(const std::vector<Rgb>& image, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The library's standard handler ends the process on a fatal error, so the code below needs no
    // error path of its own. It must be set before the compressor is created.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Picks its settings from the input colour space, so that has to be set first, and it would
    // overwrite a quality set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 72, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(kWidth * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& p = image[std::size_t(y) * kWidth + x];
            // Clamped before the cast, since a value outside 0 to 255 would wrap to a wrong shade.
            row[x * 3 + 0] = JSAMPLE(std::lround(std::clamp(p.r, 0.0, 255.0)));
            row[x * 3 + 1] = JSAMPLE(std::lround(std::clamp(p.g, 0.0, 255.0)));
            row[x * 3 + 2] = JSAMPLE(std::lround(std::clamp(p.b, 0.0, 255.0)));
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Needs all kHeight rows written, and flushes the remaining data, so it comes before fclose.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // A failed close counts as a failed write, because buffered data may reach the disk only here.
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "space.jpg";
    std::vector<Rgb> image(std::size_t(kWidth) * kHeight);
    DrawSky(image);
    DrawStars(image);
    DrawPlanet(image);
    if (!WriteJpeg(image, path)) {
        std::perror(path);
        return 1;
    }
    return 0;
}
