/*
 * Writes baked navmeshes out as JSON text, reads and checks them again, and holds the one set that
 * the whole run looks up. Loading walks the bake folder, passes each parsed file through
 * ReadBakeFile and gathers the surviving entries by ground key; UseBakedNavMeshes then puts a set
 * in the run-wide pointer. The writer and the reader must agree on field names, lower-case hex and
 * the hash, since an entry is accepted only if its bytes hash to the stored check. A single FNV
 * routine serves both the ground key and that check.
 */
#include "NavMeshBake.h"

#include <fmt/format.h>

#include <cstring>

#include "platform/content/Library.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the hash so far and returns it extended, so chained calls give the same result as one call
// over the joined bytes. The product wraps modulo 2^64, and n = 0 returns h unchanged.
uint64_t Fnv(uint64_t h, const void* bytes, size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// The same padding-free layouts the navmeshes kept in memory compare bit for bit.
static_assert(sizeof(WalkableBox) == sizeof(float) * (16 + 3 + 3), "no padding to hash");
// Padding bytes have no defined value, so hashing them could give equal ground different keys. A
// field added to either struct stops compilation here.
static_assert(sizeof(NavMeshBuildSettings) == sizeof(float) * 6, "no padding to hash");

// A function-local static is made on first use, so static initialisers elsewhere may call this in
// any order.
std::shared_ptr<const BakedNavMeshes>& RunWide() {
    static std::shared_ptr<const BakedNavMeshes> baked;
    return baked;
}
// The variable exists only so that the registration runs during static initialisation.
const bool kReset = ProcessState::RegisterReset([] { RunWide().reset(); });

std::string Hex64(uint64_t v) {
    return fmt::format("{:016x}", v);
}

// Exactly 16 digits fill the 64 bits, so the shift loses nothing. After a bad digit `out` holds a
// partial value; use it only on true.
bool ParseHex64(const Json& j, uint64_t& out) {
    if (!j.is_string())
        return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() != 16)
        return false;
    out = 0;
    for (char c : s) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        out = out << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

// An empty string succeeds with no bytes, so the caller tests for that itself.
bool ParseHexBytes(const std::string& s, std::vector<unsigned char>& out) {
    if (s.size() % 2)
        return false;
    out.resize(s.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        // The even digit overwrites the byte and the odd one fills its low half: "a3" gives 160,
        // then 160 | 3 = 163.
        out[i / 2] = static_cast<unsigned char>(i % 2 ? out[i / 2] | d : d << 4);
    }
    return true;
}

}  // namespace

// The order of the boxes counts, and so does every bit: 0.0 and -0.0 give different keys. Changing
// what is hashed, or its order, orphans every file already baked.
uint64_t GroundKey(const std::vector<WalkableBox>& boxes, const NavMeshBuildSettings& settings) {
    const int versions[2] = {kNavMeshBakeFormat, kNavMeshBuilderVersion};
    uint64_t h = Fnv(kFnvOffset, versions, sizeof versions);
    h = Fnv(h, &settings, sizeof settings);
    const uint64_t count = boxes.size();
    h = Fnv(h, &count, sizeof count);
    return boxes.empty() ? h : Fnv(h, boxes.data(), boxes.size() * sizeof(WalkableBox));
}

uint64_t DataCheck(const std::vector<unsigned char>& data) {
    return Fnv(kFnvOffset, data.data(), data.size());
}

// The pointer leads into the map, so it lasts no longer than the set; callers keep the set's
// shared_ptr while they read.
const std::vector<unsigned char>* BakedNavMeshes::Find(uint64_t ground) const {
    auto it = byGround_.find(ground);
    return it == byGround_.end() ? nullptr : &it->second;
}

std::string BakeFileText(const std::string& scene, const std::vector<BakedNavMesh>& meshes) {
    // Written by hand, one line per field, so that a rebake changes only the lines of the
    // ground that changed.
    std::string out = fmt::format("{{\n  \"format\": {},\n  \"scene\": {},\n  \"navmeshes\": [",
                                  kNavMeshBakeFormat, Json(scene).dump());
    for (size_t i = 0; i < meshes.size(); ++i) {
        const BakedNavMesh& m = meshes[i];
        std::string hex;
        hex.reserve(m.data.size() * 2);
        for (unsigned char b : m.data)
            hex += fmt::format("{:02x}", b);
        out += fmt::format(
            "{}\n    {{\n      \"ground\": \"{}\",\n      \"bytes\": {},\n      \"check\": "
            "\"{}\",\n      \"data\": \"{}\"\n    }}",
            i ? "," : "", Hex64(m.ground), m.data.size(), Hex64(DataCheck(m.data)), hex);
    }
    // With no meshes the array closes on its own line as "[]".
    out += meshes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::vector<BakedNavMesh> ReadBakeFile(const Json& json, const std::string& file,
                                       ContentErrors& errors) {
    std::vector<BakedNavMesh> out;
    auto error = [&](const std::string& pointer, std::string message) {
        errors.push_back({file, pointer, std::move(message)});
    };
    if (!json.is_object()) {
        error("", "expected an object with \"format\" and \"navmeshes\"");
        return out;
    }
    const auto format = json.find("format");
    if (format == json.end() || !format->is_number_integer() ||
        format->get<long long>() != kNavMeshBakeFormat) {
        error("/format", fmt::format("expected {}, the format this program reads (run `horde "
                                     "bake` to write the files anew)",
                                     kNavMeshBakeFormat));
        return out;
    }
    const auto list = json.find("navmeshes");
    if (list == json.end() || !list->is_array()) {
        error("/navmeshes", "expected an array");
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string at = PointerAppend("/navmeshes", i);
        if (!e.is_object()) {
            error(at, "expected an object");
            continue;
        }
        BakedNavMesh m;
        uint64_t check = 0;
        const auto data = e.find("data");
        const auto bytes = e.find("bytes");
        // The order matters: presence is tested before indexing, because a const Json must not be
        // indexed by a missing key, and the data is decoded before its length and hash are
        // compared. Only the first problem of an entry is reported. With "bytes" 100 and 198
        // digits, 99 bytes are decoded and the length is blamed, not the check.
        if (!e.contains("ground") || !ParseHex64(e["ground"], m.ground))
            error(at + "/ground", "expected 16 lower-case hex digits");
        else if (!e.contains("check") || !ParseHex64(e["check"], check))
            error(at + "/check", "expected 16 lower-case hex digits");
        else if (data == e.end() || !data->is_string() ||
                 !ParseHexBytes(data->get_ref<const std::string&>(), m.data) || m.data.empty())
            error(at + "/data", "expected lower-case hex digits, two a byte");
        else if (bytes == e.end() || !bytes->is_number_unsigned() ||
                 bytes->get<unsigned long long>() != m.data.size())
            error(at + "/bytes", fmt::format("expected the length of the data ({} bytes): the "
                                             "data is cut short or grown",
                                             m.data.size()));
        else if (DataCheck(m.data) != check)
            error(at + "/data",
                  "the data does not match its check: it was changed since it was "
                  "baked (run `horde bake`)");
        else
            out.push_back(std::move(m));
    }
    return out;
}

// An unreadable file is skipped and the rest still load. When two entries share a ground key, the
// one read later replaces the earlier.
BakedNavMeshes LoadBakedNavMeshes(const ContentLibrary& lib, ContentErrors& errors) {
    BakedNavMeshes baked;
    for (const std::string& name : lib.List(kNavMeshBakeFolder, ".json")) {
        const std::string path = std::string(kNavMeshBakeFolder) + "/" + name + ".json";
        if (std::optional<Json> json = lib.ReadJson(path, errors))
            for (BakedNavMesh& m : ReadBakeFile(*json, lib.DisplayPath(path), errors))
                baked.Add(std::move(m));
    }
    return baked;
}

void UseBakedNavMeshes(std::shared_ptr<const BakedNavMeshes> baked) {
    RunWide() = std::move(baked);
}

// Returns a shared copy, so a caller's set survives a later replacement or reset.
std::shared_ptr<const BakedNavMeshes> RunBakedNavMeshes() {
    return RunWide();
}

}  // namespace horde
