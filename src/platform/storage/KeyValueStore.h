#pragma once
// Persistent named values: 32-bit integers, 32-bit floats and strings, kept in one SQLite
// database. The whole database is read at open; reads come from memory and see every write at
// once. Writes stay in memory until Save(), which commits all of them in one transaction
// (synchronous=FULL): after a crash or a power cut at any moment the database holds the
// complete old or the complete new set of values, never a mix.
//
// A key holds one kind of value at a time; reading it as another kind reads as missing (but
// see GetInt).
// One process owns a database: the values are read once, so changes made by another process
// while this one runs are not seen.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace horde {

class KeyValueStore {
  public:
    // Opens (creating) the database at `file`. A database that cannot be opened leaves a log
    // line and a store that keeps its values in memory only. A damaged one (not a database,
    // or corrupt) is moved aside as `file` + ".damaged" and a fresh one is started.
    explicit KeyValueStore(std::string file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The game's store: "prefs.sqlite3" in the application-data folder, opened on first use.
    static KeyValueStore& Default();

    bool HasKey(std::string_view key) const;
    // A missing key (or one that holds another kind) reads as 0, 0.0 or the empty string,
    // except that GetInt reads a real or a text that is exactly an integer as that integer.
    // Integers beyond 32 bits read as the nearest 32-bit one. Such damage leaves one log line
    // per key; the stored value stays as it is until a write replaces it.
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    const std::string& GetString(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    // Commits every pending write in one transaction. False (with a log line) when the commit
    // failed: the pending writes stay pending, for the next Save to try again.
    bool Save();

    // False when the database could not be opened and values live in memory only.
    bool persistent() const { return db_ != nullptr; }
    // Why the store is memory only, or why the last Save failed; empty otherwise.
    const std::string& error() const { return error_; }
    size_t pendingWrites() const { return pending_; }
    const std::string& file() const { return file_; }

  private:
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
    };
    bool Open();
    void Close();
    int32_t LoadedInt(const std::string& key, int64_t stored);
    // One log line per key, however often it is read.
    void Damaged(std::string_view key, const std::string& holds, int32_t reads) const;
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::string file_;
    std::string error_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, Entry, std::less<>> entries_;
    size_t pending_ = 0;
    mutable std::set<std::string, std::less<>> reported_;  // damaged keys already logged
};

}  // namespace horde
