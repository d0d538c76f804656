#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace murvo::compose {

// Stretches a picture that arrives one row at a time, top to bottom, over a
// destination of another size (Format_RGB32, opaque): bilinear, sampled at
// pixel centres with the edges held, as Qt's smooth transform does. Only two
// source rows are ever kept, so a decoder can feed it without the whole
// picture in memory.
class RowStretcher {
public:
    // `to` must stay alive, unshared and unresized until the last row is in.
    RowStretcher(QSize from, QImage& to);

    // Where the next source row goes: from.width() pixels.
    uchar* nextRow() { return reinterpret_cast<uchar*>(rows_[next_ & 1].data()); }
    // The row handed out by nextRow() is written: every destination row it
    // completes is drawn.
    void rowDone();
    // Every destination row has been drawn.
    bool finished() const { return drawn_ == to_.height(); }

    struct Tap {
        int first;      // source index of the left (upper) sample
        int second;     // the right (lower) one, the same at an edge
        uint32_t near;  // weight of the second, 0 to 256
    };
private:
    static std::vector<Tap> taps(int from, int to);
    void drawRow(int y);

    QSize from_;
    QImage& to_;
    std::vector<Tap> columns_, lines_;
    std::vector<uint16_t> columnWeights_;
    std::vector<uint32_t> rows_[2];  // source rows `next_ - 1` and `next_ - 2`, by their parity
    std::vector<uint32_t> blended_;  // one source-wide row between the two kept ones
    int next_ = 0;                   // source rows received
    int drawn_ = 0;                  // destination rows drawn
};

}  // namespace murvo::compose
