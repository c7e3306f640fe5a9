/*
 * Presents AdviserRows to Qt's views as a flat table. SetResult swaps in a new result inside a
 * model reset; rowCount, data and headerData read cells and headings through AdviserRows, mapping
 * each table row to a result row with RowAt. sort reorders AdviserRows and moves persistent
 * indexes, so selections stay on the same designs.
 */
#include "AdviserTable.h"

#include <utility>

namespace velmora {

void AdviserTableModel::SetResult(std::shared_ptr<const std::vector<SearchCore>> cores,
                                  std::vector<std::string> materials, std::vector<SearchRow> rows,
                                  std::optional<double> band) {
  // The reset makes attached views drop every index and selection before the rows change.
  beginResetModel();
  rows_.SetResult(std::move(cores), std::move(materials), std::move(rows), band);
  endResetModel();
}

int AdviserTableModel::rowCount(const QModelIndex& parent) const {
  // Rows have no children: a valid parent reports none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.Size());
}

int AdviserTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant AdviserTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(rows_.Cell(RowAt(index.row()), index.column()));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter |
                               (AdviserRows::ShowsText(index.column()) ? Qt::AlignLeft : Qt::AlignRight));
  return {};
}

QVariant AdviserTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(std::string(AdviserRows::Heading(section)));
  if (role == Qt::ToolTipRole) return QString::fromStdString(AdviserRows::Tip(section));
  if (role == Qt::InitialSortOrderRole) return QVariant::fromValue(Qt::AscendingOrder);  // least first
  return {};
}

void AdviserTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumns) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Persistent indexes are translated to result rows before sorting and back to table rows after,
  // keeping each column.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::size_t> rowsBefore;
  for (const QModelIndex& index : before) rowsBefore.push_back(RowAt(index.row()));
  rows_.Sort(column, order == Qt::DescendingOrder);
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after.push_back(index(TableRowOf(rowsBefore[static_cast<std::size_t>(i)]), before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace velmora
