/*
 * Converts a profile to the binary file's bytes and back by walking the same field tables in both
 * directions, which keeps the two orders in step. Writer appends to a growing buffer; Reader moves
 * a cursor that passes a value once it has been read whole. Decoding fills the caller's profile
 * directly and ends at the first failure, so a short file leaves a mix of new and earlier values.
 */
#include "ProFileFormat.h"

#include <fmt/format.h>
#include <bit>

#include "ProFileFields.h"

namespace horde {
namespace {

// Bytes are produced by shifting, not by copying memory, so the file is the same whatever the byte
// order of the machine.
class Writer {
  public:
    void Int32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
    void Real(double v) { Unsigned(std::bit_cast<uint64_t>(v), 8); }
    // The length counts bytes, not characters. The high bit of a length byte means another
    // follows: 300 gives 0xAC (44 with the high bit set), then 0x02.
    void String(const std::string& s) {
        for (uint64_t n = s.size();; n >>= 7) {
            const auto group = static_cast<uint8_t>(n & 0x7f);
            if (n < 0x80) {
                out.push_back(group);
                break;
            }
            out.push_back(group | 0x80);
        }
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> out;

  private:
    void Unsigned(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// The cursor never passes the end of the bytes, so the subtractions of at_ from the size below
// cannot wrap.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}

    bool Int32(int32_t& v) {
        uint64_t u = 0;
        if (!Unsigned(u, 4))
            return false;
        v = static_cast<int32_t>(static_cast<uint32_t>(u));
        return true;
    }
    bool Real(double& v) {
        uint64_t u = 0;
        if (!Unsigned(u, 8))
            return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    // A length beyond what a 32-bit signed count can say is malformed, not merely short.
    bool String(std::string& s, std::string& problem) {
        // Each failure puts the cursor back here. An empty problem means that the bytes ran out,
        // which DecodeProFile then words itself.
        const size_t start = at_;
        uint64_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (at_ >= bytes_.size())
                return at_ = start, false;
            const uint8_t b = bytes_[at_++];
            n |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
            // Shift 28 is the fifth byte. Stopping here also keeps the shift well below the 64
            // bits of n.
            if (shift >= 28) {
                problem = fmt::format("the name length at byte {} runs past five bytes", start);
                return at_ = start, false;
            }
        }
        // Five groups carry 35 bits, so a length of at most five bytes can still be too large.
        if (n > 0x7fffffff) {
            problem = fmt::format("the name length at byte {} is {}, beyond any name", start, n);
            return at_ = start, false;
        }
        // Compared with what is left rather than by adding n to the cursor, and done before the
        // assignment reads any bytes.
        if (n > bytes_.size() - at_)
            return at_ = start, false;
        s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<size_t>(n));
        at_ += static_cast<size_t>(n);
        return true;
    }
    size_t at() const { return at_; }

  private:
    // Tests the size first, so on failure neither the cursor nor the caller's field changes.
    bool Unsigned(uint64_t& v, int bytes) {
        if (bytes_.size() - at_ < static_cast<size_t>(bytes))
            return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
        at_ += static_cast<size_t>(bytes);
        return true;
    }
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeProFile(const structProFileData& profile) {
    Writer w;
    // 88 bytes of options; per slot 188 for the 47 integers and 12 for the name with its length. A
    // longer name merely makes the buffer grow.
    w.out.reserve(88 + profile.strPlayerData.size() * 200);
    for (const OptionInt& f : OptionInts())
        w.Int32(profile.*f.member);
    for (const OptionReal& f : OptionReals())
        w.Real(profile.*f.member);
    for (const structPlayerData& slot : profile.strPlayerData) {
        w.String(slot.sPlayerName);
        for (const PlayerInt& f : PlayerIntsStored())
            w.Int32(slot.*f.member);
    }
    // A member of a local object is not moved implicitly; without std::move the whole buffer would
    // be copied.
    return std::move(w.out);
}

ProFileDecodeResult DecodeProFile(std::span<const uint8_t> bytes, structProFileData& profile) {
    Reader r(bytes);
    ProFileDecodeResult result;
    // Keeps a problem that Reader::String has already described; otherwise the cause is a lack of
    // bytes. `complete` is still false on this path.
    auto stop = [&](const std::string& field) {
        if (result.problem.empty())
            result.problem =
                fmt::format("the file ends at byte {}, before {} is complete", bytes.size(), field);
        return result;
    };
    for (const OptionInt& f : OptionInts())
        if (!r.Int32(profile.*f.member))
            return stop(f.name);
    for (const OptionReal& f : OptionReals())
        if (!r.Real(profile.*f.member))
            return stop(f.name);
    for (size_t s = 0; s < profile.strPlayerData.size(); ++s) {
        structPlayerData& slot = profile.strPlayerData[s];
        if (!r.String(slot.sPlayerName, result.problem))
            return stop(fmt::format("sPlayerName of slot {}", s));
        for (const PlayerInt& f : PlayerIntsStored())
            if (!r.Int32(slot.*f.member))
                return stop(fmt::format("{} of slot {}", f.name, s));
    }
    result.complete = true;
    // Nothing follows the last slot in a file this game wrote. Bytes left over are the one trace
    // of a name length that lost some of its value and shifted every later field.
    if (r.at() < bytes.size())
        result.problem = fmt::format("{} bytes after the last field, from byte {}",
                                     bytes.size() - r.at(), r.at());
    return result;
}

}  // namespace horde
