#pragma once
// A small JSON tree that keeps its members in the order they were added (the order of the rows in
// the window), and its text. Qt-free.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/format/page_figure.h"

class Json {
  public:
    static Json String(std::string_view text);
    static Json Number(std::string_view literal);  // a valid JSON number
    static Json Integer(long long value);
    static Json Bool(bool value);
    static Json Null();
    static Json Object();
    static Json Array();

    // Objects: adds a member (a later one of the same key replaces it in place). Arrays: appends.
    // Both return the value added, for filling it.
    Json& Add(std::string_view key, Json value);
    Json& Push(Json value);

    const Json* Find(std::string_view key) const;  // a member of an object, or nullptr

    // Indented by two blanks per level, ending with a newline.
    std::string Text() const;
    // The text of this value placed `depth` levels deep in a document, without a newline after it.
    std::string Nested(int depth) const;
    // All on one line, without blanks or a newline (one entry of a JSON lines file).
    std::string Line() const;

  private:
    enum class Kind { Scalar, Object, Array };
    explicit Json(Kind kind, std::string scalar = {}) : kind_(kind), scalar_(std::move(scalar)) {}
    void Write(std::string& out, int depth) const;
    void WriteLine(std::string& out) const;

    Kind kind_;
    std::string scalar_;  // the scalar's JSON text, quotes included for strings
    std::vector<std::pair<std::string, Json>> members_;
    std::vector<Json> items_;
};

// The version of the JSON layout of every document the program prints, its "schema" member.
// Raise it whenever a member changes its name, place or type (and packaging/kestrovia.schema.json
// with it).
inline constexpr int kReportSchema = 2;

// A figure by the report's one scheme, the same shape whatever it shows:
// {"value": number or null, "unit": text or null, "text": as shown}. "5666" has no unit,
// "1234 Mb/s" has one, "N/A" and "Dual Core" have no value.
Json FigureJson(const PageFigure& figure);

// text in double quotes with JSON's escapes.
std::string JsonQuoted(std::string_view text);
