#pragma once
// The debug log: plain lines, no levels. Sinks receive every line; a capture collects them
// for tests. Lines go to stderr only when echo is on (HORDE_LOG=1 or SetEcho), so headless
// output such as JSON dumps stays clean.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace horde {

class Log {
  public:
    static void Write(std::string_view line);
    template <class... A>
    static void Writef(fmt::format_string<A...> f, A&&... args) {
        Write(fmt::format(f, std::forward<A>(args)...));
    }
    static void SetEcho(bool on);
    using Sink = std::function<void(std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // any line containing text
    size_t Count(std::string_view line) const;   // lines equal to line
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace horde
