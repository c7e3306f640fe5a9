#pragma once
// The adviser's table of completed designs as the view shows it: the rows,
// columns and order of presentation's AdviserRows.

#include <QAbstractTableModel>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdviserRows.h"
#include "AdviserSearch.h"
#include "CalcOptions.h"

namespace velmora {

class AdviserTableModel : public QAbstractTableModel {
 public:
  using Column = AdviserRows::Column;
  using enum AdviserRows::Column;

  static std::string_view Key(int column) { return AdviserRows::Key(column); }
  static QString MenuName(int column) { return QString::fromStdString(AdviserRows::MenuName(column)); }
  static bool Counted(int column, const CalcOptions& options) { return AdviserRows::Counted(column, options); }

  using QAbstractTableModel::QAbstractTableModel;

  // A new result, in its own order (least total loss first): see
  // AdviserRows::SetResult.
  void SetResult(std::shared_ptr<const std::vector<SearchCore>> cores, std::vector<std::string> materials,
                 std::vector<SearchRow> rows, std::optional<double> band = std::nullopt);
  void Clear() { SetResult(nullptr, {}, {}); }
  RankBy Loss() const { return rows_.Loss(); }

  const std::vector<SearchRow>& Rows() const { return rows_.Rows(); }
  const AdviserRows& Shown() const { return rows_; }
  // The result's row shown at a table row, and the other way round.
  std::size_t RowAt(int tableRow) const { return rows_.RowAt(static_cast<std::size_t>(tableRow)); }
  int TableRowOf(std::size_t row) const { return static_cast<int>(rows_.TableRowOf(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Selections follow their rows.
  void sort(int column, Qt::SortOrder order) override;

 private:
  AdviserRows rows_;
};

}  // namespace velmora
