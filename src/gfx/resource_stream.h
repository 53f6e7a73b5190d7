#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace platform {
struct EmbeddedFile;
}

namespace gfx {

// The one reader of the game's data files: a block built into the program (resource mode) or a
// file on disk (file mode), fixed at construction. Reads past the end of a block stop there:
// the missing bytes read as 0 and `position` stays at the end.
class ResourceStream {
public:
    explicit ResourceStream(bool fromResource);
    ~ResourceStream();
    ResourceStream(const ResourceStream&) = delete;
    ResourceStream& operator=(const ResourceStream&) = delete;

    // Closes what was open, then opens `path`. Resource mode ignores `mode` and `reportMissing`
    // and reports every failure through reportFatal; file mode reports a missing file only when
    // asked.
    bool open(const char* path, const char* mode, bool reportMissing);
    void close();

    void seek(int32_t pos);
    uint8_t readByte();
    void read(void* dst, uint32_t len);
    void readItems(void* dst, int32_t size, int32_t count);

    // One token separated by space, CR or LF, at most maxLen - 1 characters plus the NUL; a
    // longer token is cut and its rest is the next token. False at the end of the text.
    bool readWord(char* dst, uint32_t maxLen);
    // One token between double quotes (opening quotes may repeat, CR and LF also end it).
    bool readQuoted(char* dst, uint32_t maxLen);

    // The whole block (resource mode; nullptr in file mode) and its size in bytes (file mode:
    // the file's size).
    const uint8_t* data() const;
    int32_t size() const;

    int32_t position() const { return position_; }
    bool fromResource() const { return fromResource_; }
    bool isOpen() const;
    // Nothing more to read: the end of the block or of the file.
    bool atEnd();

private:
    int peekChar();  // -1 at the end of the text
    void skipChar();
    void skipWhitespace();

    FILE* file_ = nullptr;
    const platform::EmbeddedFile* resourceInfo_ = nullptr;
    bool fromResource_;
    int32_t position_ = 0;
    const uint8_t* data_ = nullptr;
    int32_t size_ = 0;
};

// The open stream's whole content: the built-in block itself, or the file read from its start
// into `copy`. Decoders that work on memory take it from here.
std::span<const uint8_t> wholeContent(ResourceStream& stream, std::vector<uint8_t>& copy);

// The resource-mode stream the loaders share (the sound list and samples read through it).
// nullptr until start-up has made one.
ResourceStream* sharedResourceStream();

// The two streams start-up makes: one reading built-in blocks, which becomes the shared stream,
// and one reading disk files. Destroying them clears the shared stream.
struct ResourceStreams {
    ResourceStreams();
    ~ResourceStreams();
    ResourceStreams(const ResourceStreams&) = delete;
    ResourceStreams& operator=(const ResourceStreams&) = delete;

    ResourceStream resources{true};
    ResourceStream files{false};
};

}  // namespace gfx
