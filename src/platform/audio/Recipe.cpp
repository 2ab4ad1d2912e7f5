/*
 * Turns the text of a recipe into a flat Recipe. Parser walks the text line by line: Tokenize cuts
 * a line into words, a LineReader hands them out and collects errors, and the first word picks a
 * directive or a sound line. Sound lines read their wave first, then their options, and end in
 * Add, which checks the time limit, seeds the sound and stores it. Tempo and seed act on the lines
 * below them, so line order matters. An error ends the reading of its line only, so one pass can
 * report problems from several lines.
 */
#include "Recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "platform/core/FloatText.h"

namespace horde {
namespace {

// The names a recipe may use for a wave. SoundLine searches this table, then uses IsNoise on the
// result to decide whether the wave suits the line.
constexpr std::pair<std::string_view, Wave> kWaves[] = {
    {"sine", Wave::Sine},        {"square", Wave::Square},    {"triangle", Wave::Triangle},
    {"saw", Wave::Saw},          {"white", Wave::WhiteNoise}, {"pink", Wave::PinkNoise},
    {"brown", Wave::BrownNoise},
};

// Splits a line into words; a word that starts with '#' starts a comment ("C#4" is a note).
// "440->220" is read as "440", "->", "220".
std::vector<std::string_view> Tokenize(std::string_view line) {
    // The words are views into the text given to ParseRecipe, not copies, so that text has to
    // outlive every LineReader built from them.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // Only the first character of a word is tested for '#', which is what lets a sharp note
        // through. The size test comes first because trailing blanks leave i at the end of the
        // line.
        if (i >= line.size() || line[i] == '#')
            break;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
            ++j;
        std::string_view word = line.substr(i, j - i);
        // Cuts at each arrow in turn. In "440->220" the arrow is at 3, giving "440" and "->", and
        // "220" is left for the push below. A word that begins with an arrow has nothing in front
        // of it, so no empty word is stored.
        for (size_t arrow; (arrow = word.find("->")) != std::string_view::npos;) {
            if (arrow > 0)
                out.push_back(word.substr(0, arrow));
            out.push_back(word.substr(arrow, 2));
            word = word.substr(arrow + 2);
        }
        if (!word.empty())
            out.push_back(word);
        i = j;
    }
    return out;
}

std::optional<float> ParseNumber(std::string_view s) {
    float v = 0;
    if (!ParseWholeFloat(s, v))
        return std::nullopt;
    return v;
}

// One line being read: its words, a cursor and the errors it reports.
class LineReader {
  public:
    // Keeps references to the file name and the error list, so both must outlive the reader.
    LineReader(std::vector<std::string_view> words, int line, const std::string& file,
               ContentErrors& errors)
        : words_(std::move(words)), line_(line), file_(file), errors_(errors) {}

    bool AtEnd() const { return pos_ >= words_.size(); }
    // Past the end this gives an empty view instead of reading out of bounds. Tokenize never
    // produces an empty word, so callers can take an empty result to mean that the line has run
    // out.
    std::string_view Peek() const { return AtEnd() ? std::string_view() : words_[pos_]; }
    std::string_view Next() { return AtEnd() ? std::string_view() : words_[pos_++]; }
    bool failed() const { return failed_; }
    int line() const { return line_; }

    // Adds to the shared list and marks this line as failed. Line and SoundLine test that mark to
    // stop early and to avoid follow-up messages about words left unread.
    void Error(std::string message) {
        errors_.push_back({file_, fmt::format("line {}", line_), std::move(message)});
        failed_ = true;
    }

    // A number in [lo, hi] for `what`; reports a missing, malformed or out-of-range value.
    std::optional<float> Number(std::string_view what, float lo, float hi) {
        if (AtEnd())
            return Error(fmt::format("{} needs a value", what)), std::nullopt;
        // The word is consumed before it is checked, so the cursor moves on even when the value is
        // rejected.
        std::string_view w = Next();
        auto v = ParseNumber(w);
        if (!v)
            return Error(fmt::format("{}: expected a number, got \"{}\"", what, w)), std::nullopt;
        if (*v < lo || *v > hi)
            return Error(fmt::format("{} must be from {} to {}, got {}", what, lo, hi, w)),
                   std::nullopt;
        return v;
    }

    // A frequency given in Hz or as a note name.
    std::optional<float> Frequency(std::string_view what) {
        if (AtEnd())
            return Error(fmt::format("{} needs a frequency", what)), std::nullopt;
        std::string_view w = Next();
        // Notes are tried first and need no range check: the names NoteFrequency accepts run from
        // Cb0, about 15 Hz, to B#9, about 16.7 kHz, inside the limits for plain numbers.
        if (auto f = NoteFrequency(w))
            return f;
        auto v = ParseNumber(w);
        if (!v)
            return Error(fmt::format("{}: expected Hz or a note name, got \"{}\"", what, w)),
                   std::nullopt;
        if (*v < 1 || *v > 22000)
            return Error(fmt::format("{} must be from 1 to 22000 Hz, got {}", what, w)),
                   std::nullopt;
        return v;
    }

    // "A [-> B]": the second value defaults to the first.
    template <class F>
    bool Range(F&& one, float& from, float& to) {
        // `one` reads and checks a single value and reports its own errors, so a false result here
        // needs no further message. "800 -> 200" sets from to 800 and to to 200; "800" alone sets
        // both to 800, a sweep that stays put.
        auto a = one();
        if (!a)
            return false;
        from = to = *a;
        if (Peek() == "->") {
            Next();
            auto b = one();
            if (!b)
                return false;
            to = *b;
        }
        return true;
    }

  private:
    std::vector<std::string_view> words_;
    size_t pos_ = 0;
    int line_;
    const std::string& file_;
    ContentErrors& errors_;
    bool failed_ = false;
};

// The three sound lines. Tone and Noise make one sound each and take a duration; Notes accepts
// either sort of wave and gets its timing from steps.
enum class Kind { Tone, Noise, Notes };

// The options of a tone, noise or notes line. Each may be given once.
struct Options {
    // Serves as the finished sound of a tone or noise line, and as the template copied for every
    // note of a notes line.
    Sound sound;
    float step = 1, gate = 1, bend = 1;  // notes lines
    int repeat = 1;
};

// Reads the option at the cursor into `o`; false when the word is not an option (the caller
// decides whether that is an error).
bool ReadOption(LineReader& r, Kind kind, Options& o, std::set<std::string, std::less<>>& seen) {
    // Reads one option with its value or values. The wave must already be set in `o`, since the
    // checks for noise and for square waves depend on it. A misplaced or repeated option is
    // reported but its value is still read, so a bad value shows up in the same pass.
    static const std::set<std::string_view> kCommon = {"at",      "volume",  "attack",  "decay",
                                                       "sustain", "release", "lowpass", "highpass"};
    static const std::set<std::string_view> kTones = {"duty", "vibrato"};
    static const std::set<std::string_view> kNotes = {"step", "gate", "repeat", "bend"};
    const std::string_view key = r.Peek();
    const bool tonal = !IsNoise(o.sound.wave);
    const bool known = kCommon.count(key) || kTones.count(key) || kNotes.count(key);
    if (!known)
        return false;
    r.Next();
    if (!seen.insert(std::string(key)).second)
        r.Error(fmt::format("{} is given twice", key));
    if (kTones.count(key) && !tonal)
        r.Error(fmt::format("{} applies to tones, not to noise", key));
    if (kNotes.count(key) && kind != Kind::Notes)
        r.Error(fmt::format("{} applies to notes lines only", key));
    if (key == "duty" && o.sound.wave != Wave::Square)
        r.Error("duty applies to square waves only");

    Sound& s = o.sound;
    // A value that failed its check leaves the default in place; Number has already reported it.
    auto set = [](float& dst, std::optional<float> v) {
        if (v)
            dst = *v;
    };
    if (key == "at")
        set(s.start, r.Number(key, 0, kMaxClipSeconds));
    if (key == "volume")
        set(s.volume, r.Number(key, 0, 1));
    if (key == "attack")
        set(s.envelope.attack, r.Number(key, 0, 60));
    if (key == "decay")
        set(s.envelope.decay, r.Number(key, 0, 60));
    if (key == "sustain")
        set(s.envelope.sustain, r.Number(key, 0, 1));
    if (key == "release")
        set(s.envelope.release, r.Number(key, 0, 60));
    if (key == "duty")
        set(s.duty, r.Number(key, 0.01f, 0.99f));
    if (key == "vibrato") {
        set(s.vibratoRate, r.Number("vibrato rate", 0, 50));
        set(s.vibratoDepth, r.Number("vibrato depth", 0, 12));
    }
    if (key == "lowpass" || key == "highpass") {
        // The lower limit of 10 Hz keeps an accepted cutoff above 0, the value by which
        // Sweep::on() tells that a filter is off.
        Sweep& f = key == "lowpass" ? s.lowpass : s.highpass;
        r.Range([&] { return r.Number(key, 10, 22000); }, f.from, f.to);
    }
    if (key == "step")
        set(o.step, r.Number(key, 0.01f, 64));
    if (key == "gate")
        set(o.gate, r.Number(key, 0.01f, 1));
    if (key == "bend")
        set(o.bend, r.Number(key, 0.01f, 100));
    if (key == "repeat")
        if (auto v = r.Number(key, 1, 256)) {
            // Number accepts fractions, so 2.5 passes the range check and has to be turned down
            // here before the cast would cut it to 2.
            if (*v != std::floor(*v))
                r.Error("repeat takes a whole number");
            o.repeat = static_cast<int>(*v);
        }
    return true;
}

// "C4", "C4+E4+G4", "x" or "-", each with an optional ":steps".
struct NoteItem {
    std::vector<float> pitches;  // empty: a rest; {0}: an unpitched hit
    float steps = 1;
};

// Reads one word of a notes line. The length is split off first, so it works for notes, chords,
// hits and rests alike: "C4+E4:2" becomes two pitches lasting 2 steps, and "-:4" no pitch and 4
// steps.
std::optional<NoteItem> ReadNoteItem(LineReader& r, bool noise) {
    std::string_view w = r.Next();
    NoteItem item;
    if (auto colon = w.find(':'); colon != std::string_view::npos) {
        auto n = ParseNumber(w.substr(colon + 1));
        if (!n || *n <= 0 || *n > 256)
            return r.Error(
                       fmt::format("\"{}\": the length after ':' is a number of steps above 0", w)),
                   std::nullopt;
        item.steps = *n;
        w = w.substr(0, colon);
    }
    if (w == "-")
        return item;
    if (w == "x") {
        if (!noise)
            return r.Error("\"x\" is a hit of noise; a tone line needs note names"), std::nullopt;
        // The 0 only makes the list non-empty, so that SoundLine creates one sound for the hit,
        // where a rest creates none.
        item.pitches.push_back(0);
        return item;
    }
    while (!w.empty()) {
        const size_t plus = w.find('+');
        std::string_view name = w.substr(0, plus);
        // The name is checked before the noise rule because a misspelt option also ends up here;
        // on a noise line it is then reported as unknown, not as a pitch.
        auto f = NoteFrequency(name);
        if (!f)
            return r.Error(fmt::format("unknown option or note \"{}\"", name)), std::nullopt;
        if (noise)
            return r.Error("noise has no pitch: write x for a hit"), std::nullopt;
        item.pitches.push_back(*f);
        w = plus == std::string_view::npos ? std::string_view() : w.substr(plus + 1);
    }
    return item;
}

// Noise lines draw from their own generator, so editing one line leaves the others alone.
uint32_t SoundSeed(uint32_t seed, size_t index) {
    // Mixes the recipe's seed with the sound's position in the list; index + 1 keeps the first
    // sound's term from being zero. The unsigned products wrap, which is well defined, and a
    // result of 0 is replaced by 1.
    uint32_t h = seed * 0x9e3779b9u ^ static_cast<uint32_t>(index + 1) * 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h ? h : 1;
}

class Parser {
  public:
    Parser(const std::string& file, ContentErrors& errors)
        : file_(file), errors_(errors), errorsBefore_(errors.size()) {}

    // Can be called once per Parser, because the result is moved out at the end.
    Recipe Parse(std::string_view text) {
        int lineNo = 0;
        size_t begin = 0;
        // Using <= gives the text after the last newline its own pass, even when it is empty. The
        // loop still ends, since the last pass sets begin to one past the size.
        while (begin <= text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string_view::npos)
                end = text.size();
            ++lineNo;
            auto words = Tokenize(text.substr(begin, end - begin));
            if (!words.empty())
                Line(LineReader(std::move(words), lineNo, file_, errors_));
            begin = end + 1;
        }
        Finish();
        return std::move(recipe_);
    }

  private:
    void Line(LineReader r) {
        const std::string_view head = r.Next();
        if (head == "rate" || head == "gain" || head == "length" || head == "tempo" ||
            head == "seed") {
            Directive(head, r);
        } else if (head == "tone" || head == "noise" || head == "notes") {
            SoundLine(head == "tone" ? Kind::Tone : head == "noise" ? Kind::Noise : Kind::Notes, r);
        } else {
            r.Error(
                fmt::format("unknown line \"{}\" (expected tone, noise, notes, rate, gain, "
                            "length, tempo or seed)",
                            head));
            return;
        }
        // Catches leftovers such as the 3 in "gain 2 3". A line that has already failed is
        // skipped, as its unread words are only a result of the first error.
        if (!r.failed() && !r.AtEnd())
            r.Error(fmt::format("unexpected \"{}\"", r.Peek()));
    }

    void Directive(std::string_view key, LineReader& r) {
        // Tempo may be repeated, so a recipe can change speed between notes lines; the other
        // directives are accepted once.
        if (!seenDirectives_.insert(std::string(key)).second && key != "tempo")
            r.Error(fmt::format("{} is given twice", key));
        if (key == "rate") {
            if (auto v = r.Number(key, 8000, 96000))
                recipe_.sampleRate = static_cast<int>(*v);
        } else if (key == "gain") {
            if (auto v = r.Number(key, 0, 4))
                recipe_.gain = *v;
        } else if (key == "length") {
            if (auto v = r.Number(key, 0.001f, kMaxClipSeconds))
                recipe_.length = *v;
        } else if (key == "tempo") {
            if (auto v = r.Number(key, 20, 400))
                beat_ = 60 / *v;
        } else if (key == "seed") {
            if (auto v = r.Number(key, 0, 1e9f))
                seed_ = static_cast<uint32_t>(*v);
        }
    }

    void SoundLine(Kind kind, LineReader& r) {
        Options o;
        o.sound.line = r.line();
        // The wave: tones take a waveform, noise a colour, notes either.
        const std::string_view waveName = r.Next();
        const auto* it = std::find_if(std::begin(kWaves), std::end(kWaves),
                                      [&](auto& w) { return w.first == waveName; });
        const bool found = it != std::end(kWaves);
        if (!found || (kind == Kind::Tone && IsNoise(it->second)) ||
            (kind == Kind::Noise && !IsNoise(it->second))) {
            const char* expected = kind == Kind::Tone ? "sine, square, triangle or saw"
                                   : kind == Kind::Noise
                                       ? "white, pink or brown"
                                       : "sine, square, triangle, saw, white, pink or brown";
            r.Error(waveName.empty()
                        ? fmt::format("missing the wave ({})", expected)
                        : fmt::format("unknown wave \"{}\" (expected {})", waveName, expected));
            return;
        }
        o.sound.wave = it->second;

        std::vector<NoteItem> items;
        if (kind == Kind::Tone) {
            if (!r.Range([&] { return r.Frequency("tone"); }, o.sound.freqFrom, o.sound.freqTo))
                return;
        }
        if (kind != Kind::Notes) {
            auto d = r.Number("duration", 0.001f, kMaxClipSeconds);
            if (!d)
                return;
            o.sound.duration = *d;
        }
        std::set<std::string, std::less<>> seen;
        // Each pass either consumes a word or records an error, so the loop ends. Options and
        // notes may be mixed freely: notes are only collected here and expanded afterwards, so an
        // option written after them still applies to the whole line.
        while (!r.AtEnd() && !r.failed()) {
            if (ReadOption(r, kind, o, seen))
                continue;
            if (kind != Kind::Notes)
                return r.Error(fmt::format("unknown option \"{}\"", r.Peek()));
            if (auto item = ReadNoteItem(r, IsNoise(o.sound.wave)))
                items.push_back(std::move(*item));
        }
        if (r.failed())
            return;

        if (kind != Kind::Notes) {
            Add(o.sound, r);
            return;
        }
        if (items.empty())
            return r.Error("a notes line needs at least one note, x or -");
        // At tempo 120 with step 0.5, a step lasts 0.25 s. "C4:2" with gate 0.5 then takes up 0.5
        // s of the line but sounds for 0.25 s.
        const float stepSeconds = o.step * beat_;
        float t = o.sound.start;
        for (int rep = 0; rep < o.repeat; ++rep) {
            for (const NoteItem& item : items) {
                const float len = item.steps * stepSeconds;
                // The pitches of a chord share one start time, because t moves on only after all
                // of them. A rest has no pitches and just moves t.
                for (float pitch : item.pitches) {
                    Sound s = o.sound;
                    s.start = t;
                    s.duration = len * o.gate;
                    s.freqFrom = pitch;
                    // Bend is a factor on the frequency: with bend 2, A4 slides from 440 to 880 Hz
                    // over the note.
                    s.freqTo = pitch * o.bend;
                    // Stopping at the first sound past the limit gives one error instead of one
                    // for each remaining note and repeat.
                    if (!Add(s, r))
                        return;
                }
                t += len;
            }
        }
        // A line of notes lasts to the end of its last step, rests included, so a loop of
        // whole bars comes out exactly as long as its bars.
        notesEnd_ = std::max(notesEnd_, t);
        // Add checks sounds only, so this catches a line pushed past the limit by rests or by the
        // silent part of a gated last step.
        if (t > kMaxClipSeconds)
            r.Error(fmt::format("the notes run to {:.1f} s, past {} s", t, kMaxClipSeconds));
    }

    bool Add(Sound s, LineReader& r) {
        if (s.start + s.duration > kMaxClipSeconds) {
            r.Error(fmt::format("the sound ends at {:.1f} s, past {} s", s.start + s.duration,
                                kMaxClipSeconds));
            return false;
        }
        // The seed uses the list size before the push, so this sound's own index goes into it,
        // together with the seed directive in force at this point.
        s.seed = SoundSeed(seed_, recipe_.sounds.size());
        recipe_.sounds.push_back(s);
        return true;
    }

    void Finish() {
        // Only worth saying of a recipe without broken lines: those were meant as the sounds.
        if (recipe_.sounds.empty() && !recipe_.length && errors_.size() == errorsBefore_)
            errors_.push_back({file_, "line 1",
                               "no sound: a recipe needs a tone, noise or notes line (or a length, "
                               "for silence)"});
        // A length given in the recipe wins, even over later sounds. Otherwise it is fixed here:
        // notes ending at 2 s and a tone ending at 2.5 s give 2.5. Without notes it stays unset
        // and Recipe::Length works it out from the sounds.
        if (!recipe_.length && notesEnd_ > 0) {
            // Rests at the end of a notes line count towards the length.
            float end = notesEnd_;
            for (auto& s : recipe_.sounds)
                end = std::max(end, s.start + s.duration);
            recipe_.length = end;
        }
    }

    const std::string& file_;
    ContentErrors& errors_;
    // The caller's list may already hold errors, so Finish compares against this count to see
    // whether this recipe added any.
    const size_t errorsBefore_;
    Recipe recipe_;
    std::set<std::string, std::less<>> seenDirectives_;
    float beat_ = 0.5f;  // seconds per beat: 120 beats per minute
    uint32_t seed_ = 1;
    // The latest end of any notes line in seconds, trailing rests included; 0 means there was none
    // to account for.
    float notesEnd_ = 0;
};

}  // namespace

float Recipe::Length() const {
    if (length)
        return *length;
    // With no sounds and no given length the result is 0.
    float end = 0;
    for (auto& s : sounds)
        end = std::max(end, s.start + s.duration);
    return end;
}

Recipe ParseRecipe(std::string_view text, const std::string& file, ContentErrors& errors) {
    return Parser(file, errors).Parse(text);
}

std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3)
        return std::nullopt;
    // Semitones above C, indexed by letter from A. Octaves start at C, so A and B hold the high
    // values 9 and 11.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        // The shift may leave 0..11 and carry into the next octave: Cb4 comes out as B3 and B#4 as
        // C5.
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must follow the letter and its accidental, so "C#" and "A44" are refused,
    // as are negative octaves.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9')
        return std::nullopt;
    // MIDI numbering, where C4 is 60 and A4 is (4 + 1) * 12 + 9 = 69, the 440 Hz reference. Each
    // 12 semitones double the frequency, so A5, at 81, gives 880.
    const int midi = (name[i] - '0' + 1) * 12 + semitone;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

}  // namespace horde
