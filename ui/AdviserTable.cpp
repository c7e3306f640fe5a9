#include "AdviserTable.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "Labels.h"
#include "NumberText.h"
#include "QtText.h"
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

constexpr Column kColumnsShown[AdviserTableModel::kColumns] = {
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
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : std::isnan(a) ? 1 : -1;
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

std::string_view AdviserTableModel::Key(int column) {
  return kColumnsShown[column].key;
}

QString AdviserTableModel::MenuName(int column) {
  // The heading on one line: "Pcore, Вт".
  return QString::fromUtf8(kColumnsShown[column].heading).replace(u'\n', QStringLiteral(", "));
}

bool AdviserTableModel::Counted(int column, const CalcOptions& options) {
  const std::optional<SearchValue>& value = kColumnsShown[column].value;
  return !value || ValueCounted(*value, options);
}

void AdviserTableModel::SetResult(std::shared_ptr<const std::vector<SearchCore>> cores,
                                  std::vector<std::string> materials, std::vector<SearchRow> rows,
                                  std::optional<double> band) {
  beginResetModel();
  cores_ = std::move(cores);
  materials_ = std::move(materials);
  rows_ = std::move(rows);
  band_ = band;
  loss_ = RankBy::Ptot;
  least_ = LeastLoss(rows_, loss_);
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  position_.resize(rows_.size());
  std::iota(position_.begin(), position_.end(), 0);
  endResetModel();
}

int AdviserTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AdviserTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QString AdviserTableModel::Cell(const SearchRow& r, int column) const {
  switch (column) {
    case kCore:
      return ToQString((*cores_)[r.core].name);
    case kMaterial:
      return ToQString(materials_[r.material]);
    case kWire:
      return QString::fromUtf8(WireText(r, "×"));
    case kDelta:
      return least_ ? QString::fromStdString(FormatFixed(LossOverLeast(r, loss_, *least_), 1)) : QString();
    default:
      return QString::fromStdString(ValueText(r, *kColumnsShown[column].value));
  }
}

QVariant AdviserTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const SearchRow& r = rows_[RowAt(index.row())];
  if (role == Qt::DisplayRole) return Cell(r, index.column());
  if (role == Qt::TextAlignmentRole) {
    const bool text = index.column() == kCore || index.column() == kMaterial;
    return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
  }
  return {};
}

QVariant AdviserTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(kColumnsShown[section].heading);
  if (role == Qt::ToolTipRole) {
    QString tip = QString::fromUtf8(kColumnsShown[section].tip);
    if (section == kPsw) tip += QStringLiteral(", ") + ToQString(label::kSwitchingLossScope);
    return tip;
  }
  if (role == Qt::InitialSortOrderRole) return QVariant::fromValue(Qt::AscendingOrder);  // least first
  return {};
}

void AdviserTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumns) return;
  // -1, 0 or 1 for two result rows by the column.
  auto compare = [&](const SearchRow& a, const SearchRow& b) {
    switch (column) {
      case kCore:
        // The database's list is sorted ignoring case; its index keeps that order.
        return a.core < b.core ? -1 : b.core < a.core ? 1 : 0;
      case kMaterial:
        return a.material < b.material ? -1 : b.material < a.material ? 1 : 0;  // catalogue order
      case kWire:
        if (const int c = CompareNumbers(a.dw, b.dw); c != 0) return c;
        return a.Ns < b.Ns ? -1 : b.Ns < a.Ns ? 1 : 0;
      case kDelta:  // as the loss it compares
        return CompareNumbers(a.*(loss_ == RankBy::Pconv ? &SearchRow::Pconv : &SearchRow::Ptot),
                              b.*(loss_ == RankBy::Pconv ? &SearchRow::Pconv : &SearchRow::Ptot));
      default:
        return CompareNumbers(ValueOf(a, *kColumnsShown[column].value), ValueOf(b, *kColumnsShown[column].value));
    }
  };
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::size_t> rowsBefore;
  for (const QModelIndex& index : before) rowsBefore.push_back(RowAt(index.row()));

  const bool descending = order == Qt::DescendingOrder;
  if (column == kPtot || column == kPconv) {
    loss_ = column == kPconv ? RankBy::Pconv : RankBy::Ptot;
    least_ = LeastLoss(rows_, loss_);
  }
  if ((column == kPtot || column == kPconv) && !descending) {
    order_ = RankOrder(rows_, loss_, band_);  // near-equal losses by size, as the search ranks them
  } else {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      const int c = compare(rows_[a], rows_[b]);
      return descending ? c > 0 : c < 0;
    });
  }
  for (std::size_t i = 0; i < order_.size(); ++i) position_[order_[i]] = static_cast<int>(i);

  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after.push_back(index(TableRowOf(rowsBefore[static_cast<std::size_t>(i)]), before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace velmora
