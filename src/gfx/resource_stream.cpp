/*
 * Reads bytes and words from either an embedded resource block or a stdio file, chosen once at
 * construction; each operation branches on that choice. Reads past the end give zeros instead of
 * failing. peekChar and skipChar underlie the word and quoted-text readers. wholeContent hands out
 * all the bytes, either borrowing resource memory or filling a caller's vector. A ResourceStreams
 * object publishes its `resources` member as the shared stream for as long as it lives.
 */
#include "gfx/resource_stream.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/embedded_files.h"
#include "platform/fatal.h"
#include "platform/word_separators.h"

namespace gfx {

namespace {

// Set by the ResourceStreams constructor, and cleared by its destructor only if it still points at
// that instance.
ResourceStream* shared = nullptr;

}  // namespace

ResourceStream::ResourceStream(bool fromResource) : fromResource_(fromResource) {}

ResourceStream::~ResourceStream() { close(); }

bool ResourceStream::open(const char* path, const char* mode, bool reportMissing) {
    // Reopening first releases any earlier file and resets size and position.
    close();
    if (path == nullptr) path = "";
    if (fromResource_) {
        // reportMissing plays no part in resource mode; a missing entry just gives false.
        const platform::EmbeddedFile* found = platform::requireEmbeddedFile(path);
        if (found == nullptr) return false;
        resourceInfo_ = found;
        data_ = found->data;
        size_ = int32_t(found->size);
        return true;
    }
    file_ = std::fopen(path, mode != nullptr ? mode : "rb");
    if (file_ == nullptr) {
        if (reportMissing) platform::reportFatal("File %s not found.", path);
        return false;
    }
    return true;
}

void ResourceStream::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    resourceInfo_ = nullptr;
    data_ = nullptr;
    size_ = 0;
    position_ = 0;
}

bool ResourceStream::isOpen() const { return fromResource_ ? resourceInfo_ != nullptr : file_ != nullptr; }

void ResourceStream::seek(int32_t pos) {
    if (pos < 0) pos = 0;
    if (fromResource_) {
        // Clamping resource positions to 0..size keeps size_ - position_ in read from going
        // negative.
        position_ = pos < size_ ? pos : size_;
    } else if (file_ != nullptr) {
        std::fseek(file_, pos, SEEK_SET);
        position_ = pos;
    }
}

uint8_t ResourceStream::readByte() {
    if (fromResource_) {
        // Past the end this returns 0, the same value as a real zero byte.
        if (position_ >= size_) return 0;
        return data_[position_++];
    }
    if (file_ == nullptr) return 0;
    int c = std::fgetc(file_);
    if (c == EOF) return 0;
    ++position_;
    return uint8_t(c);
}

void ResourceStream::read(void* dst, uint32_t len) {
    auto* out = static_cast<uint8_t*>(dst);
    uint32_t got = 0;
    if (fromResource_) {
        uint32_t left = uint32_t(size_ - position_);
        got = len < left ? len : left;
        if (got > 0) std::memcpy(out, data_ + position_, got);
    } else if (file_ != nullptr) {
        got = uint32_t(std::fread(out, 1, len, file_));
    }
    position_ += int32_t(got);
    // Example: reading 10 bytes with 4 left copies 4, zero-fills 6 and advances the position by 4.
    if (got < len) std::memset(out + got, 0, len - got);
}

void ResourceStream::readItems(void* dst, int32_t size, int32_t count) {
    // A non-positive size or count leaves dst untouched rather than zeroed.
    if (size <= 0 || count <= 0) return;
    read(dst, uint32_t(size) * uint32_t(count));
}

const uint8_t* ResourceStream::data() const { return data_; }

int32_t ResourceStream::size() const {
    // size_ is never set for a file, so a closed file reports 0.
    if (fromResource_ || file_ == nullptr) return size_;
    // Measured from the end and put back, so the reading position is untouched.
    const long at = std::ftell(file_);
    if (at < 0 || std::fseek(file_, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file_);
    std::fseek(file_, at, SEEK_SET);
    // Errors and files longer than INT32_MAX report 0.
    return end < 0 || end > INT32_MAX ? 0 : int32_t(end);
}

bool ResourceStream::atEnd() {
    if (fromResource_) return position_ >= size_;
    if (file_ == nullptr) return true;
    // This peeks one character and pushes it back, so the end is known only once a read has been
    // tried.
    int c = std::fgetc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
}

int ResourceStream::peekChar() {
    if (fromResource_) {
        // A NUL ends the text as well as the end of the block.
        if (position_ >= size_ || data_[position_] == 0) return -1;
        return data_[position_];
    }
    if (file_ == nullptr) return -1;
    int c = std::fgetc(file_);
    if (c == EOF) return -1;
    std::ungetc(c, file_);
    return c;
}

void ResourceStream::skipChar() { readByte(); }

void ResourceStream::skipWhitespace() {
    while (platform::isWordSeparator(peekChar())) skipChar();
}

bool ResourceStream::readWord(char* dst, uint32_t maxLen) {
    if (maxLen < 2) return false;
    skipWhitespace();
    if (peekChar() < 0) return false;
    uint32_t length = 0;
    int c = peekChar();
    // Copying stops at the end, at a separator, or one short of maxLen to leave room for the NUL.
    // A longer word is cut and its rest is left for the next call; for example, maxLen 4 on
    // "hello" gives "hel".
    while (c >= 0 && !platform::isWordSeparator(c) && length + 1 < maxLen) {
        dst[length++] = char(c);
        skipChar();
        c = peekChar();
    }
    dst[length] = '\0';
    // One separator after the word is consumed.
    if (platform::isWordSeparator(c)) skipChar();
    return true;
}

bool ResourceStream::readQuoted(char* dst, uint32_t maxLen) {
    if (maxLen < 2) return false;
    skipWhitespace();
    while (peekChar() == '"') skipChar();
    // Any run of leading quotes has just been skipped, so an empty "" is passed over rather than
    // returned empty.
    if (peekChar() < 0) return false;
    uint32_t length = 0;
    int c = peekChar();
    // The text ends at a closing quote, a line break, the end of the text or a full buffer; only a
    // closing quote is consumed.
    while (c >= 0 && c != '"' && c != '\r' && c != '\n' && length + 1 < maxLen) {
        dst[length++] = char(c);
        skipChar();
        c = peekChar();
    }
    dst[length] = '\0';
    if (c == '"') skipChar();
    return true;
}

std::span<const uint8_t> wholeContent(ResourceStream& stream, std::vector<uint8_t>& copy) {
    // Resource data is borrowed in place. For a file, the span refers to `copy` and is valid only
    // while it lives, and the read moves the file position.
    if (stream.fromResource()) return {stream.data(), size_t(stream.size())};
    copy.resize(size_t(stream.size()));
    stream.seek(0);
    stream.read(copy.data(), uint32_t(copy.size()));
    return copy;
}

ResourceStream* sharedResourceStream() { return shared; }

ResourceStreams::ResourceStreams() { shared = &resources; }

ResourceStreams::~ResourceStreams() {
    if (shared == &resources) shared = nullptr;
}

}  // namespace gfx
