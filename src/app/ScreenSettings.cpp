/*
 * Keeps the window's size and full-screen flag as a small JSON object on disk. Loading accepts the
 * file only when all three values pass their checks, so one bad value discards the rest too.
 * Saving writes the same three keys to the same path.
 */
#include "ScreenSettings.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/storage/AppData.h"
#include "platform/storage/Files.h"

namespace horde {

namespace {
// The sizes `--window` accepts.
constexpr int kMinSide = 64, kMaxSide = 16384;

// Compares as 64-bit before narrowing to int, so a huge number cannot wrap into range. 1280.0 is
// refused because it parses as a float.
bool Side(const nlohmann::json& j, const char* key, int& out, std::string& where) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<int64_t>() < kMinSide ||
        it->get<int64_t>() > kMaxSide) {
        where = std::string("/") + key + " must be a whole number of pixels, 64 to 16384";
        return false;
    }
    out = it->get<int>();
    return true;
}
}  // namespace

std::string ScreenSettingsPath() {
    return (std::filesystem::path(AppData::Folder()) / "screen.json").string();
}

std::optional<ScreenSettings> LoadScreenSettings(std::string& error) {
    error.clear();
    const std::string path = ScreenSettingsPath();
    std::error_code ec;
    // A failed lookup also counts as no file and leaves `error` empty.
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // tested below.
    const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    std::string where;
    ScreenSettings s;
    if (j.is_discarded() || !j.is_object()) {
        where = "\"\" (the whole file) must be a JSON object";
    } else if (Side(j, "width", s.windowed.width, where) &&
               Side(j, "height", s.windowed.height, where)) {
        const auto fs = j.find("fullScreen");
        if (fs != j.end() && fs->is_boolean()) {
            s.fullScreen = fs->get<bool>();
            return s;
        }
        where = "/fullScreen must be true or false";
    }
    error = path + ": " + where;
    return std::nullopt;
}

// Integer division rounds down: a usable 1920x1080 less 48 gives 580x1032. With only 500 usable
// pixels across, width leads instead and gives 500x888. A usable width of 0 skips that narrowing.
Resolution PortraitWindow(Resolution usable, int decoration) {
    int height = std::max(usable.height - decoration, kMinSide * 16 / 9);
    int width = height * 9 / 16;
    if (usable.width > 0 && width > usable.width) {
        width = std::max(usable.width, kMinSide);
        height = width * 16 / 9;
    }
    return Resolution{width, height};
}

bool SaveScreenSettings(const ScreenSettings& s, std::string& error) {
    const nlohmann::json j = {
        {"width", s.windowed.width}, {"height", s.windowed.height}, {"fullScreen", s.fullScreen}};
    const std::string text = j.dump(2) + "\n";
    return ReplaceFile(ScreenSettingsPath(),
                       std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                       error);
}

}  // namespace horde
