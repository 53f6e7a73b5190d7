/*
 * Tests ResourceStream, which reads either a block from the built-in file table (constructed with
 * true) or a disk file (false). It also tests ResourceStreams, which publishes its block reader
 * through sharedResourceStream while it lives. Table-driven cases feed the same text to readWord
 * or readQuoted, once from a lent block and once from a scratch file, and require identical
 * tokens. Byte tests run in both modes to check read, seek, readItems, position and the
 * zero-filled read past the end. The remaining tests cover name lookup in block mode, the data
 * pointer, failure reports caught by FatalCatcher, and the lifetime of the shared stream.
 */
#include "gfx/resource_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resource_test_files.h"

using gfx::ResourceStream;
using gfx::ResourceStreams;
using gfx::sharedResourceStream;

namespace {

// Picks which token reader readTokens calls in its loop.
enum class Reader { Word, Quoted };

// maxLen is the buffer size handed to the reader, terminator included: with 4, a token holds at
// most 3 characters, so "abcdefgh" comes out as "abc", "def", "gh".
struct TokenCase {
    const char* label;
    std::string text;
    Reader reader;
    uint32_t maxLen;
    std::vector<std::string> tokens;  // every token until the reader says false
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TokenCase& c, std::ostream* out) { *out << c.label; }

std::vector<std::string> readTokens(ResourceStream& stream, Reader reader, uint32_t maxLen) {
    std::vector<std::string> tokens;
    // Filled with '#' rather than zeros, so each token ends only where the reader itself wrote a
    // NUL.
    std::vector<char> buffer(maxLen, '#');
    while (reader == Reader::Word ? stream.readWord(buffer.data(), maxLen) : stream.readQuoted(buffer.data(), maxLen)) {
        tokens.emplace_back(buffer.data());
        // Stops after 101 tokens, so a reader that keeps returning true makes the comparison fail
        // instead of looping forever.
        if (tokens.size() > 100) break;
    }
    return tokens;
}

const std::vector<TokenCase>& tokenCases() {
    // Trace of "only quotes and blanks": the leading blank is skipped, the two opening quotes are
    // taken as repeated openers (as in "repeated opening quotes"), the space becomes content, and
    // CR LF ends the token, giving " ". The NUL case builds its string with an explicit length of
    // 13, because a plain literal would stop at the NUL.
    static const std::vector<TokenCase> cases = {
        {"word after leading blanks and CR LF", "  MAIN\r\n  {", Reader::Word, 255, {"MAIN", "{"}},
        {"two words on a line", "xylocation center\r\n", Reader::Word, 255, {"xylocation", "center"}},
        {"trailing CR LF ends the text", "a\r\n\r\n   ", Reader::Word, 255, {"a"}},
        {"NUL ends the text", std::string("one two\0three", 13), Reader::Word, 255, {"one", "two"}},
        {"empty text", "", Reader::Word, 255, {}},
        {"tab belongs to the word", "a\tb c", Reader::Word, 255, {"a\tb", "c"}},
        {"long word cut at maxLen - 1", "abcdefgh x", Reader::Word, 4, {"abc", "def", "gh", "x"}},
        {"quoted pair", "\"Arcade\" \"36\"", Reader::Quoted, 255, {"Arcade", "36"}},
        {"quoted path keeps backslashes",
         "\"resources\\gfx\\check.gif\"",
         Reader::Quoted,
         255,
         {"resources\\gfx\\check.gif"}},
        {"quoted with spaces inside", "  \"New Game\"\r\n", Reader::Quoted, 255, {"New Game"}},
        {"line break ends a quoted token", "\"open\r\nnext\"", Reader::Quoted, 255, {"open", "next"}},
        {"repeated opening quotes", "\"\"\"x\"", Reader::Quoted, 255, {"x"}},
        {"quoted token cut at maxLen - 1", "\"abcdef\"", Reader::Quoted, 4, {"abc", "def"}},
        {"only quotes and blanks", " \"\" \r\n", Reader::Quoted, 255, {" "}},
    };
    return cases;
}

class TokenReaders : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenReaders, GiveTheSameTokensFromABlockAndFromAFile) {
    const TokenCase& c = GetParam();
    // Lent under an uppercase name but opened in lowercase, which relies on case-insensitive
    // lookup.
    LentFile block("TEST\\TOKENS.TXT", bytesOf(c.text));
    ResourceStream fromBlock(true);
    ASSERT_TRUE(fromBlock.open("test\\tokens.txt", "r", true));
    EXPECT_EQ(readTokens(fromBlock, c.reader, c.maxLen), c.tokens);

    // A NUL ends only a block's text; a file goes on to its end.
    if (c.text.find('\0') != std::string::npos) return;
    const std::string path = scratchPath("tokens.txt");
    // Written in binary so CR LF bytes reach the file unchanged on every platform.
    std::ofstream(path, std::ios::binary) << c.text;
    ResourceStream fromFile(false);
    ASSERT_TRUE(fromFile.open(path.c_str(), "r", true));
    EXPECT_EQ(readTokens(fromFile, c.reader, c.maxLen), c.tokens);
    std::remove(path.c_str());
}

// Turns each label into a legal test name, for example "two words on a line" becomes
// "two_words_on_a_line"; the unsigned char cast keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, TokenReaders, ::testing::ValuesIn(tokenCases()), [](const auto& info) {
    std::string name = info.param.label;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// With room for only the terminator, neither reader can take a character: both return false and
// leave the buffer as it was.
TEST(ResourceStreamTokens, AMaxLenTooSmallForOneCharacterReadsNothing) {
    LentFile block("TEST\\TOKENS.TXT", bytesOf("word"));
    ResourceStream stream(true);
    ASSERT_TRUE(stream.open("TEST\\TOKENS.TXT", "r", true));
    char buffer[1] = {'#'};
    EXPECT_FALSE(stream.readWord(buffer, 1));
    EXPECT_FALSE(stream.readQuoted(buffer, 1));
    EXPECT_EQ(buffer[0], '#');
}

// The two readers share one position, each resuming after the last token the other took; a block
// also opens with mode "r+".
TEST(ResourceStreamTokens, ReadersMixOnOneLine) {
    LentFile block("TEST\\MENU.TXT", bytesOf("plaintext \"Play now\" 36\r\n"));
    ResourceStream stream(true);
    ASSERT_TRUE(stream.open("test\\menu.txt", "r+", true));
    char buffer[64];
    ASSERT_TRUE(stream.readWord(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "plaintext");
    ASSERT_TRUE(stream.readQuoted(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Play now");
    ASSERT_TRUE(stream.readWord(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "36");
    EXPECT_FALSE(stream.readWord(buffer, sizeof buffer));
}

// The parameter true selects block mode. lent_ is a unique_ptr so the block is lent only in that
// mode and stays lent for the fixture's life.
class BytesInBothModes : public ::testing::TestWithParam<bool> {
protected:
    // 0, 1, 2, ... 39 as a block or as a file, opened.
    void SetUp() override {
        for (int i = 0; i < 40; ++i) bytes_.push_back(uint8_t(i));
        if (GetParam()) {
            lent_ = std::make_unique<LentFile>("TEST\\BYTES.BIN", bytes_);
            ASSERT_TRUE(stream_.open("test\\bytes.bin", "rb", true));
        } else {
            path_ = scratchPath("bytes.bin");
            std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()), 40);
            ASSERT_TRUE(stream_.open(path_.c_str(), "rb", true));
        }
    }
    void TearDown() override {
        if (!path_.empty()) std::remove(path_.c_str());
    }

    std::vector<uint8_t> bytes_;
    std::unique_ptr<LentFile> lent_;
    std::string path_;
    // A default member initializer, so the stream's mode is fixed before SetUp opens it.
    ResourceStream stream_{GetParam()};
};

TEST_P(BytesInBothModes, ReadsAndSeeksKeepThePosition) {
    uint8_t six[6];
    uint8_t seven[7];
    stream_.read(six, 6);
    stream_.read(seven, 7);
    // Each byte holds its own index, so after 6 + 7 bytes the position is 13 and seven[6] is 12.
    EXPECT_EQ(stream_.position(), 13);
    EXPECT_EQ(six[5], 5);
    EXPECT_EQ(seven[0], 6);
    EXPECT_EQ(seven[6], 12);

    stream_.seek(27);
    EXPECT_EQ(stream_.readByte(), 27);
    EXPECT_EQ(stream_.position(), 28);

    int32_t items[2];
    stream_.seek(4);
    // Two 4-byte items are 8 bytes starting at offset 4, so the position ends at 12.
    stream_.readItems(items, 4, 2);
    EXPECT_EQ(stream_.position(), 12);
    // A plain read of 8 bytes: the items hold them as they lie, whatever the processor's byte order.
    const uint8_t expected[8] = {4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(std::memcmp(items, expected, sizeof items), 0);
    // size reports the whole length, whatever the position.
    EXPECT_EQ(stream_.size(), 40);
}

TEST_P(BytesInBothModes, ReadingPastTheEndGivesZerosAndStopsThere) {
    stream_.seek(36);
    uint8_t buffer[10];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // From 36 only 4 bytes remain; the buffer was filled with 0xEE, so the expected zeros prove
    // the other 6 bytes were written, not left alone.
    stream_.read(buffer, 10);
    const uint8_t expected[10] = {36, 37, 38, 39, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(buffer), std::end(buffer), expected));
    EXPECT_EQ(stream_.position(), 40);
    EXPECT_TRUE(stream_.atEnd());
    EXPECT_EQ(stream_.readByte(), 0);
    EXPECT_EQ(stream_.position(), 40);
}

INSTANTIATE_TEST_SUITE_P(Modes, BytesInBothModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Block" : "File"; });

TEST(ResourceStreamBlock, SeekPastTheEndStaysAtTheEnd) {
    LentFile block("TEST\\BYTES.BIN", {1, 2, 3});
    ResourceStream stream(true);
    ASSERT_TRUE(stream.open("TEST\\BYTES.BIN", "rb", true));
    // Seeking is clamped to the block: 1000 becomes 3, the size, and -5 becomes 0, so the next
    // byte read is the first.
    stream.seek(1000);
    EXPECT_EQ(stream.position(), 3);
    stream.seek(-5);
    EXPECT_EQ(stream.readByte(), 1);
}

TEST(ResourceStreamBlock, HandsOutTheBlockItselfAndForgetsItOnClose) {
    LentFile block("TEST\\SAMPLE.OGG", {9, 8, 7, 6});
    ResourceStream stream(true);
    ASSERT_TRUE(stream.open("test\\Sample.ogg", "r", true));
    // Block mode hands out the lent vector's own storage; close then resets data, size and
    // position to their empty values.
    EXPECT_EQ(stream.data(), block.bytes().data());
    EXPECT_EQ(stream.size(), 4);
    stream.readByte();
    stream.close();
    EXPECT_EQ(stream.data(), nullptr);
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.position(), 0);
}

// Only letter case is folded: a forward slash or a bare file name does not match
// RESOURCES\MENU.TXT, and each of the two failed opens is reported once.
TEST(ResourceStreamBlock, OpenFindsTheNameInAnyLetterCaseButNoOtherSpelling) {
    LentFile block("RESOURCES\\MENU.TXT", bytesOf("MAIN"));
    FatalCatcher fatal;
    for (const char* path : {"resources\\menu.txt", "RESOURCES\\MENU.TXT", "Resources\\Menu.Txt"}) {
        ResourceStream stream(true);
        EXPECT_TRUE(stream.open(path, "r", true)) << path;
    }
    EXPECT_TRUE(FatalCatcher::messages().empty());
    ResourceStream stream(true);
    EXPECT_FALSE(stream.open("resources/menu.txt", "r", true));
    EXPECT_FALSE(stream.open("menu.txt", "r", true));
    EXPECT_EQ(FatalCatcher::messages().size(), 2u);
}

TEST(ResourceStreamBlock, EveryFailureIsReportedEvenWhenNotAskedTo) {
    FatalCatcher fatal;
    ResourceStream stream(true);
    // In block mode false does not silence the report, and the message carries an ERR_ID prefix
    // that file-mode messages lack.
    EXPECT_FALSE(stream.open("resources\\gfx\\nothere.jpg", "rb", false));
    ASSERT_EQ(FatalCatcher::messages().size(), 1u);
    EXPECT_EQ(FatalCatcher::messages()[0], "ERR_ID: 2\nFile resources\\gfx\\nothere.jpg not found.");
    EXPECT_FALSE(stream.isOpen());
}

TEST(ResourceStreamBlock, UnusableBlocksAreReported) {
    FatalCatcher fatal;
    ResourceStream stream(true);
    // Null data with a nonzero size fails with ERR_ID 5.
    platform::addEmbeddedFile("TEST\\NODATA.BIN", nullptr, 10);
    EXPECT_FALSE(stream.open("test\\nodata.bin", "rb", true));
    platform::removeEmbeddedFile("TEST\\NODATA.BIN");
    // Positions are 32-bit; a block past 2 GiB can't be addressed (never read here).
    static const uint8_t one = 0;
    // 1 << 31 is 2147483648, one more than INT32_MAX; only the address of one is lent, and the
    // expected ERR_ID 75 comes from open refusing the size.
    platform::addEmbeddedFile("TEST\\HUGE.BIN", &one, size_t(1) << 31);
    EXPECT_FALSE(stream.open("test\\huge.bin", "rb", true));
    platform::removeEmbeddedFile("TEST\\HUGE.BIN");
    ASSERT_EQ(FatalCatcher::messages().size(), 2u);
    EXPECT_EQ(FatalCatcher::messages()[0], "ERR_ID: 5\nFile test\\nodata.bin load failure.");
    EXPECT_EQ(FatalCatcher::messages()[1], "ERR_ID: 75\nFile test\\huge.bin memory error.");
}

TEST(ResourceStreamFile, MissingFilesAreReportedOnlyWhenAsked) {
    FatalCatcher fatal;
    ResourceStream stream(false);
    // File mode honours the flag: nothing is reported with false, and one message with no ERR_ID
    // prefix with true.
    EXPECT_FALSE(stream.open("/nonexistent/ss/data.bin", "rb", false));
    EXPECT_TRUE(FatalCatcher::messages().empty());
    EXPECT_FALSE(stream.open("/nonexistent/ss/data.bin", "rb", true));
    ASSERT_EQ(FatalCatcher::messages().size(), 1u);
    EXPECT_EQ(FatalCatcher::messages()[0], "File /nonexistent/ss/data.bin not found.");
}

TEST(ResourceStreamFile, ReadsTheDiskNotTheBuiltInFiles) {
    // A block with the same name is lent to show that file mode ignores the table: the word read
    // is "disk" and data() stays null.
    LentFile block("TOKENS.TXT", bytesOf("block"));
    const std::filesystem::path folder = scratchPath("file_mode");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "tokens.txt") << "disk";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ResourceStream stream(false);
    char word[16];
    ASSERT_TRUE(stream.open("tokens.txt", "r", true));
    ASSERT_TRUE(stream.readWord(word, sizeof word));
    EXPECT_STREQ(word, "disk");
    EXPECT_EQ(stream.data(), nullptr);
    // The working directory is put back before remove_all, so the folder being deleted is not the
    // current one.
    std::filesystem::current_path(previous);
    stream.close();
    std::filesystem::remove_all(folder);
}

TEST(SharedResourceStream, IsTheBlockReaderWhileTheStartUpStreamsLive) {
    EXPECT_EQ(sharedResourceStream(), nullptr);
    {
        ResourceStreams streams;
        ASSERT_EQ(sharedResourceStream(), &streams.resources);
        EXPECT_TRUE(streams.resources.fromResource());
        EXPECT_FALSE(streams.files.fromResource());
    }
    EXPECT_EQ(sharedResourceStream(), nullptr);
}

TEST(SharedResourceStream, AMissingDataFileIsReportedWithItsName) {
    FatalCatcher fatal;
    ResourceStreams streams;
    EXPECT_FALSE(sharedResourceStream()->open("resources\\sounds_missing.txt", "r", true));
    ASSERT_EQ(FatalCatcher::messages().size(), 1u);
    EXPECT_EQ(FatalCatcher::messages()[0], "ERR_ID: 2\nFile resources\\sounds_missing.txt not found.");
    // The report through the shared stream also leaves the platform's fatal-error record set.
    EXPECT_TRUE(platform::fatalErrorReported());
}

}  // namespace
