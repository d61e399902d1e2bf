// Conversion of the card record to JSON through its field table, and the
// leaf-by-leaf comparison of two documents.
#include "rzcfg/record_json.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/fixed_text.h"
#include "rzcfg/record_fields.h"

namespace rz {
namespace {

using Json = nlohmann::ordered_json;

// True for any type with a VisitFields overload that accepts a generic visitor; it selects the
// object form of ToJson.
template <typename T>
concept HasFieldTable = requires(const T& t) {
  VisitFields(t, [](const char*, const auto&) {});
};

// Declared together first so that each form can reach the others whatever
// the nesting of groups and arrays.
template <typename T>
  requires std::is_integral_v<T>
Json ToJson(const T& value);
template <size_t N>
Json ToJson(const char (&text)[N]);
template <typename T, size_t N>
Json ToJson(const T (&items)[N]);
template <typename T>
  requires HasFieldTable<T>
Json ToJson(const T& group);

// bool and the other integral types are stored as nlohmann stores them, so bool gives a JSON
// boolean and the rest give numbers.
template <typename T>
  requires std::is_integral_v<T>
Json ToJson(const T& value) {
  return Json(value);
}

// A char array is read as text through GetText. This overload is more specialized than the general
// array form, which other element types use.
template <size_t N>
Json ToJson(const char (&text)[N]) {
  return Json(GetText(text));
}

// Arrays of arrays nest, so a two-dimensional field becomes an array of arrays.
template <typename T, size_t N>
Json ToJson(const T (&items)[N]) {
  Json array = Json::array();
  for (const T& item : items) array.push_back(ToJson(item));
  return array;
}

template <typename T>
  requires HasFieldTable<T>
Json ToJson(const T& group) {
  // Members are set in visiting order, which ordered_json keeps.
  Json object = Json::object();
  VisitFields(group, [&object](const char* name, const auto& field) {
    object[name] = ToJson(field);
  });
  return object;
}

// JSON pointer escaping of one member name ("~" -> "~0", "/" -> "~1").
std::string EscapeToken(const std::string& token) {
  std::string escaped;
  for (char c : token) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// For two objects, the keys of `a` are walked in a's order, then the keys found only in `b`. For
// two arrays, the common indexes are compared, then each surplus index gives one path. Anything
// else, including an object against an array, is compared whole and gives its own path once.
// Example: [1,2,3] against [1,5] gives "/1" and "/2".
void CollectDifferences(const Json& a, const Json& b, const std::string& path,
                        std::vector<std::string>& paths) {
  if (a.is_object() && b.is_object()) {
    for (const auto& [key, value] : a.items()) {
      const std::string child = path + "/" + EscapeToken(key);
      if (b.contains(key)) {
        CollectDifferences(value, b.at(key), child, paths);
      } else {
        paths.push_back(child);
      }
    }
    for (const auto& [key, value] : b.items()) {
      if (!a.contains(key)) paths.push_back(path + "/" + EscapeToken(key));
    }
    return;
  }
  if (a.is_array() && b.is_array()) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
      CollectDifferences(a[i], b[i], path + "/" + std::to_string(i), paths);
    }
    const size_t longer = std::max(a.size(), b.size());
    for (size_t i = common; i < longer; ++i) {
      paths.push_back(path + "/" + std::to_string(i));
    }
    return;
  }
  if (a != b) paths.push_back(path);
}

}  // namespace

Json RecordToJson(const CardConfig& record) { return ToJson(record); }

std::string DumpJson(const Json& document, int indent) {
  // With ensure_ascii off, UTF-8 is written as it is; invalid UTF-8 is replaced instead of
  // throwing.
  return document.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> DifferingPaths(const Json& a, const Json& b) {
  std::vector<std::string> paths;
  // The root path is "", so two differing leaf documents give the single path "", and equal
  // documents give an empty list.
  CollectDifferences(a, b, "", paths);
  return paths;
}

}  // namespace rz
