#pragma once
// The interface's texts by language (process-wide). One file per language code in the
// content folder, `locale/<CODE>.json`, an object of texts by key:
//
//   {"play": "Play", "options.music": "Music"}
//
// Look-up falls back: a key missing in the current language is read in English, and a key
// missing everywhere reads as the key itself; each miss is recorded (missing()) so a check
// can list what the files lack. Labels with a key follow language changes.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/ContentError.h"

namespace horde {

class ContentLibrary;

class Localization {
  public:
    // The codes the game ships texts for, English first (the fallback).
    static const std::vector<std::string>& Languages();
    static bool IsLanguage(std::string_view code);

    // Reads `locale/<CODE>.json` of the content for every code that has a file, replacing
    // what was loaded. A broken file (not JSON, not an object, a value that is not a string)
    // is reported with the file and the pointer of the bad value, and its good entries are
    // kept. False when anything was reported. A missing file is no error (a language that
    // is not translated yet reads English).
    static bool Load(const ContentLibrary& content, ContentErrors& errors);
    // One language file, `locale/<CODE>.json`, read into `table` with Load's checks (the
    // errors appended). False when the file is missing, or is no JSON object; a value that
    // is no text is reported and left out.
    static bool ReadLanguageFile(const ContentLibrary& content, const std::string& code,
                                 std::map<std::string, std::string>& table, ContentErrors& errors);
    // Adds or replaces one text (tests, tools).
    static void Set(std::string_view code, std::string key, std::string text);

    // The current language; "EN" in a fresh process. An unknown code is refused (false, the
    // language stays).
    static const std::string& language();
    static bool SetLanguage(std::string_view code);

    // The text of `key` in the current language, with the fallback above.
    static std::string Get(std::string_view key);
    // The text only if the language itself has it.
    static const std::string* Find(std::string_view code, std::string_view key);

    // Keys asked for and missing, with the language they were missing in ("DE", "play"): a
    // key read through English fallback is listed under the current language; one missing
    // in English too is listed under "EN" as well.
    static const std::set<std::pair<std::string, std::string>>& missing();
    static void ClearMissing();

    // Changes whenever the texts or the language change (labels compare it to re-read).
    static uint32_t generation();

    // Checks a content folder's texts without loading them: every label key written in its
    // scenes, templates and interface panels ("key" of a Label, in a component or an override)
    // must have a text in every language, and a language file must hold no key that English
    // lacks. Each problem is reported at the label's key (or the text's own pointer). A
    // language file's own errors are reported at the file, as Load reports them, and a file
    // that does not read as a whole is not held against every label a second time.
    static void CheckTexts(const ContentLibrary& content, ContentErrors& errors);
};

}  // namespace horde
