/*
 * Writes a JSON value as short compact text for messages, stopping as soon as enough has been
 * produced. Excerpt walks the value with its own stack and sends each piece through Writer, which
 * limits the length; Cut then trims the result and marks the loss. Raw text skips the walk and
 * goes straight to Cut.
 */
#include "Excerpt.h"

#include <vector>

namespace horde {

namespace {

// Appends until the budget is spent; Full() tells the walk to stop.
class Writer {
  public:
    // Full means one byte over the limit: that 41st byte tells Cut something was left out, while a
    // text of exactly 40 bytes stays whole.
    bool Full() const { return out_.size() > kExcerptLength; }
    // The size never passes 41, so the subtraction cannot wrap. With 38 bytes written, only 3 more
    // are taken.
    void Put(std::string_view s) { out_.append(s.substr(0, kExcerptLength + 1 - out_.size())); }
    void String(const std::string& s) {
        Put("\"");
        for (size_t i = 0; i < s.size() && !Full(); ++i) {
            // Unsigned, so bytes of a UTF-8 character (0x80 and up) do not count as below 0x20
            // where char is signed.
            const unsigned char c = s[i];
            switch (c) {
                case '"':
                    Put("\\\"");
                    break;
                case '\\':
                    Put("\\\\");
                    break;
                case '\b':
                    Put("\\b");
                    break;
                case '\f':
                    Put("\\f");
                    break;
                case '\n':
                    Put("\\n");
                    break;
                case '\r':
                    Put("\\r");
                    break;
                case '\t':
                    Put("\\t");
                    break;
                default:
                    if (c < 0x20) {
                        static const char* hex = "0123456789abcdef";
                        const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                        Put(std::string_view(u, sizeof u));
                    } else {
                        out_ += static_cast<char>(c);
                    }
            }
        }
        Put("\"");
    }
    std::string Finish() && { return Cut(std::move(out_)); }

    // Cuts after kExcerptLength bytes, never inside a UTF-8 character.
    static std::string Cut(std::string s) {
        if (s.size() <= kExcerptLength)
            return s;
        size_t end = kExcerptLength;
        // Steps back while the first dropped byte is a continuation byte. If a three-byte
        // character starts at byte 39, end goes from 40 to 39 and the whole character is dropped.
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
            --end;
        s.resize(end);
        return s + "...";
    }

  private:
    std::string out_;
};

}  // namespace

std::string Excerpt(const Json& value) {
    Writer w;
    // Open arrays and objects with the next member to write: the walk's own stack.
    struct Open {
        const Json* j;
        Json::const_iterator next;
    };
    std::vector<Open> open;
    const Json* at = &value;
    // Each round writes the value in at, if set, then picks the next member of the innermost open
    // container. For [1,{"a":2}] the stack grows to two levels and empties again, which ends the
    // loop. Deep nesting stops after 41 opening brackets.
    while (!w.Full()) {
        if (at) {
            if (at->is_array() || at->is_object()) {
                w.Put(at->is_array() ? "[" : "{");
                open.push_back({at, at->begin()});
            } else if (at->is_string()) {
                w.String(at->get_ref<const std::string&>());
            } else {
                w.Put(at->dump());  // a number, flag or null: short and flat
            }
            at = nullptr;
        }
        if (open.empty())
            break;
        Open& o = open.back();
        if (o.next == o.j->end()) {
            w.Put(o.j->is_array() ? "]" : "}");
            open.pop_back();
            continue;
        }
        if (o.next != o.j->begin())
            w.Put(",");
        if (o.j->is_object()) {
            w.String(o.next.key());
            w.Put(":");
        }
        at = &*o.next;
        // Advanced before the member is written, so the walk resumes after it once a nested
        // container closes.
        ++o.next;
    }
    return std::move(w).Finish();
}

std::string TextExcerpt(std::string_view text) {
    // Copies at most 44 bytes of a long text, still more than the limit, so Cut sees that it must
    // shorten.
    return Writer::Cut(std::string(text.substr(0, kExcerptLength + 4)));
}

}  // namespace horde
