/*
 * Holds a list of timed input events and plays it into Input as time passes. The builder calls and
 * the text parser both end in Add, which puts each event in its place by time, and FeedDue moves a
 * cursor, next_, over the list, so no event is fed twice. Parse cuts the text at semicolons and
 * turns each item into the same builder calls.
 */
#include "InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "Input.h"
#include "platform/core/FloatText.h"
#include "platform/core/Log.h"

namespace horde {

InputScript& InputScript::Add(InputEvent e) {
    // An event that is never due would hold back every later one.
    if (!std::isfinite(e.time)) {
        Log::Writef("InputScript: dropped an event without a time");
        return *this;
    }
    // Events added behind the ones already fed are overdue: they go out with the next feed.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                               e.time, [](float t, const InputEvent& x) { return t < x.time; });
    // Only the part from next_ on has to stay sorted. With events at 1, 2 and 5 and the first two
    // fed, one added for 0.5 lands just before 5. Equal times go behind those already there.
    events_.insert(at, std::move(e));
    return *this;
}

InputScript& InputScript::MoveTo(float time, Vec2 pixel) {
    InputEvent e;
    e.time = time;
    e.kind = InputEvent::Kind::PointerPosition;
    e.position = pixel;
    return Add(std::move(e));
}

InputScript& InputScript::MouseButton(float time, int button, bool down) {
    InputEvent e;
    e.time = time;
    e.kind = InputEvent::Kind::MouseButton;
    e.mouseButton = button;
    e.down = down;
    return Add(std::move(e));
}

InputScript& InputScript::Button(float time, std::string name, bool down) {
    InputEvent e;
    e.time = time;
    e.kind = InputEvent::Kind::Button;
    e.button = std::move(name);
    e.down = down;
    return Add(std::move(e));
}

// The move is added before the press at the same time, and ties keep their order, so the press
// finds the pointer already in place.
InputScript& InputScript::Click(float time, Vec2 pixel, float hold) {
    MoveTo(time, pixel);
    MouseButton(time, 0, true);
    // A negative hold counts as zero: the release then ties with the press and still follows it.
    return MouseButton(time + std::max(hold, 0.0f), 0, false);
}

InputScript& InputScript::Press(float time, std::string name, float hold) {
    Button(time, name, true);
    return Button(time + std::max(hold, 0.0f), std::move(name), false);
}

// Stops at the first event not yet due, which relies on the order Add keeps. For a click at 1.5,
// FeedDue(1.52) feeds the move and the press and returns 2; the release at 1.55 waits for a later
// call.
int InputScript::FeedDue(float elapsed) {
    int fed = 0;
    for (; next_ < events_.size() && events_[next_].time <= elapsed; ++next_, ++fed) {
        const InputEvent& e = events_[next_];
        switch (e.kind) {
            case InputEvent::Kind::PointerPosition:
                Input::FeedPointerPosition(e.position);
                break;
            case InputEvent::Kind::MouseButton:
                Input::FeedMouseButton(e.mouseButton, e.down);
                break;
            case InputEvent::Kind::Button:
                Input::FeedButton(e.button, e.down);
                break;
        }
    }
    return fed;
}

// ---------------------------------------------------------------- text form

namespace {

std::string_view Trim(std::string_view s) {
    // The cast matters: isspace is undefined for a negative char.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool ParseFloat(std::string_view s, float& out) {
    return ParseWholeFloat(Trim(s), out);
}

bool ParsePixel(std::string_view s, Vec2& out) {
    const size_t comma = s.find(',');
    return comma != std::string_view::npos && ParseFloat(s.substr(0, comma), out.x) &&
           ParseFloat(s.substr(comma + 1), out.y);
}

bool ParseMouseButton(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must fill the whole text, so "2nd" is no mouse button though its first digit
    // parses.
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseEvent(std::string_view item, InputScript& script) {
    // The last '@' and the first ':' are the separators, so a name may contain both:
    // "press:a:b@c@2" presses "a:b@c" at 2.
    const size_t at = item.rfind('@');
    const size_t colon = item.find(':');
    // A colon behind the '@' would make the length of arg below wrap around.
    if (at == std::string_view::npos || colon == std::string_view::npos || colon > at)
        return false;
    float time = 0;
    if (!ParseFloat(item.substr(at + 1), time) || time < 0)
        return false;
    const std::string_view kind = Trim(item.substr(0, colon));
    const std::string_view arg = Trim(item.substr(colon + 1, at - colon - 1));
    if (arg.empty())
        return false;
    Vec2 pixel;
    int button = 0;
    // A pixel that does not parse matches no later branch either, so the item is refused.
    if (kind == "click" && ParsePixel(arg, pixel)) {
        script.Click(time, pixel);
    } else if (kind == "move" && ParsePixel(arg, pixel)) {
        script.MoveTo(time, pixel);
    } else if (kind == "press") {
        script.Press(time, std::string(arg));
    } else if (kind == "down" || kind == "up") {
        if (ParseMouseButton(arg, button))
            script.MouseButton(time, button, kind == "down");
        else
            script.Button(time, std::string(arg), kind == "down");
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    while (!text.empty()) {
        const size_t semi = text.find(';');
        const std::string_view item = Trim(text.substr(0, semi));
        text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
        // Blank items are skipped, so a trailing ';' does no harm.
        if (item.empty())
            continue;
        if (!ParseEvent(item, script)) {
            error = "bad input event \"" + std::string(item) +
                    "\" (click:X,Y@T, press:NAME@T, move:X,Y@T, down:BUTTON@T, up:BUTTON@T)";
            // One bad item discards the whole script, including the events already read.
            return std::nullopt;
        }
    }
    return script;
}

}  // namespace horde
