// The language files: English and one translation in one input, separated by a line holding
// only "----", read as the game reads them and checked as `horde check` checks them.
#include <string_view>

#include "Support.h"
#include "Targets.h"
#include "app/Types.h"
#include "platform/content/Library.h"
#include "platform/ui/Localization.h"

namespace horde::fuzz {
namespace fs = std::filesystem;

int FuzzLanguages(const uint8_t* data, size_t size) {
    const fs::path& root = ScratchFolder("languages");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "locale");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n----\n";
    const size_t at = text.find(kSeparator);
    WriteFile(root / "locale/EN.json", text.substr(0, at));
    std::error_code ec;
    if (at == std::string_view::npos)
        fs::remove(root / "locale/DE.json", ec);
    else
        WriteFile(root / "locale/DE.json", text.substr(at + kSeparator.size()));
    // Labels with the keys the seeds use, in a component and in an override.
    WriteFile(root / "scenes/Menu.json", R"({"objects": [
        {"name": "Title", "components": [{"type": "Label", "key": "play"}]},
        {"name": "Quit", "components": [{"type": "Label", "key": "quit"}]}]})");

    FreshProcess();
    RegisterAllTypes();
    {
        ContentLibrary lib(root);
        ContentErrors loadErrors, checkErrors;
        const bool loaded = Localization::Load(lib, loadErrors);
        // Load's promise: false exactly when it reported something.
        HORDE_FUZZ_CHECK("languages", loaded == loadErrors.empty());
        Localization::CheckTexts(lib, checkErrors);
        // The check reports a language file's own faults as the game's load finds them.
        for (const ContentError& e : loadErrors) {
            bool reported = false;
            for (const ContentError& c : checkErrors)
                reported = reported ||
                           (c.file == e.file && c.pointer == e.pointer && c.message == e.message);
            HORDE_FUZZ_CHECK("languages", reported);
        }
        for (const char* code : {"EN", "DE"}) {
            Localization::SetLanguage(code);
            for (const char* key : {"play", "quit", "", "missing"})
                (void)Localization::Get(key);
        }
    }
    FreshProcess();
    return 0;
}

}  // namespace horde::fuzz
