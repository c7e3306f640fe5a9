// The labels the program's own texts repeat (its messages, velmora-calc's
// report) are written once, in presentation/; the window's dialog template
// must show the same words.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "Encoding.h"
#include "Labels.h"
#include "VelmoraDlg.h"

namespace velmora::testing {
namespace {

// The text as it reads on the screen: a button's "&" marks its mnemonic.
std::string Shown(const ControlTemplate& c) {
  const bool button = c.kind == ControlKind::Button || c.kind == ControlKind::Radio || c.kind == ControlKind::Check;
  return button ? QString::fromStdString(c.text).remove(QRegularExpression("&(?!&)")).toStdString() : c.text;
}

TEST(Labels, AreTheWindowsOwn) {
  std::set<std::string> shown;  // UTF-8
  for (const ControlTemplate& c : BuiltInTemplate(CVelmoraDlg::kTemplateId).controls) shown.insert(Shown(c));

  std::vector<std::string_view> labels = {label::kInputs,   label::kResults, label::kCore,     label::kStepUp,
                                          label::kStepDown, label::kRdsMode, label::kUnasMode, label::kUseDesiredWire,
                                          label::kMaterial, label::kSupply};
  for (int f = static_cast<int>(InputField::Umin); f <= static_cast<int>(InputField::rings); ++f)
    labels.push_back(FieldLabel(static_cast<InputField>(f)));
  for (const CoreRow& r : CoreRows()) labels.insert(labels.end(), {r.label, r.unit});
  for (const ResultRow& r : ResultRows()) labels.insert(labels.end(), {r.label, r.unit});
  for (const SupplyRow& r : SupplyRows()) labels.insert(labels.end(), {r.label, r.unit});
  for (const std::string_view label : labels) {
    if (label.empty()) continue;  // no unit
    const std::string text = Utf8FromCp1251(label);
    EXPECT_TRUE(shown.contains(text)) << text;
  }
  // The two columns share one heading.
  bool columns = false;
  for (const std::string& text : shown)
    columns |= text.find(Utf8FromCp1251(label::kAtUmin)) != std::string::npos &&
               text.find(Utf8FromCp1251(label::kAtUmax)) != std::string::npos;
  EXPECT_TRUE(columns);
}

}  // namespace
}  // namespace velmora::testing
