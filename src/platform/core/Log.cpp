/*
 * Hands each written line to stderr, when echo is on, and to the registered sinks. The state is a
 * static inside a function, built on first use, so static initialisers elsewhere can log too.
 * LogCapture is just a sink tied to an object's lifetime.
 */
#include "Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProcessState.h"

namespace horde {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    // Read once, on first use: an unset, empty or "0" HORDE_LOG leaves echo off, other values turn
    // it on.
    bool echo = [] {
        const char* v = std::getenv("HORDE_LOG");
        return v && std::strcmp(v, "0") != 0 && *v;
    }();
};
LogState& State() {
    static LogState s;
    return s;
}
// nextId is kept, so a capture that outlives a reset finds no sink under its id and removes nobody
// else's.
const bool kReset = ProcessState::RegisterReset([] { State().sinks.clear(); });
}  // namespace

void Log::Write(std::string_view line) {
    auto& s = State();
    if (s.echo)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks)
        sink(line);
}

void Log::SetEcho(bool on) {
    State().echo = on;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& v = State().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

LogCapture::LogCapture()
    : id_(Log::AddSink([this](std::string_view l) { lines_.emplace_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

size_t LogCapture::Count(std::string_view line) const {
    return std::count(lines_.begin(), lines_.end(), line);
}

}  // namespace horde
