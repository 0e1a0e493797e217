/*
 * Turns a RecoveryRecord into one string and back. serializeRecovery has a Writer lay the fields
 * one after another behind the format line and ends with a checksum over all of that;
 * parseRecovery checks the format line and the checksum before a Reader walks the fields. The
 * fields carry no names, so readFields must take them in exactly the order serializeRecovery puts
 * them. A refusal at any step gives nullopt, not a partly filled record.
 */
#include "core/session/recovery_record.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace core {

namespace {

// Changing the fields or their order needs another text here: an older file still has a matching
// checksum, and its values could land in the wrong fields.
constexpr std::string_view kFormatLine = "Tunemark recovery 1\n";
constexpr std::string_view kChecksumKey = "checksum ";

// FNV-1a, 64 bits: enough to tell a damaged file, which is all it is for.
uint64_t checksumOf(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC3 would without the cast widen to
        // 0xFFFFFFFFFFFFFFC3 and give another checksum.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

class Writer {
public:
    // "abc" becomes "3 abc\n", an empty string "0 \n", and the number 42 "2 42\n".
    void put(std::string_view bytes) {
        out += std::to_string(bytes.size());
        out += ' ';
        out += bytes;
        out += '\n';
    }
    void putNumber(int64_t value) { put(std::to_string(value)); }
    std::string out{kFormatLine};
};

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}

    // Moves at_ past the value only when it is whole. With "3 abc\n" at 0, start is 2, the newline
    // is found at 5 and at_ becomes 6.
    std::optional<std::string_view> get() {
        std::size_t length = 0;
        const char* begin = data_.data() + at_;
        const char* end = data_.data() + data_.size();
        const auto [next, error] = std::from_chars(begin, end, length);
        if (error != std::errc() || next == end || *next != ' ') return std::nullopt;
        const std::size_t start = static_cast<std::size_t>(next - data_.data()) + 1;
        // start is at most the data's size, so the subtraction cannot wrap; testing length first
        // also keeps start + length from overflowing.
        if (length > data_.size() - start || start + length >= data_.size() ||
            data_[start + length] != '\n') {
            return std::nullopt;
        }
        at_ = start + length + 1;
        return data_.substr(start, length);
    }
    std::optional<int64_t> getNumber() {
        const auto text = get();
        if (!text) return std::nullopt;
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The number must fill the whole value: "12x" is refused, not read as 12.
        if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
        return value;
    }
    bool atEnd() const { return at_ == data_.size(); }

private:
    std::string_view data_;
    std::size_t at_ = 0;
};

bool getInto(Reader& reader, std::string& value) {
    const auto bytes = reader.get();
    if (!bytes) return false;
    value = std::string(*bytes);
    return true;
}

// Accepts 0 to count - 1. The count must grow with the enum, or a file holding the new value is
// refused when read back.
template <typename Enum>
bool getEnum(Reader& reader, Enum& value, int count) {
    const auto number = reader.getNumber();
    if (!number || *number < 0 || *number >= count) return false;
    value = static_cast<Enum>(*number);
    return true;
}

std::optional<RecoveryRecord> readFields(Reader& reader) {
    RecoveryRecord record;
    const auto changed = reader.getNumber();
    if (!changed) return std::nullopt;
    record.lastChangeMs = *changed;
    if (!getInto(reader, record.lyricsPath) || !getInto(reader, record.songPath) ||
        !getEnum(reader, record.encoding, 2) || !getEnum(reader, record.layout.lineEnd, 3) ||
        !getInto(reader, record.songInfo.title) || !getInto(reader, record.songInfo.artist) ||
        !getInto(reader, record.songInfo.album) || !getInto(reader, record.songInfo.offset)) {
        return std::nullopt;
    }
    const auto keptCount = reader.getNumber();
    if (!keptCount || *keptCount < 0) return std::nullopt;
    // Nothing is reserved from the stored count, so one larger than the values present ends at the
    // first failing read.
    for (int64_t i = 0; i < *keptCount; ++i) {
        KeptLine kept;
        const auto rowsBefore = reader.getNumber();
        if (!rowsBefore || *rowsBefore < 0 || *rowsBefore > INT32_MAX) return std::nullopt;
        kept.rowsBefore = static_cast<int>(*rowsBefore);
        if (!getEnum(reader, kept.kind, 5) || !getInto(reader, kept.bytes)) return std::nullopt;
        record.layout.lines.push_back(std::move(kept));
    }
    const auto rowCount = reader.getNumber();
    if (!rowCount || *rowCount < 0) return std::nullopt;
    for (int64_t i = 0; i < *rowCount; ++i) {
        LyricRow row;
        for (std::string& cell : row) {
            if (!getInto(reader, cell)) return std::nullopt;
        }
        record.lines.push_back(std::move(row));
    }
    if (!reader.atEnd()) return std::nullopt;
    return record;
}

}  // namespace

std::string serializeRecovery(const RecoveryRecord& record) {
    Writer writer;
    writer.putNumber(record.lastChangeMs);
    writer.put(record.lyricsPath);
    writer.put(record.songPath);
    writer.putNumber(static_cast<int64_t>(record.encoding));
    writer.putNumber(static_cast<int64_t>(record.layout.lineEnd));
    writer.put(record.songInfo.title);
    writer.put(record.songInfo.artist);
    writer.put(record.songInfo.album);
    writer.put(record.songInfo.offset);
    writer.putNumber(static_cast<int64_t>(record.layout.lines.size()));
    for (const KeptLine& kept : record.layout.lines) {
        writer.putNumber(kept.rowsBefore);
        writer.putNumber(static_cast<int64_t>(kept.kind));
        writer.put(kept.bytes);
    }
    writer.putNumber(static_cast<int64_t>(record.lines.size()));
    for (const LyricRow& row : record.lines) {
        for (const std::string& cell : row) writer.put(cell);
    }
    char checksum[32];
    // Summed before the key is appended, so the checksum covers the format line and the fields but
    // not itself. The zero padding gives the line the fixed length by which parseRecovery finds it
    // from the end.
    std::snprintf(checksum, sizeof checksum, "%016" PRIx64 "\n", checksumOf(writer.out));
    writer.out += kChecksumKey;
    writer.out += checksum;
    return std::move(writer.out);
}

std::optional<RecoveryRecord> parseRecovery(std::string_view bytes) {
    if (!bytes.starts_with(kFormatLine)) return std::nullopt;
    // The checksum line: "checksum " and 16 hexadecimal digits.
    constexpr std::size_t kChecksumLine = kChecksumKey.size() + 17;
    // The two lines take 20 + 26 = 46 bytes; with fewer, the subtraction for bodyEnd could wrap or
    // the lines overlap.
    if (bytes.size() < kFormatLine.size() + kChecksumLine || !bytes.ends_with('\n')) {
        return std::nullopt;
    }
    const std::size_t bodyEnd = bytes.size() - kChecksumLine;
    const std::string_view checksumLine = bytes.substr(bodyEnd);
    if (!checksumLine.starts_with(kChecksumKey)) return std::nullopt;
    uint64_t stored = 0;
    const char* digits = checksumLine.data() + kChecksumKey.size();
    const auto [end, error] = std::from_chars(digits, digits + 16, stored, 16);
    if (error != std::errc() || end != digits + 16) return std::nullopt;
    if (stored != checksumOf(bytes.substr(0, bodyEnd))) return std::nullopt;
    Reader reader(bytes.substr(kFormatLine.size(), bodyEnd - kFormatLine.size()));
    return readFields(reader);
}

}  // namespace core
