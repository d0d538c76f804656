#include "RowStretcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace murvo::compose {

namespace {

// Two 8-bit channels at a time: (a * (256 - w) + b * w) / 256 for each byte.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = (((a & 0xff00ffu) * (256 - w) + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag = (((a >> 8) & 0xff00ffu) * (256 - w) + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

#if defined(__SSE2__)
// Four destination pixels at a time: both samples of each widened to 16 bits
// a channel, weighted, summed (at most 255 * 256, so no overflow) and packed
// back. The samples themselves are fetched one by one: they lie wherever the
// columns' taps point.
int mixColumnsFour(const uint32_t* source, const RowStretcher::Tap* taps, const uint16_t* weights, int width,
                   uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const RowStretcher::Tap* t = taps + x;
        const __m128i first = _mm_set_epi32(int(source[t[3].first]), int(source[t[2].first]),
                                            int(source[t[1].first]), int(source[t[0].first]));
        const __m128i second = _mm_set_epi32(int(source[t[3].second]), int(source[t[2].second]),
                                             int(source[t[1].second]), int(source[t[0].second]));
        // Each pixel's weight for its four channels: pixels 0 and 1, then 2 and 3.
        const __m128i nearLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * x));
        const __m128i nearHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * x + 8));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(first, zero), _mm_sub_epi16(full, nearLow)),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(second, zero), nearLow));
        const __m128i high =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(first, zero), _mm_sub_epi16(full, nearHigh)),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(second, zero), nearHigh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
    }
    return x;
}
#endif

// Byte by byte over whole rows, which the compiler turns into vector code.
void mixRows(const uint8_t* a, const uint8_t* b, uint32_t w, uint8_t* out, int bytes) {
    const uint32_t keep = 256 - w;
    for (int i = 0; i < bytes; ++i) out[i] = uint8_t((a[i] * keep + b[i] * w) >> 8);
}

}  // namespace

std::vector<RowStretcher::Tap> RowStretcher::taps(int from, int to) {
    std::vector<Tap> result(size_t(std::max(to, 0)));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double at = (i + 0.5) * step - 0.5;
        Tap& tap = result[size_t(i)];
        if (at <= 0) {
            tap = {0, 0, 0};
        } else if (at >= from - 1) {
            tap = {from - 1, from - 1, 0};
        } else {
            const int first = int(at);
            tap = {first, first + 1, uint32_t(std::lround((at - first) * 256))};
        }
    }
    return result;
}

RowStretcher::RowStretcher(QSize from, QImage& to)
    : from_(from), to_(to), columns_(taps(from.width(), to.width())), lines_(taps(from.height(), to.height())) {
    for (auto& row : rows_) row.resize(size_t(from.width()));
    blended_.resize(size_t(from.width()));
    // Each column's weight once for each of its four channels.
    columnWeights_.reserve(columns_.size() * 4);
    for (const Tap& column : columns_) columnWeights_.insert(columnWeights_.end(), 4, uint16_t(column.near));
}

void RowStretcher::rowDone() {
    ++next_;
    const int newest = next_ - 1;
    while (drawn_ < to_.height() && lines_[size_t(drawn_)].second <= newest) drawRow(drawn_++);
}

void RowStretcher::drawRow(int y) {
    const Tap& line = lines_[size_t(y)];
    const uint32_t* upper = rows_[line.first & 1].data();
    const uint32_t* lower = rows_[line.second & 1].data();
    auto* out = reinterpret_cast<uint32_t*>(to_.scanLine(y));
    const uint32_t* source = upper;
    if (line.near != 0 && line.first != line.second) {
        // Straight into the destination when no column needs resampling.
        uint32_t* into = from_.width() == to_.width() ? out : blended_.data();
        mixRows(reinterpret_cast<const uint8_t*>(upper), reinterpret_cast<const uint8_t*>(lower), line.near,
                reinterpret_cast<uint8_t*>(into), from_.width() * 4);
        if (into == out) return;
        source = into;
    }
    if (from_.width() == to_.width()) {
        std::memcpy(out, source, size_t(from_.width()) * 4);
        return;
    }
    int x = 0;
#if defined(__SSE2__)
    x = mixColumnsFour(source, columns_.data(), columnWeights_.data(), to_.width(), out);
#endif
    for (int width = to_.width(); x < width; ++x) {
        const Tap& column = columns_[size_t(x)];
        out[x] = mix(source[column.first], source[column.second], column.near);
    }
}

}  // namespace murvo::compose
