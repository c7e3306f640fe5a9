/*
 * Keeps one table of column descriptions, indexed by the Column enum, and a result whose rows it
 * never reorders: every static query reads that table by column, and Cell formats a result row by
 * its own index. SetResult stores names, rows and band, resets the ranked loss to Ptot, finds its
 * least value and makes the shown order the result's own. Sort rebuilds order_ and its inverse
 * position_, so callers map table rows through RowAt before asking Cell. SetResult must come
 * before Cell, Sort or RowAt, since it sizes order_ and position_.
 */
#include "AdviserRows.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Encoding.h"
#include "Labels.h"
#include "NumberText.h"
#include "SearchValues.h"

namespace velmora {

namespace {

struct Column {
  const char* key;      // ASCII, as velmora-calc's CSV names the value
  const char* heading;  // UTF-8; the unit on a second line
  const char* tip;
  // The value the column shows and sorts by; none for the core, the material
  // and the wire, which have their own.
  std::optional<SearchValue> value;
};

// The entries must stay in the order of the Column enum: every accessor indexes this array by a
// Column value.
constexpr Column kColumnsShown[AdviserRows::kColumns] = {
    {"core", "Сердечник", "Кольцо из базы сердечников", std::nullopt},
    {"material", "Материал", "Материал кольца", std::nullopt},
    {"rings", "Колец", "Число колец в пакете", SearchValue::rings},
    {"F", "F\nкГц", "Частота преобразования", SearchValue::F},
    {"ripple", "Пульс.\n%", "Размах пульсации тока, который дает индуктивность L", SearchValue::ripple},
    {"N", "Витков", "Число витков дросселя", SearchValue::N},
    {"L", "L\nмкГн", "Индуктивность дросселя при подмагничивании", SearchValue::L},
    {"L0", "L0\nмкГн", "Индуктивность без подмагничивания: ее измеряют у намотанного дросселя", SearchValue::L0},
    {"Lpk", "Lpk\nмкГн", "Индуктивность при пиковом токе", SearchValue::Lpk},
    {"Lpk_ratio", "Lpk/Lтр\n%", "Индуктивность при пиковом токе в процентах от требуемой", SearchValue::LpkRatio},
    {"mu_ratio", "µ/µi\n%", "Проницаемость при подмагничивании в процентах от начальной", SearchValue::muRatio},
    {"Bpk", "Bpk\nТ", "Амплитуда индукции", SearchValue::Bpk},
    {"wire", "Провод\nжил×мм", "Число жил и диаметр провода", std::nullopt},
    {"fill", "Заполн.", "Коэффициент заполнения окна", SearchValue::fill},
    {"layers", "Слоев", "Число слоев обмотки", SearchValue::layers},
    {"Pcore", "Pcore\nВт", "Мощность потерь в магнитопроводе", SearchValue::Pcore},
    {"Pw", "Pw\nВт", "Мощность потерь в обмотке", SearchValue::Pw},
    {"Pac", "Pac\nВт", "Добавка к потерям в обмотке от переменного тока (входит в Pw)", SearchValue::Pac},
    {"Ptot", "Ptot\nВт", "Полная мощность потерь", SearchValue::Ptot},
    {"Psw", "Psw\nВт", "Потери переключения транзистора", SearchValue::Psw},
    {"Pconv", "Pconv\nВт", "Потери преобразователя: Ptot, потери переключения и проводимости транзистора и диода",
     SearchValue::Pconv},
    {"loss_over_least", "Δ\n%",
     "На сколько процентов потери (Ptot, а при сортировке по Pconv - Pconv) больше наименьших в таблице", std::nullopt},
    {"dT", "dT\nград.", "Ожидаемая температура перегрева", SearchValue::dT},
    {"Tw", "Tw\n°C", "Температура обмотки", SearchValue::Tw},
    {"ODw", "Dобм\nмм", "Наружный диаметр кольца с обмоткой", SearchValue::ODw},
    {"Hw", "Hобм\nмм", "Высота кольца с обмоткой", SearchValue::Hw},
    {"volume", "Vобм\nсм3", "Объем кольца с обмоткой", SearchValue::volume},
};

// -1, 0 or 1 for two numbers, NaN after every number.
int CompareNumbers(double a, double b) {
  // NaN ranks after every number and two NaNs compare equal: CompareNumbers(NaN, 2) is 1,
  // CompareNumbers(NaN, NaN) is 0.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : std::isnan(a) ? 1 : -1;
  return a < b ? -1 : b < a ? 1 : 0;
}

template <class T>
int CompareIndices(T a, T b) {
  // Only operator< is used, so any ordered index type fits.
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

std::string_view AdviserRows::Key(int column) {
  return kColumnsShown[column].key;
}

std::string_view AdviserRows::Heading(int column) {
  return kColumnsShown[column].heading;
}

std::string AdviserRows::MenuName(int column) {
  std::string name(Heading(column));
  // Only the first line break becomes ", ": "Pcore\nВт" gives "Pcore, Вт".
  if (const std::size_t line = name.find('\n'); line != std::string::npos) name.replace(line, 1, ", ");
  return name;
}

std::string AdviserRows::Tip(int column) {
  std::string tip = kColumnsShown[column].tip;
  // The label is held in Windows-1251 and converted here, since the tips are UTF-8.
  if (column == kPsw) tip += ", " + Utf8FromCp1251(label::kSwitchingLossScope);
  return tip;
}

bool AdviserRows::ShowsText(int column) {
  return column == kCore || column == kMaterial;
}

bool AdviserRows::Counted(int column, const CalcOptions& options) {
  const std::optional<SearchValue>& value = kColumnsShown[column].value;
  // Columns with no value of their own (core, material, wire, Δ) are always counted.
  return !value || ValueCounted(*value, options);
}

int AdviserRows::ColumnOf(std::string_view key) {
  for (int column = 0; column < kColumns; ++column)
    if (Key(column) == key) return column;
  // Unknown keys give -1, which callers must check before indexing.
  return -1;
}

void AdviserRows::SetResult(std::shared_ptr<const std::vector<SearchCore>> cores, std::vector<std::string> materials,
                            std::vector<SearchRow> rows, std::optional<double> band) {
  cores_ = std::move(cores);
  materials_ = std::move(materials);
  rows_ = std::move(rows);
  band_ = band;
  // A new result is always ranked by Ptot again, whatever column the previous one was sorted by.
  loss_ = RankBy::Ptot;
  least_ = LeastLoss(rows_, loss_);
  order_.resize(rows_.size());
  // The identity order shows result row i at table row i, the result's own ranking.
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  // The identity permutation is its own inverse, so a copy serves as position_.
  position_ = order_;
}

std::vector<SearchRow> AdviserRows::ShownRows() const {
  std::vector<SearchRow> shown;
  shown.reserve(rows_.size());
  for (const std::size_t row : order_) shown.push_back(rows_[row]);
  return shown;
}

std::string AdviserRows::Cell(std::size_t row, int column) const {
  const SearchRow& r = rows_[row];
  switch (column) {
    case kCore:
      return Utf8FromCp1251((*cores_)[r.core].name);
    case kMaterial:
      return Utf8FromCp1251(materials_[r.material]);
    case kWire:
      return WireText(r, "×");
    case kDelta:
      // The Δ cell is blank when LeastLoss gives no value to compare with.
      return least_ ? FormatFixed(LossOverLeast(r, loss_, *least_), 1) : std::string();
    default:
      // Every column not handled above has a value in kColumnsShown, so the dereference relies on
      // that table.
      return ValueText(r, *kColumnsShown[column].value);
  }
}

void AdviserRows::Sort(int column, bool descending) {
  // An out-of-range column leaves the order as it was.
  if (column < 0 || column >= kColumns) return;
  // Either direction of a loss column switches the loss Δ compares and refreshes its least; other
  // columns keep the previous loss_.
  if (column == kPtot || column == kPconv) {
    loss_ = column == kPconv ? RankBy::Pconv : RankBy::Ptot;
    least_ = LeastLoss(rows_, loss_);
  }
  // -1, 0 or 1 for two result rows by the column.
  auto compare = [&](const SearchRow& a, const SearchRow& b) {
    switch (column) {
      case kCore:
        // The database's list is sorted ignoring case; its index keeps that order.
        return CompareIndices(a.core, b.core);
      case kMaterial:
        return CompareIndices(a.material, b.material);  // catalogue order
      case kWire:
        if (const int c = CompareNumbers(a.dw, b.dw); c != 0) return c;
        return CompareIndices(a.Ns, b.Ns);
      case kDelta: {  // as the loss it compares
        // Sorting on the raw loss gives the same order as the percentage over the least, since the
        // least is common to all rows.
        const auto loss = loss_ == RankBy::Pconv ? &SearchRow::Pconv : &SearchRow::Ptot;
        return CompareNumbers(a.*loss, b.*loss);
      }
      default:
        return CompareNumbers(ValueOf(a, *kColumnsShown[column].value), ValueOf(b, *kColumnsShown[column].value));
    }
  };
  // Only an ascending loss sort uses RankOrder, so the band can reorder near-equal losses.
  if ((column == kPtot || column == kPconv) && !descending) {
    order_ = RankOrder(rows_, loss_, band_);  // near-equal losses by size, as the search ranks them
  } else {
    // Resetting to the result's order first makes ties fall back on the total-loss ranking, not on
    // the previous sort.
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      const int c = compare(rows_[a], rows_[b]);
      // Descending tests c > 0 instead of reversing, so equal rows still keep the result's order.
      return descending ? c > 0 : c < 0;
    });
  }
  // Rebuilds the inverse: order_ {2, 0, 1} gives position_ {1, 2, 0}.
  for (std::size_t i = 0; i < order_.size(); ++i) position_[order_[i]] = i;
}

}  // namespace velmora
