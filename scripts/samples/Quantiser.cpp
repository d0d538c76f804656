/*
 * Turns a picture into an Indexed8 image in two passes over its pixels. The first sorts them into
 * a coarse colour histogram, whose occupied region is cut into boxes until there are enough, and
 * the mean colour of each box becomes a palette entry. The second walks the rows, adds the error
 * carried over from earlier pixels, looks up the closest entry and hands the new error on. Palette
 * choice and lookup share the same channel weights, so both judge colour differences alike. The
 * lookup copies the palette when constructed and caches its candidates, so the palette must be
 * final by then.
 */
#include "scripts/samples/Quantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace murvo::samples {
namespace {

constexpr int kBits = 6;  // histogram precision per channel
constexpr int kSide = 1 << kBits;
constexpr std::array<int, 3> kWeight = {3, 4, 2};  // the eye's sensitivity to r, g, b
// A pixel receives at most 7 + 3 + 5 + 1 sixteenths of such errors from its neighbours, so the
// correction added to it stays within 40 as well.
constexpr float kMaxError = 40.f;                   // per channel and pixel

// The sums keep full 8-bit values although the bins are 4 levels wide, so a mean is finer than the
// histogram's grid.
struct Bin {
    std::uint32_t count = 0;
    std::array<std::uint64_t, 3> sum{};
};

struct Box {
    std::array<int, 3> lo{};
    std::array<int, 3> hi{};  // inclusive
    std::uint64_t count = 0;
};

int binIndex(int r, int g, int b) { return (r * kSide + g) * kSide + b; }

class Histogram {
public:
    // Reads scan lines as QRgb, so the image must be in a 32-bit format.
    explicit Histogram(const QImage& rgb) : bins_(kSide * kSide * kSide) {
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const int c[3] = {qRed(row[x]), qGreen(row[x]), qBlue(row[x])};
                // Dropping the low 2 bits puts the values 200 to 203 together in slot 50.
                Bin& bin = bins_[binIndex(c[0] >> (8 - kBits), c[1] >> (8 - kBits), c[2] >> (8 - kBits))];
                ++bin.count;
                for (int k = 0; k < 3; ++k) bin.sum[k] += c[k];
            }
        }
    }

    template <typename F>
    void forEach(const Box& box, F f) const {
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const Bin& bin = bins_[binIndex(r, g, b)];
                    if (bin.count) f(std::array<int, 3>{r, g, b}, bin);
                }
    }

    // Tightens the box around its occupied bins and counts its pixels.
    void shrink(Box& box) const {
        // Without occupied bins the result stays inverted, lo at 64 and hi at -1, which forEach
        // skips and score rates 0. The box is replaced only after the walk, because its bounds
        // steer the loops.
        Box tight;
        tight.lo = {kSide, kSide, kSide};
        tight.hi = {-1, -1, -1};
        forEach(box, [&](const std::array<int, 3>& at, const Bin& bin) {
            for (int k = 0; k < 3; ++k) {
                tight.lo[k] = std::min(tight.lo[k], at[k]);
                tight.hi[k] = std::max(tight.hi[k], at[k]);
            }
            tight.count += bin.count;
        });
        box = tight;
    }

    QRgb mean(const Box& box) const {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t count = 0;
        forEach(box, [&](const std::array<int, 3>&, const Bin& bin) {
            for (int k = 0; k < 3; ++k) sum[k] += bin.sum[k];
            count += bin.count;
        });
        if (count == 0) return qRgb(0, 0, 0);
        // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3, not
        // 2.
        return qRgb(int((sum[0] + count / 2) / count), int((sum[1] + count / 2) / count),
                    int((sum[2] + count / 2) / count));
    }

    // Splits along the widest weighted axis where half of the pixels lie on each side.
    bool split(Box& box, Box& other) const {
        int axis = 0;
        int best = -1;
        for (int k = 0; k < 3; ++k) {
            // Extents of 10, 8 and 12 bins weigh 30, 32 and 24, so green is cut although blue is
            // longer. If no axis spans more than one bin, best stays -1 and the box is left alone.
            const int extent = (box.hi[k] - box.lo[k]) * kWeight[k];
            if (box.hi[k] > box.lo[k] && extent > best) {
                best = extent;
                axis = k;
            }
        }
        if (best < 0) return false;
        std::vector<std::uint64_t> slice(kSide, 0);
        forEach(box, [&](const std::array<int, 3>& at, const Bin& bin) { slice[at[axis]] += bin.count; });
        std::uint64_t seen = 0;
        int cut = box.lo[axis];
        // Stopping short of hi leaves at least one slice for the other half. With slices of 2, 1,
        // 1 and 6 pixels the half is never reached, and the cut falls after the third. In a shrunk
        // box both end slices are occupied, so neither half is empty.
        for (int v = box.lo[axis]; v < box.hi[axis]; ++v) {
            seen += slice[v];
            cut = v;
            if (seen * 2 >= box.count) break;
        }
        other = box;
        box.hi[axis] = cut;
        other.lo[axis] = cut + 1;
        shrink(box);
        shrink(other);
        return true;
    }

private:
    std::vector<Bin> bins_;
};

// Many pixels spread over a wide range are worth splitting first. A box of a single bin scores 0
// however many pixels it holds, which ends the cutting early for pictures with few colours.
double score(const Box& box) {
    double extent = 0;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, double((box.hi[k] - box.lo[k]) * kWeight[k]));
    return extent == 0 ? 0 : double(box.count) * extent;
}

QList<QRgb> medianCut(const QImage& rgb, int colours) {
    const Histogram histogram(rgb);
    std::vector<Box> boxes(1);
    boxes[0].hi = {kSide - 1, kSide - 1, kSide - 1};
    histogram.shrink(boxes[0]);
    while (int(boxes.size()) < colours) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return score(a) < score(b); });
        if (score(*widest) == 0) break;
        Box other;
        if (!histogram.split(*widest, other)) break;
        // Appended only after the split, since growing the vector may invalidate the iterator to
        // the widest box.
        boxes.push_back(other);
    }
    QList<QRgb> palette;
    for (const Box& box : boxes) palette.append(histogram.mean(box));
    return palette;
}

// Nearest palette entry of a 24-bit colour. The colour cube is cut into cells; each cell keeps the few entries that
// can be nearest to some colour inside it (those not farther from the cell
// than the best entry's farthest corner), built when first needed.
class Nearest {
public:
    explicit Nearest(const QList<QRgb>& palette) : cells_(kCells * kCells * kCells) {
        for (const QRgb c : palette) entries_.push_back({qRed(c), qGreen(c), qBlue(c)});
    }

    int operator()(int r, int g, int b) { return search({r, g, b}); }

private:
    static constexpr int kCellBits = 2;
    static constexpr int kCells = 256 >> kCellBits;

    static int distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d += kWeight[k] * (a[k] - b[k]) * (a[k] - b[k]);
        return d;
    }

    // An empty list means not built yet: the entry that sets the bound always passes its own test,
    // so a built list has at least one index as long as the palette has an entry.
    const std::vector<int>& candidates(const std::array<int, 3>& want) {
        const std::array<int, 3> cell = {want[0] >> kCellBits, want[1] >> kCellBits, want[2] >> kCellBits};
        std::vector<int>& list = cells_[(cell[0] * kCells + cell[1]) * kCells + cell[2]];
        if (!list.empty()) return list;
        std::vector<int> nearest(entries_.size()), farthest(entries_.size());
        int bound = INT32_MAX;
        for (int i = 0; i < int(entries_.size()); ++i) {
            int dmin = 0, dmax = 0;
            for (int k = 0; k < 3; ++k) {
                const int lo = cell[k] << kCellBits, hi = lo + (1 << kCellBits) - 1, v = entries_[i][k];
                // These are the gaps to the cell's nearest and farthest edge. Slot 10 covers 40 to
                // 43, so an entry at 50 has gaps of 7 and 10, which on red add 3 * 49 = 147 to
                // dmin and 300 to dmax.
                const int below = v < lo ? lo - v : (v > hi ? v - hi : 0);
                const int above = std::max(std::abs(v - lo), std::abs(v - hi));
                dmin += kWeight[k] * below * below;
                dmax += kWeight[k] * above * above;
            }
            nearest[i] = dmin;
            bound = std::min(bound, dmax);
        }
        for (int i = 0; i < int(entries_.size()); ++i)
            if (nearest[i] <= bound) list.push_back(i);
        return list;
    }

    // Candidates are in ascending order and the comparison is strict, so the lowest index wins a
    // tie.
    int search(const std::array<int, 3>& want) {
        int best = 0, bestDistance = INT32_MAX;
        for (const int i : candidates(want)) {
            const int d = distance(entries_[i], want);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

    std::vector<std::array<int, 3>> entries_;
    std::vector<std::vector<int>> cells_;
};

}  // namespace

QImage quantise(const QImage& picture, int colours) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Pixel indices are single bytes, hence the limit of 256. The palette may come out shorter
    // than asked for, but it has at least one entry.
    const QList<QRgb> palette = medianCut(rgb, std::clamp(colours, 2, 256));
    Nearest nearest(palette);

    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    const int w = rgb.width();
    // Errors of this row and the next, with a guard cell at each end.
    std::vector<std::array<float, 3>> here(w + 2), below(w + 2);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        // After the swap this buffer still holds the errors of the row just finished, so it must
        // be cleared before it collects new ones.
        std::fill(below.begin(), below.end(), std::array<float, 3>{});
        // Alternate directions so the diffusion leaves no diagonal grain.
        const bool forward = (y % 2) == 0;
        const int step = forward ? 1 : -1;
        for (int i = 0; i < w; ++i) {
            const int x = forward ? i : w - 1 - i;
            // Shifted by one for the guard cells, so c - 1 and c + 1 stay in range at both picture
            // edges; what lands in a guard is dropped.
            const int c = x + 1;
            const float want[3] = {qRed(src[x]) + here[c][0], qGreen(src[x]) + here[c][1], qBlue(src[x]) + here[c][2]};
            int v[3];
            for (int k = 0; k < 3; ++k) v[k] = std::clamp(int(std::lround(want[k])), 0, 255);
            const int index = nearest(v[0], v[1], v[2]);
            dst[x] = uchar(index);
            const QRgb got = palette[index];
            // Diffuse the error of the colour actually asked for, clamped, so
            // that colours outside the palette's reach cannot pile up errors.
            float err[3] = {float(v[0] - qRed(got)), float(v[1] - qGreen(got)), float(v[2] - qBlue(got))};
            for (float& e : err) e = std::clamp(e, -kMaxError, kMaxError);
            for (int k = 0; k < 3; ++k) {
                // The offsets follow step, so the 7/16 share goes to the pixel visited next in
                // either direction. An error of 16 is passed on as 7, 3, 5 and 1, which loses
                // nothing inside the picture.
                here[c + step][k] += err[k] * (7.f / 16);
                below[c - step][k] += err[k] * (3.f / 16);
                below[c][k] += err[k] * (5.f / 16);
                below[c + step][k] += err[k] * (1.f / 16);
            }
        }
        std::swap(here, below);
    }
    return out;
}

}  // namespace murvo::samples
