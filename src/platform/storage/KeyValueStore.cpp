/*
 * Keeps keys and values in memory, backed by one SQLite file. Open loads the rows into entries_,
 * getters and setters then work on that map alone, and Save writes the dirty entries in one
 * transaction. pending_ counts the dirty entries, so a Save with nothing to do returns at once.
 * When the database cannot be opened, db_ stays null, the values live in memory only, and Save
 * returns false once something is pending. Default() shares one store per process, in the AppData
 * folder.
 */
#include "KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "AppData.h"
#include "Files.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {
// `owner` is the process that opened the store; when it differs from getpid(), the store was
// inherited through fork.
struct DefaultStore {
    std::unique_ptr<KeyValueStore> store;
    pid_t owner = 0;
};
DefaultStore& TheDefault() {
    static DefaultStore d;
    return d;
}
const bool kReset = ProcessState::RegisterReset([] {
    DefaultStore& d = TheDefault();
    // A store inherited through fork belongs to the parent: closing it here could disturb the
    // parent's locks and journal, so the child lets it go without touching the database.
    if (d.owner != getpid())
        (void)d.store.release();
    d.store.reset();
});

bool SameValue(const auto& a, const auto& b) {
    using A = std::decay_t<decltype(a)>;
    using B = std::decay_t<decltype(b)>;
    if constexpr (!std::is_same_v<A, B>)
        return false;
    else if constexpr (std::is_same_v<A, float>)
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    else
        return a == b;
}

// A double that does not fit a float becomes an infinity, never undefined behaviour.
float Narrow(double d) {
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (std::abs(d) > std::numeric_limits<float>::max())
        return d > 0 ? kInf : -kInf;
    return static_cast<float>(d);
}

// The nearest 32-bit integer to a whole number of any size.
int32_t Saturate(int64_t n) {
    return static_cast<int32_t>(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
int32_t Saturate(double whole) {
    // The limits are tested before the cast, because casting a double outside the int32_t range is
    // undefined.
    if (whole >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (whole <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

// The integer a text writes in decimal digits (with an optional sign), however many; none when
// the text says anything else.
std::optional<int64_t> WholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    constexpr int64_t kCap = int64_t{1} << 40;  // far past any 32-bit value: saturates the same
    int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // The cap keeps n * 10 + 9 near 1.1e13, far from overflowing, however long the text is.
        // Fourteen nines stop at 2^40, which Saturate turns into 2147483647. The loop still visits
        // the remaining characters, so a letter at the end gives none.
        n = std::min(kCap, n * 10 + (c - '0'));
    }
    return negative ? -n : n;
}

bool IsDamage(int rc) {
    // SQLite keeps the primary code in the low byte and details above it: 267, a form of
    // SQLITE_CORRUPT, masks to 11.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

const std::string kEmpty;
}  // namespace

KeyValueStore::KeyValueStore(std::string file) : file_(std::move(file)) {
    Open();
}

// Does not save: changes still pending are lost unless Save was called before.
KeyValueStore::~KeyValueStore() {
    Close();
}

KeyValueStore& KeyValueStore::Default() {
    DefaultStore& d = TheDefault();
    // The child then opens a store of its own from the file, so changes the parent had not saved
    // are not in it.
    if (d.store && d.owner != getpid())
        (void)d.store.release();  // inherited through fork
    if (!d.store) {
        // The path is fixed here: a later AppData::SetFolder does not move a store that is already
        // open.
        d.store = std::make_unique<KeyValueStore>(AppData::Folder() + "/prefs.sqlite3");
        d.owner = getpid();
    }
    return *d.store;
}

// Each stage runs only while rc is SQLITE_OK, and `step` names the stage for the error message. A
// second attempt happens only after a damaged file was moved aside; if that fails too, the store
// stays in memory.
bool KeyValueStore::Open() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        const char* step = "open";
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 1000);
            // WAL with synchronous=FULL: every commit is durable once Save returns, and a
            // commit costs one journal append instead of rewriting pages in place.
            step = "set up";
            rc = sqlite3_exec(db_,
                              "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                              "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value)"
                              " WITHOUT ROWID;",
                              nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* read = nullptr;
        if (rc == SQLITE_OK) {
            step = "read";
            rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &read, nullptr);
            // SQLITE_ROW is turned back into SQLITE_OK to keep the loop going. It ends with
            // SQLITE_DONE, which is success, or with an error, which fails the whole open.
            while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
                rc = SQLITE_OK;
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
                if (!key)
                    continue;
                // The type SQLite stored for the row decides the kind of the value. An integer
                // passes through LoadedInt, because SQLite holds 64 bits and the store 32.
                switch (sqlite3_column_type(read, 1)) {
                    case SQLITE_INTEGER:
                        entries_[key].value = LoadedInt(key, sqlite3_column_int64(read, 1));
                        break;
                    case SQLITE_FLOAT:
                        entries_[key].value = Narrow(sqlite3_column_double(read, 1));
                        break;
                    case SQLITE_TEXT:
                        entries_[key].value =
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)),
                                        static_cast<size_t>(sqlite3_column_bytes(read, 1)));
                        break;
                    default:  // not written by this store: leave the key missing
                        break;
                }
            }
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        // Must come before Close on the failure path: sqlite3_close refuses to close a connection
        // that still has an unfinalized statement. Null is accepted.
        sqlite3_finalize(read);
        if (rc == SQLITE_OK) {
            step = "prepare writes for";
            rc = sqlite3_prepare_v2(db_,
                                    "INSERT INTO kv(key, value) VALUES(?1, ?2)"
                                    " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    -1, &upsert_, nullptr);
        }
        if (rc == SQLITE_OK)
            return true;

        // Copied before Close, since the text belongs to the connection.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        // Rows read before the failure are dropped, so a half-loaded store is never used.
        entries_.clear();
        reported_.clear();
        if (attempt == 0 && IsDamage(rc)) {
            // Keep the damaged database for a look later and start over with an empty one.
            const std::string aside = file_ + ".damaged";
            const bool moved = std::rename(file_.c_str(), aside.c_str()) == 0;
            // The journal files belong to the damaged database and go with it, so that the new
            // file does not start beside an old journal.
            for (const char* suffix : {"-wal", "-shm"})
                std::rename((file_ + suffix).c_str(), (aside + suffix).c_str());
            Log::Writef("KeyValueStore: cannot {} {}: {}; {}", step, file_, message,
                        moved ? "moved it to " + aside + " and started an empty store"
                              : "cannot move it aside, values are kept in memory only");
            if (moved)
                continue;
            error_ = fmt::format("cannot {} {}: {}", step, file_, message);
            return false;
        }
        error_ = fmt::format("cannot {} {}: {}", step, file_, message);
        Log::Writef("KeyValueStore: {}; values are kept in memory only", error_);
        return false;
    }
    return false;
}

// The statement goes before its connection. Both pointers end up null, so the destructor can call
// this again after a failed Open.
void KeyValueStore::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second.value;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// Clamps a stored 5000000000 to 2147483647 and logs it. Only the value in memory changes; nothing
// is written back here.
int32_t KeyValueStore::LoadedInt(const std::string& key, int64_t stored) {
    const int32_t reads = Saturate(stored);
    if (reads != stored)
        Damaged(key, fmt::format("{}, beyond a 32-bit integer", stored), reads);
    return reads;
}

// Logs once per key, so a getter called every frame does not flood the log. Later calls for the
// key return at the emplace, whatever they would report.
void KeyValueStore::Damaged(std::string_view key, const std::string& holds, int32_t reads) const {
    if (!reported_.emplace(key).second)
        return;
    Log::Writef("KeyValueStore: {}: {} holds {}; reads as {}", file_, key, holds, reads);
}

// A missing key reads as 0 without a log line. The real 3.0 reads as 3 and 2.5 as 0; the text "42"
// reads as 42 and "4x" as 0.
int32_t KeyValueStore::GetInt(std::string_view key) const {
    const Value* v = Find(key);
    if (!v)
        return 0;
    if (const auto* i = std::get_if<int32_t>(v))
        return *i;
    // Another kind where an integer belongs: read what is exactly an integer, say so once.
    if (const auto* f = std::get_if<float>(v)) {
        // An infinity equals its own trunc, so without isfinite it would pass as whole and read as
        // the largest or smallest integer.
        const bool whole = std::isfinite(*f) && std::trunc(*f) == *f;
        const int32_t reads = whole ? Saturate(static_cast<double>(*f)) : 0;
        Damaged(key, fmt::format("the real {}{}", *f, whole ? "" : ", not an integer"), reads);
        return reads;
    }
    // Integers and reals have returned above, so text is what remains; a further kind in Value
    // would make std::get throw here.
    const std::string& text = std::get<std::string>(*v);
    const std::optional<int64_t> n = WholeNumber(text);
    const int32_t reads = n ? Saturate(*n) : 0;
    constexpr size_t kExcerpt = 40;
    Damaged(key,
            fmt::format("the text \"{}\"{}{}", text.substr(0, kExcerpt),
                        text.size() > kExcerpt ? "..." : "", n ? "" : ", not an integer"),
            reads);
    return reads;
}

// Unlike GetInt this converts nothing: a key that holds the integer 3 reads as 0.0, without a log
// line.
float KeyValueStore::GetFloat(std::string_view key) const {
    const Value* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
}

// The reference points into the entry itself, or to kEmpty when there is no text; copy it before
// setting that key again.
const std::string& KeyValueStore::GetString(std::string_view key) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : kEmpty;
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A new key is dirty even when its value is 0 or empty, since HasKey must find it after
        // the next load.
        entries_.emplace(std::string(key), Entry{std::move(value), true});
        ++pending_;
        return;
    }
    Entry& e = it->second;
    // Writing the value a key already holds changes nothing and costs nothing at Save.
    if (std::visit([](const auto& a, const auto& b) { return SameValue(a, b); }, e.value, value))
        return;
    e.value = std::move(value);
    // Counts keys, not writes: setting one key to 1, 2 and 3 before a Save adds one.
    if (!e.dirty)
        ++pending_;
    e.dirty = true;
}

bool KeyValueStore::Save() {
    if (pending_ == 0)
        return true;
    if (!db_)
        return false;  // memory only: said once, when the open failed
    auto exec = [this](const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    };
    // Takes the write lock at the start, waiting up to the busy timeout, instead of meeting
    // another writer halfway through the rows.
    int rc = exec("BEGIN IMMEDIATE");
    for (auto it = entries_.begin(); rc == SQLITE_OK && it != entries_.end(); ++it) {
        if (!it->second.dirty)
            continue;
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(upsert_);
        // SQLITE_STATIC means SQLite does not copy the bytes; they stay in entries_, which does
        // not change during the loop.
        sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        std::visit(
            [this](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t>)
                    sqlite3_bind_int(upsert_, 2, v);
                else if constexpr (std::is_same_v<V, float>)
                    sqlite3_bind_double(upsert_, 2, static_cast<double>(v));
                else
                    sqlite3_bind_text(upsert_, 2, v.data(), static_cast<int>(v.size()),
                                      SQLITE_STATIC);
            },
            it->second.value);
        rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_reset(upsert_);
    // Drops the pointers into entries_, whose strings a later Set may free.
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_OK)
        rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        // Read before the ROLLBACK, which would replace the message.
        const std::string message = sqlite3_errmsg(db_);
        // After some errors, a full disk for example, SQLite may have rolled back by itself, and a
        // failed BEGIN opened no transaction; a ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(db_))
            exec("ROLLBACK");
        error_ = fmt::format("cannot save {}: {}", file_, message);
        Log::Writef("KeyValueStore: {}; {} changes stay pending", error_, pending_);
        return false;
    }
    error_.clear();
    // Cleared only after the COMMIT succeeded. On failure the flags and pending_ stay as they
    // were, so the next Save writes the same entries again.
    for (auto& [key, e] : entries_)
        e.dirty = false;
    pending_ = 0;
    PersistStorage();
    return true;
}

}  // namespace horde
