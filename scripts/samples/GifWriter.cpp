#include "scripts/samples/GifWriter.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <cstdint>
#include <vector>

namespace murvo::samples {
namespace {

// Codes are 12 bits at most. Like giflib, the table is cleared one entry
// before it is completely full, since some decoders mishandle code 4095.
constexpr int kClearAt = 4095;

// Packs codes least significant bit first and cuts the bytes into data
// sub-blocks of at most 255 bytes, as the format wants them.
class CodeStream {
public:
    explicit CodeStream(QByteArray& out) : out_(out) {}

    void put(int code, int width) {
        bits_ |= std::uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            pushByte(char(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }

    void finish() {
        if (count_ > 0) pushByte(char(bits_ & 0xff));
        flushBlock();
        out_.append('\0');  // block terminator
    }

private:
    void pushByte(char b) {
        block_[blockSize_++] = b;
        if (blockSize_ == 255) flushBlock();
    }

    void flushBlock() {
        if (blockSize_ == 0) return;
        out_.append(char(blockSize_));
        out_.append(block_.data(), blockSize_);
        blockSize_ = 0;
    }

    QByteArray& out_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
    std::array<char, 255> block_{};
    int blockSize_ = 0;
};

// The string table: (prefix code, next index) -> code, open addressing.
// 8192 slots keep it at most half full.
class CodeTable {
public:
    CodeTable() : keys_(kSlots), codes_(kSlots) { clear(); }

    void clear() { std::fill(keys_.begin(), keys_.end(), kEmpty); }

    // The code for prefix+index, or -1; slot receives where to insert it.
    int find(int prefix, int index, int& slot) const {
        const std::uint32_t key = (std::uint32_t(prefix) << 8) | std::uint32_t(index);
        std::uint32_t s = (key * 2654435761u) >> (32 - kSlotBits);
        while (keys_[s] != kEmpty) {
            if (keys_[s] == key) return codes_[s];
            s = (s + 1) & (kSlots - 1);
        }
        slot = int(s);
        return -1;
    }

    void insert(int slot, int prefix, int index, int code) {
        keys_[slot] = (std::uint32_t(prefix) << 8) | std::uint32_t(index);
        codes_[slot] = std::uint16_t(code);
    }

private:
    static constexpr int kSlotBits = 13;
    static constexpr int kSlots = 1 << kSlotBits;
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint16_t> codes_;
};

void putWord(QByteArray& out, int v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void compress(const QImage& image, int minCodeSize, QByteArray& out) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    CodeTable table;
    CodeStream stream(out);
    int width = minCodeSize + 1;
    int next = endCode + 1;

    stream.put(clearCode, width);
    int prefix = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int index = row[x];
            if (prefix < 0) {
                prefix = index;
                continue;
            }
            int slot = 0;
            const int code = table.find(prefix, index, slot);
            if (code >= 0) {
                prefix = code;
                continue;
            }
            stream.put(prefix, width);
            table.insert(slot, prefix, index, next++);
            // The decoder adds its entry one code later, so it widens its
            // codes once the entry numbered 2^width exists.
            if (next - 1 == (1 << width) && width < 12) ++width;
            if (next == kClearAt) {
                stream.put(clearCode, width);
                table.clear();
                width = minCodeSize + 1;
                next = endCode + 1;
            }
            prefix = index;
        }
    }
    stream.put(prefix, width);
    // The decoder adds an entry for that last code too (unless it follows a
    // clear), which may widen the end code by one bit.
    if (next > endCode + 1 && next == (1 << width) && width < 12) ++width;
    stream.put(endCode, width);
    stream.finish();
}

}  // namespace

QByteArray encodeGif(const QImage& indexed) {
    if (indexed.format() != QImage::Format_Indexed8 || indexed.isNull()) return {};
    const int colours = indexed.colorCount();
    if (colours < 1 || colours > 256) return {};
    if (indexed.width() > 0xffff || indexed.height() > 0xffff) return {};
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            if (row[x] >= colours) return {};
    }

    int tableBits = 1;
    while ((1 << tableBits) < colours) ++tableBits;
    const int minCodeSize = tableBits < 2 ? 2 : tableBits;

    QByteArray out;
    out.reserve(indexed.width() * indexed.height() / 2 + 1024);
    out.append("GIF89a", 6);
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    // Global table present, colour resolution and table size both tableBits.
    out.append(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    out.append('\0');  // background colour index
    out.append('\0');  // square pixels
    const QList<QRgb> palette = indexed.colorTable();
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < colours ? palette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }

    out.append(',');  // image descriptor
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, indexed.width());
    putWord(out, indexed.height());
    out.append('\0');  // no local table, not interlaced
    out.append(char(minCodeSize));
    compress(indexed, minCodeSize, out);
    out.append(';');  // trailer
    return out;
}

bool writeGif(const QImage& indexed, const QString& path) {
    const QByteArray data = encodeGif(indexed);
    if (data.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(data) != data.size()) return false;
    return file.commit();
}

}  // namespace murvo::samples
