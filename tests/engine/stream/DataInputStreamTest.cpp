/*
 * Checks the binary reader on small byte buffers made by streamOf and on real files. The values
 * are little-endian and each read moves a position forward; size() is the number of bytes still
 * ahead of it, not the total. A read that does not fit logs EOF, gives zero and leaves the
 * position alone, which most of these tests build on.
 */
#include "engine/stream/DataInputStream.h"
#include "ByteStream.h"
#include "LogCapture.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(DataInputStream, ReadsLittleEndianValues) {
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t (*read)(DataInputStream&);
        int32_t expected;
    };
    // The bytes 01 00 00 80 make 0x80000001, which is -2147483647 as a signed int. A long takes
    // eight bytes but only the low four count, so the upper ff bytes do not change the 5. A char
    // is unsigned, 254 and not -2, and a non-zero byte such as 2 reads as true.
    const Case cases[] = {
        {{0x34, 0x12}, [](DataInputStream& s) { return int32_t(s.readShort()); }, 0x1234},
        {{0xff, 0xff}, [](DataInputStream& s) { return int32_t(s.readShort()); }, -1},
        {{0x01, 0x00, 0x00, 0x80}, [](DataInputStream& s) { return s.readInt(); }, -2147483647},
        {{0x05, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}, [](DataInputStream& s) { return s.readLong(); }, 5},
        {{0xfe}, [](DataInputStream& s) { return int32_t(s.readChar()); }, 254},
        {{0x02}, [](DataInputStream& s) { return int32_t(s.readBool()); }, 1},
    };
    for (const Case& c : cases) {
        auto stream = streamOf(c.bytes);
        EXPECT_EQ(c.read(*stream), c.expected);
        EXPECT_TRUE(stream->isEOF()) << "every byte of the value is consumed";
    }
}

TEST(DataInputStream, ReadFloatConvertsTheIntegerNotTheBits) {
    // Read as float bits, 0x00000010 would be almost zero and 0xffffffff not a number at all; 16
    // and -1 show that the integer value is converted.
    auto stream = streamOf({0x10, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x01});
    EXPECT_EQ(stream->readFloat(), 16.0f);
    EXPECT_EQ(stream->readFloat(), -1.0f);
    // 16777217 has no float; the term-by-term sum gives 1 + 16777216 rounded in single precision.
    EXPECT_EQ(stream->readFloat(), 16777216.0f);
}

TEST(DataInputStream, ShortReadsLogEofAndKeepThePosition) {
    LogCapture eof{LogCapture::Stderr::Silence};
    auto stream = streamOf({0x34, 0x12, 0x99});
    // Three bytes are too few for an int, a long or a float. Each attempt logs one EOF and
    // consumes nothing, so the short at the start can still be read.
    EXPECT_EQ(stream->readInt(), 0);
    EXPECT_EQ(stream->readLong(), 0);
    EXPECT_EQ(stream->readFloat(), 0.0f);
    EXPECT_EQ(eof.countEqual("EOF"), 3);
    EXPECT_EQ(stream->size(), 3);
    EXPECT_EQ(stream->readShort(), 0x1234);
    // One byte is left, half a short: the read gives 0 and the byte remains for readChar.
    EXPECT_EQ(stream->readShort(), 0);
    EXPECT_EQ(stream->size(), 1);
    EXPECT_EQ(stream->readChar(), 0x99);
    // At the end a byte read yields 0 and stays inside the buffer.
    EXPECT_EQ(stream->readChar(), 0);
    EXPECT_FALSE(stream->readBool());
    EXPECT_EQ(stream->getPosition(), 3);
}

TEST(DataInputStream, ArrayReadsCheckTheWholeSpan) {
    LogCapture eof{LogCapture::Stderr::Silence};
    auto seven = streamOf({1, 0, 0, 0, 2, 0, 0});
    // The -7 marks show whether anything was written. Two ints need eight bytes; with seven, even
    // the first, which would fit, is not stored.
    int32_t out[2] = {-7, -7};
    seven->readIntArray(out, 2);
    EXPECT_EQ(eof.countEqual("EOF"), 1);
    EXPECT_EQ(out[0], -7);
    EXPECT_EQ(out[1], -7);
    EXPECT_EQ(seven->size(), 7);

    auto eight = streamOf({1, 0, 0, 0, 2, 0, 0, 0});
    eight->readIntArray(out, 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_TRUE(eight->isEOF());

    // Each long takes eight bytes, so twelve bytes do not hold two.
    auto twelve = streamOf({3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0});
    // Two longs need sixteen bytes in the stream, though each is stored as a 32-bit value.
    int32_t longs[2] = {-7, -7};
    twelve->readLongArray(longs, 2);
    EXPECT_EQ(longs[0], -7);
    EXPECT_EQ(twelve->size(), 12);
    EXPECT_EQ(eof.countEqual("EOF"), 2);
}

TEST(DataInputStream, ReadStringChecksItsLength) {
    LogCapture eof{LogCapture::Stderr::Silence};
    auto stream = streamOf({3, 0, 0, 0, 'a', 'b', 'c'});
    EXPECT_EQ(stream->readString(), "abc");
    EXPECT_EQ(eof.countEqual("EOF"), 0);

    // The length reads as -1 and is refused, but its four bytes are already consumed, so only the
    // 'a' is left.
    auto negative = streamOf({0xff, 0xff, 0xff, 0xff, 'a'});
    EXPECT_EQ(negative->readString(), "");
    EXPECT_EQ(eof.countEqual("EOF"), 1);
    EXPECT_EQ(negative->size(), 1) << "the position stays after the length";

    // Two bytes cannot hold the four-byte length, so here nothing is consumed.
    auto noLength = streamOf({1, 0});
    EXPECT_EQ(noLength->readString(), "");
    EXPECT_EQ(noLength->size(), 2);
}

TEST(DataInputStream, ResetReadAllAndMissingFiles) {
    auto stream = streamOf({9, 8, 7, 6});
    stream->readShort();
    unsigned char rest[4] = {};
    // readAll copies what is left after the position and returns its count. It is not told the
    // size of the buffer, so the caller must provide enough room.
    EXPECT_EQ(stream->readAll(rest), 2);
    EXPECT_EQ(rest[0], 7);
    EXPECT_TRUE(stream->isEOF());
    stream->reset();
    EXPECT_EQ(stream->size(), 4);

    LogCapture eof{LogCapture::Stderr::Silence};
    // A file that cannot be read still gives a stream, not null: one of length 0 that is at its
    // end from the start.
    std::unique_ptr<DataInputStream> missing(DataInputStream::createDataInputStream("/nonexistent/file.bin"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getLength(), 0u);
    EXPECT_TRUE(missing->isEOF());
    EXPECT_EQ(missing->readInt(), 0);
}

TEST(DataInputStream, CreatesAStreamOverAWholeFile) {
    const std::string path = std::filesystem::temp_directory_path() / "broom_stream_test.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12};
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    std::unique_ptr<DataInputStream> stream(DataInputStream::createDataInputStream(path));
    EXPECT_EQ(stream->readInt(), 0x12345678);
    uint32_t size = 0;
    // The caller owns the returned array and must free it with delete[], which this unique_ptr
    // form does. The byte count comes back through the last argument.
    std::unique_ptr<unsigned char[]> data(DataInputStream::getFileData(path, "rb", &size));
    EXPECT_EQ(size, 4u);
    std::filesystem::remove(path);
}

} // namespace
