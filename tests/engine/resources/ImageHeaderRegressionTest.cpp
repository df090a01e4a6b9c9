// Picture headers that real-world files and the formats' own test suites
// showed: broken ones were given a size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "engine/resources/ImageHeader.h"
#include "engine/resources/TextureCache.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Texture2D;
using engine::TextureCache;

// Both helpers write the highest byte first, as PNG and JPEG store numbers. The braced list keeps
// zero bytes, which a C string would end at: be32(13) is 0, 0, 0, 13.
std::string be32(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string be16(uint16_t v) { return std::string{char(v >> 8), char(v)}; }

// The defaults form a valid 12x7 picture with 8-bit RGBA samples, so a case has to name just the
// fields it changes.
struct Ihdr {
    uint32_t width = 12;
    uint32_t height = 7;
    uint8_t depth = 8;
    uint8_t colour = 6;
    uint8_t compression = 0;
    uint8_t filter = 0;
    uint8_t interlace = 0;
    uint32_t crcFlip = 0;  // XORed into the header's CRC
};

// Signature and IHDR chunk, then an empty IDAT and IEND (never read).
std::string png(const Ihdr& h) {
    // The chunk starts at its type, not its length, because the CRC covers type and data but
    // leaves the length out.
    std::string chunk = "IHDR" + be32(h.width) + be32(h.height);
    chunk += std::string{char(h.depth), char(h.colour), char(h.compression), char(h.filter), char(h.interlace)};
    // Computed from the fields as changed by the case. A bad depth or colour therefore carries a
    // matching CRC and must be refused for its own sake.
    const uint32_t crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size())));
    // Both literals contain bytes that need an explicit length, 8 and 24, or the zeros in the
    // second would cut it short. The header ends at 8 + 4 + 17 + 4 = 33 bytes.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc ^ h.crcFlip) +
           std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e\0\0\0\0IEND\xae\x42\x60\x82", 24);
}

// The defaults give a valid baseline frame of 40x30 with three components.
struct Sof {
    uint8_t marker = 0xC0;
    uint16_t width = 40;
    uint16_t height = 30;
    uint8_t components = 3;
    int lengthDelta = 0;  // added to the segment length field
};

// SOI, a JFIF APP0 segment, the frame header and a few bytes after it.
std::string jpeg(const Sof& f) {
    // These are the start marker and the APP0 marker. The length 16 below counts its own two bytes
    // and the 14 that follow, so the frame header begins at byte 2 + 2 + 16 = 20.
    std::string out("\xff\xd8\xff\xe0", 4);
    out += be16(16) + std::string("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14);
    // The length counts itself, the precision, both dimensions and the component count, 8 bytes in
    // all, plus three per component: 17 for three. A nonzero lengthDelta makes it disagree with
    // the components.
    out += std::string{char(0xff), char(f.marker)} + be16(uint16_t(8 + 3 * f.components + f.lengthDelta));
    // Height is stored before width here, the reverse of the PNG header.
    out += std::string(1, char(8)) + be16(f.height) + be16(f.width) + std::string(1, char(f.components));
    // Each component takes three bytes: its number, its sampling factors (1x1) and its
    // quantisation table.
    for (int c = 0; c < f.components; ++c) out += std::string{char(c + 1), char(0x11), char(0)};
    return out + std::string("\xff\xc4\0\x02\xff\xd9", 6);
}

// Passes the exact byte count, so a shortened string tests the reader's bounds as a shortened file
// would.
bool sizeOf(const std::string& bytes, int& width, int& height) {
    return engine::readImageSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), width, height);
}

class ImageHeaderRegressionTest : public restest::ResourceTest {
protected:
    TextureCache* cache = TextureCache::getInstance();
    restest::ScratchDir dir;
};

TEST_F(ImageHeaderRegressionTest, HeadersTheFormatsCallBrokenGiveNoSize) {
    struct Case {
        const char* name;
        std::string bytes;
        int width;  // 0: refused
        int height;
    };
    // Applies one change to a default header and encodes it afterwards, so lengths and checksums
    // follow the change unless the case breaks them on purpose.
    auto ihdr = [](auto change) {
        Ihdr h;
        change(h);
        return png(h);
    };
    auto sof = [](auto change) {
        Sof f;
        change(f);
        return jpeg(f);
    };
    // Accepted and refused neighbours stand together to pin the limits: a width of 0x7fffffff
    // passes and 0x80000000 does not, and palette pictures pass with depth 4 but not 16.
    // cut_in_crc.png keeps 32 of the 33 header bytes. cut_in_components.jpg keeps 36 of 39, which
    // ends after the second of three components.
    const Case cases[] = {
        {"rgba.png", png(Ihdr()), 12, 7},
        {"grey1.png", ihdr([](Ihdr& h) { h.colour = 0, h.depth = 1; }), 12, 7},
        {"grey16.png", ihdr([](Ihdr& h) { h.colour = 0, h.depth = 16; }), 12, 7},
        {"rgb16.png", ihdr([](Ihdr& h) { h.colour = 2, h.depth = 16; }), 12, 7},
        {"palette4.png", ihdr([](Ihdr& h) { h.colour = 3, h.depth = 4; }), 12, 7},
        {"greyalpha8.png", ihdr([](Ihdr& h) { h.colour = 4, h.depth = 8; }), 12, 7},
        {"interlaced.png", ihdr([](Ihdr& h) { h.interlace = 1; }), 12, 7},
        {"wide.png", ihdr([](Ihdr& h) { h.width = 0x7fffffff, h.height = 1; }), 0x7fffffff, 1},
        {"crc.png", ihdr([](Ihdr& h) { h.crcFlip = 1; }), 0, 0},
        {"grey3.png", ihdr([](Ihdr& h) { h.colour = 0, h.depth = 3; }), 0, 0},
        {"grey32.png", ihdr([](Ihdr& h) { h.colour = 0, h.depth = 32; }), 0, 0},
        {"rgb4.png", ihdr([](Ihdr& h) { h.colour = 2, h.depth = 4; }), 0, 0},
        {"palette16.png", ihdr([](Ihdr& h) { h.colour = 3, h.depth = 16; }), 0, 0},
        {"greyalpha1.png", ihdr([](Ihdr& h) { h.colour = 4, h.depth = 1; }), 0, 0},
        {"rgba2.png", ihdr([](Ihdr& h) { h.colour = 6, h.depth = 2; }), 0, 0},
        {"colour1.png", ihdr([](Ihdr& h) { h.colour = 1; }), 0, 0},
        {"colour5.png", ihdr([](Ihdr& h) { h.colour = 5; }), 0, 0},
        {"colour7.png", ihdr([](Ihdr& h) { h.colour = 7; }), 0, 0},
        {"compression.png", ihdr([](Ihdr& h) { h.compression = 1; }), 0, 0},
        {"filter.png", ihdr([](Ihdr& h) { h.filter = 1; }), 0, 0},
        {"interlace2.png", ihdr([](Ihdr& h) { h.interlace = 2; }), 0, 0},
        {"height0.png", ihdr([](Ihdr& h) { h.height = 0; }), 0, 0},
        {"huge.png", ihdr([](Ihdr& h) { h.width = 0x80000000u; }), 0, 0},
        {"cut_in_crc.png", png(Ihdr()).substr(0, 32), 0, 0},
        {"baseline.jpg", jpeg(Sof()), 40, 30},
        {"grey.jpg", sof([](Sof& f) { f.components = 1; }), 40, 30},
        {"progressive.jpg", sof([](Sof& f) { f.marker = 0xC2; }), 40, 30},
        {"cmyk.jpg", sof([](Sof& f) { f.components = 4, f.width = 1, f.height = 65535; }), 1, 65535},
        {"no_components.jpg", sof([](Sof& f) { f.components = 0; }), 0, 0},
        {"short_length.jpg", sof([](Sof& f) { f.lengthDelta = -1; }), 0, 0},
        {"long_length.jpg", sof([](Sof& f) { f.lengthDelta = 3; }), 0, 0},
        {"no_lines.jpg", sof([](Sof& f) { f.height = 0; }), 0, 0},
        {"cut_in_components.jpg", jpeg(Sof()).substr(0, 20 + 2 + 10 + 4), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1, a size no case expects, so a reader that reports success without setting
        // the values is caught.
        int width = -1;
        int height = -1;
        EXPECT_EQ(sizeOf(c.bytes, width, height), c.width > 0);
        if (c.width > 0) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }

        // Through a file, as the game loads pictures.
        const std::string path = dir.write(c.name, c.bytes);
        // Created anew for each case, so the empty-log check below sees messages from this load
        // alone.
        testsupport::LogCapture log;
        Texture2D* texture = cache->addImage(path);
        if (c.width > 0) {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->getPixelsWide(), c.width);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(texture, nullptr);
            EXPECT_TRUE(log.contains("texture: unreadable image header: " + path));
        }
    }
}

TEST_F(ImageHeaderRegressionTest, FilesCutShortInsideTheHeaderGiveNoSize) {
    const std::string whole[] = {png(Ihdr()), jpeg(Sof())};
    // The PNG header ends with its CRC at byte 33; the JPEG frame header
    // with its last component at byte 2 + 18 + 2 + 17.
    const size_t headerEnd[] = {33, 39};
    for (int i = 0; i < 2; ++i) {
        int width = 0;
        int height = 0;
        // The bytes up to the end of the header are enough; no picture data is needed to learn the
        // size.
        ASSERT_TRUE(sizeOf(whole[i].substr(0, headerEnd[i]), width, height));
        // Tries each shorter prefix, from no bytes at all to one byte short of the header's end.
        for (size_t length = 0; length < headerEnd[i]; ++length) {
            EXPECT_FALSE(sizeOf(whole[i].substr(0, length), width, height)) << i << ": " << length << " bytes";
        }
    }
}

TEST_F(ImageHeaderRegressionTest, ABrokenHeaderIsTakenLikeAMissingFile) {
    cache->setMissingPolicy(TextureCache::MissingPolicy::Placeholder);
    // Differs from the 12x7 in the header, so the sizes checked below can come from the
    // placeholder alone.
    cache->setPlaceholderSize(20, 10);
    Ihdr h;
    // Flips a single bit of the stored CRC; the fields themselves stay valid.
    h.crcFlip = 0x100;
    const std::string path = dir.write("bad_crc.png", png(h));
    testsupport::LogCapture log;
    Texture2D* texture = cache->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(texture->getPixelsWide(), 20);
    EXPECT_EQ(texture->getPixelsHigh(), 10);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"texture: unreadable image header, placeholder used: " + path});

    // Logged once per name, as a missing file is.
    cache->removeAllTextures();
    // The cache was emptied, so this call has to load the file again, yet the log keeps its one
    // line.
    ASSERT_NE(cache->addImage(path), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
