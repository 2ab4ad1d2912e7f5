// The profile read from a key-value store that holds whatever the input says.
//
// Input: one flags byte, then records until the bytes run out.
//   flags bit 0: store the version key first (1), so the profile is read instead of made anew
//   flags bit 1: the rest of the input is the database file itself, bytes as they are
//   record: KIND KEY VALUE
//     KIND % 6: 0 a 64-bit integer (8 bytes, little-endian), 1 a real (8 bytes), 2 text,
//               3 a blob (text and blob: a length byte, then the bytes), 4 null,
//               5 a small integer (1 byte, signed)
//     KEY: a byte; below 0x80 a key the profile uses (by index, wrapping), else a key of
//          its own of (byte - 0x80) bytes that follow (a zero byte reads as '_')
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Support.h"
#include "Targets.h"
#include "platform/storage/AppData.h"
#include "platform/storage/KeyValueStore.h"
#include "profile/ProFile.h"
#include "profile/ProFileFields.h"
#include "profile/ProFileFormat.h"

namespace horde::fuzz {
namespace fs = std::filesystem;

namespace {
constexpr const char* kTarget = "profile_kv";
// The key whose presence marks a stored profile (ProFileKeyValue.cpp).
constexpr const char* kVersionKey = "Kestrelwood_2_Ver";

const std::vector<std::string>& ProfileKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k{kVersionKey, kPlayerNameKey};
        for (const OptionInt& f : OptionInts())
            k.push_back(f.key);
        for (const OptionReal& f : OptionReals())
            k.push_back(f.key);
        for (const PlayerInt& f : PlayerIntsStored())
            k.push_back(f.key);
        for (int i = 0; i < ProFile::NUM_QUEST_RECORD; ++i)
            k.push_back("QR_" + std::to_string(i));
        return k;
    }();
    return keys;
}

struct Blob {
    std::string bytes;
};
using Value = std::variant<std::monostate, int64_t, double, std::string, Blob>;

class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    std::optional<uint8_t> Byte() {
        if (AtEnd())
            return std::nullopt;
        return data_[at_++];
    }
    std::optional<uint64_t> Word() {
        if (size_ - at_ < 8)
            return std::nullopt;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(data_[at_++]) << (8 * i);
        return v;
    }
    std::optional<std::string> Bytes(size_t n) {
        if (size_ - at_ < n)
            return std::nullopt;
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return s;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The records, in order; a later record of a key replaces the earlier one, as in the table.
std::vector<std::pair<std::string, Value>> Records(Reader& in) {
    std::vector<std::pair<std::string, Value>> out;
    while (!in.AtEnd()) {
        const auto kind = in.Byte();
        const auto keyByte = in.Byte();
        if (!kind || !keyByte)
            break;
        std::string key;
        if (*keyByte < 0x80) {
            key = ProfileKeys()[*keyByte % ProfileKeys().size()];
        } else {
            auto raw = in.Bytes(*keyByte - 0x80u);
            if (!raw)
                break;
            for (char& c : *raw)
                if (c == '\0')
                    c = '_';  // SQLite hands keys back as C strings
            key = std::move(*raw);
        }
        Value v;
        switch (*kind % 6) {
            case 0: {
                auto w = in.Word();
                if (!w)
                    return out;
                v = static_cast<int64_t>(*w);
                break;
            }
            case 1: {
                auto w = in.Word();
                if (!w)
                    return out;
                double d;
                std::memcpy(&d, &*w, sizeof d);
                v = d;
                break;
            }
            case 2:
            case 3: {
                auto n = in.Byte();
                auto s = n ? in.Bytes(*n) : std::nullopt;
                if (!s)
                    return out;
                if (*kind % 6 == 2)
                    v = std::move(*s);
                else
                    v = Blob{std::move(*s)};
                break;
            }
            case 4:
                break;
            case 5: {
                auto b = in.Byte();
                if (!b)
                    return out;
                v = static_cast<int64_t>(static_cast<int8_t>(*b));
                break;
            }
        }
        out.emplace_back(std::move(key), std::move(v));
    }
    return out;
}

void WriteDatabase(const fs::path& file, const std::vector<std::pair<std::string, Value>>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        Broken(kTarget, "cannot write the scratch database");
    }
    sqlite3_exec(db,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put,
                       nullptr);
    for (const auto& [key, value] : rows) {
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::visit(
            [put](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int64_t>)
                    sqlite3_bind_int64(put, 2, v);
                else if constexpr (std::is_same_v<V, double>)
                    sqlite3_bind_double(put, 2, v);
                else if constexpr (std::is_same_v<V, std::string>)
                    sqlite3_bind_text(put, 2, v.data(), static_cast<int>(v.size()),
                                      SQLITE_TRANSIENT);
                else if constexpr (std::is_same_v<V, Blob>)
                    sqlite3_bind_blob(put, 2, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                      SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(put, 2);
            },
            value);
        sqlite3_step(put);
    }
    sqlite3_finalize(put);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Snapshot {
    std::vector<uint8_t> options;  // the options and slots, as the binary file would hold them
    structPlayerData player;
    std::array<int32_t, ProFile::NUM_QUEST_RECORD> quests;
    bool operator==(const Snapshot&) const = default;
};

Snapshot LoadProfile(const fs::path& folder) {
    FreshProcess();
    AppData::SetFolder(folder.string());
    ProFile::SelectBackend(1);
    ProFile::Initialise();
    return {EncodeProFile(ProFile::str_ProFileData), ProFile::str_PlayerData, ProFile::iQuestState};
}
}  // namespace

int FuzzProfileKeyValue(const uint8_t* data, size_t size) {
    const fs::path& folder = ScratchFolder(kTarget);
    const fs::path file = folder / "prefs.sqlite3";
    std::error_code ec;
    for (const char* suffix :
         {"", "-wal", "-shm", "-journal", ".damaged", ".damaged-wal", ".damaged-shm"})
        fs::remove(file.string() + suffix, ec);

    Reader in(data, size);
    const uint8_t flags = in.Byte().value_or(0);
    std::vector<std::pair<std::string, Value>> rows;
    if (flags & 2) {
        WriteFile(file, in.Rest());
    } else {
        if (flags & 1)
            rows.emplace_back(kVersionKey, int64_t{1});
        for (auto& r : Records(in))
            rows.push_back(std::move(r));
        WriteDatabase(file, rows);
    }

    const Snapshot first = LoadProfile(folder);
    if (ProFile::iCurenSaveSistem != 1)
        Broken(kTarget, "the key-value back-end was not selected");

    // An integer the table holds reads back as itself, or as the nearest 32-bit one when 32
    // bits cannot hold it.
    std::map<std::string, Value> table;
    for (const auto& [key, value] : rows)
        table[key] = value;
    // Only a stored profile is read as it is; a first start writes the defaults over it.
    // SQLite keeps a NaN real as NULL, which is no value at all.
    const auto version = table.find(kVersionKey);
    const auto* real = version != table.end() ? std::get_if<double>(&version->second) : nullptr;
    const bool stored =
        version != table.end() &&
        (std::holds_alternative<int64_t>(version->second) || (real && !std::isnan(*real)) ||
         std::holds_alternative<std::string>(version->second));
    if (stored) {
        const KeyValueStore& kv = KeyValueStore::Default();
        for (const auto& [key, value] : table) {
            const auto* i = std::get_if<int64_t>(&value);
            if (!i)
                continue;
            const int64_t nearest = std::clamp<int64_t>(*i, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max());
            HORDE_FUZZ_CHECK(kTarget, kv.GetInt(key) == nearest);
        }
    }

    // What was read survives a save and a new start unchanged.
    ProFile::SaveProFile();
    const Snapshot second = LoadProfile(folder);
    HORDE_FUZZ_CHECK(kTarget, first == second);
    FreshProcess();
    return 0;
}

}  // namespace horde::fuzz
