/*
 * Builds a JSON value as a tree and writes it indented or on one line. Scalars are stored in their
 * final spelling, so strings are quoted when made and only copied when written, while member names
 * are kept raw and quoted during writing. Both writers walk the tree recursively and append to one
 * shared string.
 */
#include "app/format/json.h"

#include <cstdio>

namespace {

void AddEscaped(std::string& out, unsigned code) {
    // Holds the backslash, the u, four hex digits and the closing null: 7 of 8 bytes.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    out += escaped;
}

}  // namespace

std::string JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // 0 at the end of the text, so a final 0xC2 is not taken for a control and no byte past
        // the end is read.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        // The C1 controls U+0080 to U+009F (0xC2 0x80 to 0xC2 0x9F), escaped as the C0 ones are: a
        // reader that prints the text raw would take U+009B for the start of an escape sequence.
        if (c == '\xC2' && next >= 0x80 && next <= 0x9F) {
            AddEscaped(out, next);
            ++i;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, a signed char would make UTF-8 bytes negative, and they would
                // be escaped as controls.
                if (static_cast<unsigned char>(c) < 0x20)
                    AddEscaped(out, static_cast<unsigned char>(c));
                else
                    out += c;  // UTF-8 passes through
        }
    }
    return out + "\"";
}

Json Json::String(std::string_view text) {
    return Json(Kind::Scalar, JsonQuoted(text));
}
// The literal goes into the document as it is, so the caller must pass a valid JSON number.
Json Json::Number(std::string_view literal) {
    return Json(Kind::Scalar, std::string(literal));
}
Json Json::Integer(long long value) {
    return Json(Kind::Scalar, std::to_string(value));
}
Json Json::Bool(bool value) {
    return Json(Kind::Scalar, value ? "true" : "false");
}
Json Json::Null() {
    return Json(Kind::Scalar, "null");
}
Json Json::Object() {
    return Json(Kind::Object);
}
Json Json::Array() {
    return Json(Kind::Array);
}

// A key added again keeps its first position and takes the new value. The reference returned is to
// the stored member, so a nested object can be filled in place.
Json& Json::Add(std::string_view key, Json value) {
    for (auto& [name, member] : members_) {
        if (name == key) return member = std::move(value);
    }
    return members_.emplace_back(std::string(key), std::move(value)).second;
}

Json& Json::Push(Json value) {
    return items_.emplace_back(std::move(value));
}

const Json* Json::Find(std::string_view key) const {
    for (const auto& [name, member] : members_) {
        if (name == key) return &member;
    }
    return nullptr;
}

std::string Json::Text() const {
    std::string out;
    Write(out, 0);
    return out + "\n";
}

// For a value placed inside text already indented to depth. At depth 1 the members get 4 blanks
// and the closing bracket 2; the opening bracket gets none, and no newline follows the end.
std::string Json::Nested(int depth) const {
    std::string out;
    Write(out, depth);
    return out;
}

std::string Json::Line() const {
    std::string out;
    WriteLine(out);
    return out;
}

void Json::WriteLine(std::string& out) const {
    if (kind_ == Kind::Scalar) {
        out += scalar_;
        return;
    }
    const bool object = kind_ == Kind::Object;
    out += object ? '{' : '[';
    const std::size_t count = object ? members_.size() : items_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        if (object) {
            out += JsonQuoted(members_[i].first) + ':';
            members_[i].second.WriteLine(out);
        } else {
            items_[i].WriteLine(out);
        }
    }
    out += object ? '}' : ']';
}

void Json::Write(std::string& out, int depth) const {
    if (kind_ == Kind::Scalar) {
        out += scalar_;
        return;
    }
    const bool object = kind_ == Kind::Object;
    const std::size_t count = object ? members_.size() : items_.size();
    out += object ? '{' : '[';
    // Returns before any line break is added, so an empty object stays "{}" and an empty array
    // "[]".
    if (count == 0) {
        out += object ? '}' : ']';
        return;
    }
    // Members stand one level deeper than the bracket that closes them, which is indented by 2 *
    // depth below.
    const std::string indent(std::size_t(2 * (depth + 1)), ' ');
    for (std::size_t i = 0; i < count; ++i) {
        out += i == 0 ? "\n" : ",\n";
        out += indent;
        if (object) {
            out += JsonQuoted(members_[i].first) + ": ";
            members_[i].second.Write(out, depth + 1);
        } else {
            items_[i].Write(out, depth + 1);
        }
    }
    out += '\n' + std::string(std::size_t(2 * depth), ' ') + (object ? '}' : ']');
}

// A unit is given only beside a number. The text is given in both cases, so a figure that is no
// number still reaches the reader.
Json FigureJson(const PageFigure& figure) {
    Json json = Json::Object();
    json.Add("value", figure.number ? Json::Number(*figure.number) : Json::Null());
    json.Add("unit",
             figure.number && !figure.unit.empty() ? Json::String(figure.unit) : Json::Null());
    json.Add("text", Json::String(figure.text));
    return json;
}
