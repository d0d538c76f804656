// The sample wallpaper library that the build lays out in the program folder,
// and the GIF encoder that writes part of it.

#include "scripts/samples/GifWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace murvo::samples {
namespace {

std::uint32_t le32(const QByteArray& b, int at) {
    return std::uint32_t(uchar(b[at])) | std::uint32_t(uchar(b[at + 1])) << 8 | std::uint32_t(uchar(b[at + 2])) << 16 |
           std::uint32_t(uchar(b[at + 3])) << 24;
}
int le16(const QByteArray& b, int at) { return uchar(b[at]) | uchar(b[at + 1]) << 8; }

// The file is whole: its header says what it is, and it ends where its
// format says it ends (a truncated JPEG or GIF still decodes, only partly).
QString wholeFileProblem(const QByteArray& data, const QByteArray& format) {
    if (format == "bmp") {
        if (!data.startsWith("BM") || data.size() < 54) return "no bitmap header";
        if (le32(data, 2) != std::uint32_t(data.size())) return "size in the header differs from the file size";
        if (le16(data, 28) != 24) return "not 24 bits per pixel";
    } else if (format == "jpeg") {
        if (!data.startsWith("\xff\xd8") || !data.endsWith("\xff\xd9")) return "no start or end marker";
    } else if (format == "gif") {
        if (!data.startsWith("GIF89a") || !data.endsWith(";")) return "no GIF89a header or trailer";
    }
    return {};
}

TEST(SamplePictures, FolderHoldsAVariedLibraryOfWholePictures) {
    const QDir folder(QString::fromUtf8(MURVO_SAMPLES_DIR));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 6) << folder.path().toStdString();

    QSet<QByteArray> formats;
    int landscapes = 0, portraits = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The program lists a file by exactly these four last characters.
        const QString ending = name.right(4);
        const QByteArray expected = ending == ".bmp" ? "bmp" : ending == ".jpg" ? "jpeg" : ending == ".gif" ? "gif" : "";
        ASSERT_FALSE(expected.isEmpty()) << "not listed by the program";

        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_EQ(wholeFileProblem(data, expected).toStdString(), "");

        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), expected);
        const QSize declared = reader.size();
        const QImage picture = reader.read();
        ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(picture.size(), declared);
        // Wallpaper sized: the short side fills at least a 1080-line screen.
        EXPECT_GE(std::min(picture.width(), picture.height()), 1080);

        // A real picture, not a flat or nearly flat fill: many colours on a coarse grid.
        QSet<QRgb> colours;
        for (int gy = 0; gy < 48; ++gy)
            for (int gx = 0; gx < 48; ++gx)
                colours.insert(picture.pixel(gx * picture.width() / 48, gy * picture.height() / 48));
        EXPECT_GE(colours.size(), 120);

        formats.insert(expected);
        if (picture.width() > picture.height()) ++landscapes;
        if (picture.height() > picture.width()) ++portraits;
    }
    EXPECT_EQ(formats, (QSet<QByteArray>{"bmp", "jpeg", "gif"}));
    EXPECT_GE(landscapes, 1);
    EXPECT_GE(portraits, 1);
}

// An independent, strict reader of the files encodeGif makes: one image at
// the origin, a global table, and an LZW stream that starts with a clear
// code, ends with the end code in the code width the decoder expects there,
// and carries exactly one index per pixel.
struct StrictGif {
    int width = 0, height = 0;
    QList<QRgb> palette;
    std::vector<uchar> indices;
    std::string error;
};

StrictGif readStrict(const QByteArray& gif) {
    StrictGif out;
    auto fail = [&](const char* why) {
        out.error = why;
        return out;
    };
    if (gif.size() < 13 || !gif.startsWith("GIF89a")) return fail("header");
    out.width = le16(gif, 6);
    out.height = le16(gif, 8);
    const int packed = uchar(gif[10]);
    if (!(packed & 0x80)) return fail("no global table");
    const int tableSize = 2 << (packed & 7);
    int at = 13;
    if (gif.size() < at + 3 * tableSize + 11) return fail("short table");
    for (int i = 0; i < tableSize; ++i, at += 3) out.palette.append(qRgb(uchar(gif[at]), uchar(gif[at + 1]), uchar(gif[at + 2])));
    if (gif[at] != ',' || le16(gif, at + 1) != 0 || le16(gif, at + 3) != 0 || le16(gif, at + 5) != out.width ||
        le16(gif, at + 7) != out.height || gif[at + 9] != 0)
        return fail("image descriptor");
    at += 10;
    const int minCode = uchar(gif[at++]);
    if (minCode < 2 || minCode > 8 || (1 << minCode) < tableSize) return fail("minimum code size");

    QByteArray stream;
    while (true) {
        if (at >= gif.size()) return fail("blocks run past the end");
        const int n = uchar(gif[at++]);
        if (n == 0) break;
        stream.append(gif.mid(at, n));
        at += n;
    }
    if (at != gif.size() - 1 || gif[at] != ';') return fail("trailer");

    // The table as prefix links: entry i is entry prefix[i] followed by last[i].
    const int clear = 1 << minCode, end = clear + 1;
    std::vector<int> prefix(4096, -1), length(4096, 1);
    std::vector<uchar> last(4096, 0), first(4096, 0);
    for (int i = 0; i < clear; ++i) last[i] = first[i] = uchar(i);
    int next = clear + 2;
    int width = minCode + 1;
    long long bit = 0;
    const long long bits = stream.size() * 8LL;
    auto readCode = [&]() {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            if (bit < bits && (uchar(stream[int(bit / 8)]) >> (bit % 8)) & 1) code |= 1 << i;
        return code;
    };
    auto append = [&](int code) {
        const std::size_t start = out.indices.size();
        out.indices.resize(start + length[code]);
        for (int c = code, i = length[code] - 1; i >= 0; c = prefix[c], --i) out.indices[start + i] = last[c];
    };
    if (readCode() != clear) return fail("no clear code first");
    int previous = -1;
    while (true) {
        if (bit + width > bits) return fail("stream ends without the end code");
        const int code = readCode();
        if (code == clear) {
            next = clear + 2;
            width = minCode + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code >= clear) return fail("string code right after a clear");
            append(code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next == 4096)) return fail("code not in the table");
        const uchar head = code == next ? first[previous] : first[code];
        if (next < 4096) {
            prefix[next] = previous;
            last[next] = head;
            first[next] = first[previous];
            length[next] = length[previous] + 1;
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
        append(code);
        previous = code;
    }
    if (bits - bit >= 8) return fail("data after the end code");
    if (out.indices.size() != std::size_t(out.width) * std::size_t(out.height)) return fail("pixel count");
    return out;
}

// Deterministic pixel patterns, so every failure can be reproduced.
std::uint32_t scramble(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

QImage indexed(int w, int h, int colours, int (*index)(int x, int y, int colours)) {
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> palette;
    // Distinct colours, so a decoded colour names its index.
    for (int i = 0; i < colours; ++i) palette.append(qRgb(i, 255 - i, (i * 37) & 0xff));
    image.setColorTable(palette);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.scanLine(y)[x] = uchar(index(x, y, colours));
    return image;
}

void expectRoundTrip(const QImage& image, const std::string& label) {
    SCOPED_TRACE(label);
    const QByteArray gif = encodeGif(image);
    ASSERT_FALSE(gif.isEmpty());

    const StrictGif strict = readStrict(gif);
    ASSERT_EQ(strict.error, "");
    ASSERT_EQ(QSize(strict.width, strict.height), image.size());
    for (int i = 0; i < image.colorCount(); ++i) ASSERT_EQ(strict.palette[i], image.color(i)) << "palette entry " << i;
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (strict.indices[std::size_t(y) * image.width() + x] != image.pixelIndex(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels differ in the strict reading";

    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    const QImage qt = reader.read();
    ASSERT_FALSE(qt.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(qt.size(), image.size());
    wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((qt.pixel(x, y) & 0xffffff) != (image.color(image.pixelIndex(x, y)) & 0xffffff)) ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels differ in Qt's reading";
}

TEST(GifWriter, RoundTripsEveryPixel) {
    struct Case {
        const char* label;
        int width, height, colours;
        int (*index)(int x, int y, int colours);
    };
    const Case cases[] = {
        {"one pixel, one colour", 1, 1, 1, [](int, int, int) { return 0; }},
        {"two colours, smallest code size", 7, 3, 2, [](int x, int y, int) { return (x + y) % 2; }},
        {"three colours, table padded to four", 5, 5, 3, [](int x, int y, int c) { return (x * y) % c; }},
        {"seventeen colours, table padded to 32", 33, 9, 17, [](int x, int y, int c) { return (x + 3 * y) % c; }},
        {"every colour of a full table", 256, 4, 256, [](int x, int, int) { return x; }},
        {"one long row", 1000, 1, 16, [](int x, int, int c) { return int(scramble(x) % c); }},
        {"one tall column", 1, 700, 16, [](int, int y, int c) { return int(scramble(y) % c); }},
        // Long runs make long strings, so codes grow to 12 bits with few clears.
        {"large flat areas", 300, 200, 4, [](int x, int y, int) { return (x / 40 + y / 25) % 4; }},
        // Noise needs far more than 4096 codes: the table fills and is cleared many times.
        {"noise over a full palette", 160, 120, 256, [](int x, int y, int c) { return int(scramble(y * 160 + x) % c); }},
        {"noise over four colours", 256, 256, 4, [](int x, int y, int c) { return int(scramble(y * 977 + x) % c); }},
    };
    for (const Case& c : cases) expectRoundTrip(indexed(c.width, c.height, c.colours, c.index), c.label);
}

// The end code's width depends on whether the last code filled a power of
// two of the table; every length from one pixel to beyond the first clear
// puts the end of the stream at every such point once.
TEST(GifWriter, EveryStreamLengthEndsCleanly) {
    for (const auto& [colours, longest] : {std::pair{4, 3000}, std::pair{256, 5000}}) {
        const QImage row = indexed(longest, 1, colours, [](int x, int, int c) { return int(scramble(x * 31) % c); });
        for (int length = 1; length <= row.width(); ++length) {
            const QImage part = row.copy(0, 0, length, 1);
            const StrictGif strict = readStrict(encodeGif(part));
            ASSERT_EQ(strict.error, "") << colours << " colours, " << length << " pixels";
            for (int x = 0; x < length; ++x)
                ASSERT_EQ(strict.indices[x], part.pixelIndex(x, 0)) << colours << " colours, " << length << " pixels";
        }
    }
}

TEST(GifWriter, RefusesImagesTheFormatCannotHold) {
    QImage outOfTable = indexed(4, 4, 3, [](int, int, int) { return 0; });
    outOfTable.scanLine(2)[1] = 3;  // an index past the colour table
    QImage noTable(4, 4, QImage::Format_Indexed8);
    noTable.fill(0);
    struct Case {
        const char* label;
        QImage image;
    };
    const Case cases[] = {
        {"null image", QImage()},
        {"true-colour image", QImage(4, 4, QImage::Format_RGB32)},
        {"index past the colour table", outOfTable},
        {"no colour table", noTable},
        {"wider than 65535", indexed(65536, 1, 2, [](int, int, int) { return 0; })},
    };
    for (const Case& c : cases) EXPECT_TRUE(encodeGif(c.image).isEmpty()) << c.label;

    QTemporaryDir dir;
    const QImage good = indexed(2, 2, 2, [](int x, int, int) { return x; });
    EXPECT_FALSE(writeGif(good, dir.filePath("missing/a.gif"))) << "folder does not exist";
    EXPECT_FALSE(writeGif(outOfTable, dir.filePath("bad.gif")));
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.gif")));
    ASSERT_TRUE(writeGif(good, dir.filePath("good.gif")));
    QFile written(dir.filePath("good.gif"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), encodeGif(good));
}

}  // namespace
}  // namespace murvo::samples
