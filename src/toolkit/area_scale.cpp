/*
 * Resizes an image by weighted means, one axis at a time. Spans works out which source pixels each
 * target column or row covers and with what shares. AreaScaled applies the column shares to every
 * source row, then the row shares to those sums. The sums stay in double until the last step, so
 * each channel is rounded only once.
 */
#include "toolkit/area_scale.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The source pixels a target pixel covers along one axis, with their shares (summing to 1).
struct Span {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> Spans(int sourceLength, int targetLength) {
    std::vector<Span> spans(static_cast<std::size_t>(targetLength));
    // From 5 pixels to 2 the step is 2.5: target 0 takes source pixels 0, 1 and 2 with weights
    // 0.4, 0.4 and 0.2, and target 1 takes 2, 3 and 4 with 0.2, 0.4 and 0.4.
    const double step = double(sourceLength) / targetLength;
    for (int t = 0; t < targetLength; ++t) {
        const double begin = t * step;
        const double end = begin + step;
        Span& span = spans[std::size_t(t)];
        // The clamp keeps the index inside the source should the product round up to its length.
        span.first = std::min(int(begin), sourceLength - 1);
        for (int s = span.first; s < sourceLength && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
            if (covered > 0) span.weights.push_back(covered / step);
        }
        // Without any weight the target pixel would come out black, so it takes its first source
        // pixel whole.
        if (span.weights.empty()) span.weights.push_back(1.0);
    }
    return spans;
}

using Channels = std::array<double, 3>;

void Add(Channels& sum, QRgb pixel, double weight) {
    sum[0] += qRed(pixel) * weight;
    sum[1] += qGreen(pixel) * weight;
    sum[2] += qBlue(pixel) * weight;
}

int Channel(double value) {
    // Adding 0.5 before the cut rounds to the nearest value: 127.6 becomes 128.
    return std::clamp(int(value + 0.5), 0, 255);
}

}  // namespace

QImage AreaScaled(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    // RGB32 stores each pixel as one QRgb, which the scan-line casts below depend on.
    const QImage from = source.convertToFormat(QImage::Format_RGB32);
    const std::vector<Span> columns = Spans(from.width(), size.width());
    const std::vector<Span> rows = Spans(from.height(), size.height());

    // Rows first: each source row averaged across, then the results averaged down.
    std::vector<Channels> across(static_cast<std::size_t>(from.height()) *
                                 std::size_t(size.width()));
    for (int y = 0; y < from.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const Span& span = columns[std::size_t(x)];
            Channels sum{};
            for (std::size_t i = 0; i < span.weights.size(); ++i)
                Add(sum, line[span.first + int(i)], span.weights[i]);
            across[std::size_t(y) * std::size_t(size.width()) + std::size_t(x)] = sum;
        }
    }
    QImage scaled(size, QImage::Format_RGB32);
    // QImage is null when its memory could not be allocated.
    if (scaled.isNull()) return {};
    for (int y = 0; y < size.height(); ++y) {
        const Span& span = rows[std::size_t(y)];
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            Channels sum{};
            for (std::size_t i = 0; i < span.weights.size(); ++i) {
                const Channels& part =
                    across[std::size_t(span.first + int(i)) * std::size_t(size.width()) +
                           std::size_t(x)];
                for (std::size_t c = 0; c < 3; ++c) sum[c] += part[c] * span.weights[i];
            }
            line[x] = qRgb(Channel(sum[0]), Channel(sum[1]), Channel(sum[2]));
        }
    }
    return scaled;
}
