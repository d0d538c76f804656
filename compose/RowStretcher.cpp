#include "RowStretcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace murvo::compose {

namespace {

// Two 8-bit channels at a time: (a * (256 - w) + b * w) / 256 for each byte.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = (((a & 0xff00ffu) * (256 - w) + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag = (((a >> 8) & 0xff00ffu) * (256 - w) + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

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
    for (int x = 0, width = to_.width(); x < width; ++x) {
        const Tap& column = columns_[size_t(x)];
        out[x] = mix(source[column.first], source[column.second], column.near);
    }
}

}  // namespace murvo::compose
