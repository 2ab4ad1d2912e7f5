#include "JsonReader.h"

#include <vector>

#include "ContentError.h"

namespace horde {

namespace {

// Builds the value like nlohmann's own DOM builder (a repeated key keeps its last value) while
// knowing, at every point, how deep it is and the JSON pointer of the value being read.
class Builder : public nlohmann::json_sax<Json> {
  public:
    Builder(Json& root, JsonParseError& error) : root_(root), error_(error) {}

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool key(string_t& k) override {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (dynamic_cast<const nlohmann::detail::out_of_range*>(&e)) {
            // The lexer stands just past the number; point at its first character.
            error_.kind = JsonParseError::Kind::Range;
            error_.byte = position >= token.size() ? position - token.size() : 0;
            error_.pointer = Pointer();
            error_.message = "number out of range: " + token;
        } else {
            error_.kind = JsonParseError::Kind::Syntax;
            error_.byte = position > 0 ? position - 1 : 0;
            error_.pointer.clear();
            std::string what = e.what();
            if (auto p = what.find("syntax error"); p != std::string::npos)
                what = what.substr(p);
            error_.message = std::move(what);
        }
        return false;
    }

  private:
    struct Level {
        Json* value;
        std::string key;  // objects: the key of the member being read
    };

    // The slot the next value goes into.
    Json* Slot() {
        if (open_.empty())
            return &root_;
        Json& top = *open_.back().value;
        if (top.is_array()) {
            top.push_back(nullptr);
            return &top.back();
        }
        return &top[open_.back().key];
    }
    template <class V>
    bool Add(V&& v) {
        *Slot() = Json(std::forward<V>(v));
        return true;
    }
    bool Open(Json empty) {
        if (open_.size() >= kMaxJsonDepth) {
            error_.kind = JsonParseError::Kind::Depth;
            error_.pointer = Pointer();
            error_.message = "values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        Json* slot = Slot();
        *slot = std::move(empty);
        open_.push_back({slot, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    // The pointer of the value about to be read.
    std::string Pointer() const {
        std::string p;
        for (const Level& l : open_)
            // An open array's last element is the one being read, unless it is the innermost.
            p = l.value->is_array()
                    ? PointerAppend(p, l.value->size() - (&l == &open_.back() ? 0 : 1))
                    : PointerAppend(p, l.key);
        return p;
    }

    Json& root_;
    JsonParseError& error_;
    std::vector<Level> open_;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, JsonParseError& error) {
    error = {};
    Json root;
    Builder builder(root, error);
    if (Json::sax_parse(text.begin(), text.end(), &builder))
        return root;
    return std::nullopt;
}

}  // namespace horde
