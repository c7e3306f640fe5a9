/*
 * Converts the adviser's filters between AdviserSettings and the page's JSON. FiltersJson writes
 * FilterTexts' control texts and checks keyed by id, plus the two lists, all in UTF-8. FiltersOf
 * reads them back onto a given settings value through TakeFilterTexts. Reading never fails: bad
 * keys, wrong types and texts Windows-1251 cannot hold are dropped.
 */
#include "AdviserFilters.h"

#include <string>
#include <utility>

#include "AdviserPlan.h"
#include "Encoding.h"

namespace velmora::web {

namespace {

Json Utf8List(const std::vector<std::string>& cp1251) {
  Json list = Json::array();
  for (const std::string& text : cp1251) list.push_back(Utf8FromCp1251(text));
  return list;
}

// The texts of a list that Windows-1251 can show; nullopt when it is no
// list.
std::optional<std::vector<std::string>> Cp1251List(const Json& list) {
  // Items that are not strings, or that cannot be converted, are dropped. A list of only such
  // items still yields an empty list, which replaces the setting.
  if (!list.is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const Json& item : list)
    if (item.is_string())
      if (auto text = Cp1251FromUtf8(item.get_ref<const std::string&>())) texts.push_back(std::move(*text));
  return texts;
}

// The id of a key "1202", or 0.
int IdOf(const std::string& key) {
  int id = 0;
  for (const char c : key) {
    // An empty key or any non-digit gives 0, and so does a key that keeps going past 100000:
    // "123456" gives 123456, but "1234567" gives 0.
    if (c < '0' || c > '9' || id > 100'000) return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

}  // namespace

Json FiltersJson(const AdviserSettings& settings) {
  const AdviserFilterTexts shown = FilterTexts(settings);
  Json filters, texts = Json::object(), checks = Json::object();
  for (const auto& [id, text] : shown.texts) texts[std::to_string(id)] = Utf8FromCp1251(text);
  for (const auto& [id, on] : shown.checks) checks[std::to_string(id)] = on;
  filters["texts"] = std::move(texts);
  filters["checks"] = std::move(checks);
  filters["materialsOff"] = Utf8List(settings.materialsOff);
  filters["hiddenColumns"] = Utf8List(settings.hiddenColumns);
  return filters;
}

AdviserSettings FiltersOf(const Json& filters, AdviserSettings settings) {
  // A non-object leaves the given settings as they are.
  if (!filters.is_object()) return settings;
  AdviserFilterTexts shown;
  if (const auto texts = filters.find("texts"); texts != filters.end() && texts->is_object())
    for (const auto& [key, value] : texts->items())
      if (value.is_string())
        if (auto text = Cp1251FromUtf8(value.get_ref<const std::string&>()); text && IdOf(key) != 0)
          shown.texts[IdOf(key)] = std::move(*text);
  if (const auto checks = filters.find("checks"); checks != filters.end() && checks->is_object())
    for (const auto& [key, value] : checks->items())
      if ((value.is_number_integer() || value.is_boolean()) && IdOf(key) != 0)
        shown.checks[IdOf(key)] = value.is_boolean() ? (value.get<bool>() ? 1 : 0) : (value.get<int>() != 0 ? 1 : 0);
  // Texts and checks are collected first so TakeFilterTexts applies them together.
  TakeFilterTexts(shown, settings);
  if (const auto off = filters.find("materialsOff"); off != filters.end())
    if (auto list = Cp1251List(*off)) settings.materialsOff = std::move(*list);
  if (const auto hidden = filters.find("hiddenColumns"); hidden != filters.end())
    if (auto list = Cp1251List(*hidden)) settings.hiddenColumns = std::move(*list);
  return settings;
}

}  // namespace velmora::web
