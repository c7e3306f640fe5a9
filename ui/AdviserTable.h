#pragma once
// The adviser's table of completed designs: one row per choke, sorted by any
// column on the numbers, not on their texts.

#include <QAbstractTableModel>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdviserSearch.h"
#include "CalcOptions.h"

namespace velmora {

class AdviserTableModel : public QAbstractTableModel {
 public:
  enum Column {
    kCore,
    kMaterial,
    kRings,
    kF,
    kRipple,
    kN,
    kL,
    kL0,
    kLpk,
    kLpkRatio,
    kMuRatio,
    kBpk,
    kWire,
    kFill,
    kLayers,
    kPcore,
    kPw,
    kPac,
    kPtot,
    kPsw,
    kPconv,
    kDelta,  // the ranked loss over the least, %
    kDT,
    kTw,
    kODw,
    kHw,
    kVolume,
    kColumns
  };

  // A column's name where the window keeps it (ASCII), its name in the
  // header's menu (one line), and whether the options of a search give it
  // values: Pac needs the AC loss, Psw and Pconv the switching loss.
  static std::string_view Key(int column);
  static QString MenuName(int column);
  static bool Counted(int column, const CalcOptions& options);

  using QAbstractTableModel::QAbstractTableModel;

  // A new result, in its own order (least total loss first). Names are
  // Windows-1251, indexed as the rows' core and material; the cores are
  // shared, as a large database has millions. `band`: the ranking of a
  // loss's column puts the rows within it of the least loss first, by wound
  // volume (RankRows).
  void SetResult(std::shared_ptr<const std::vector<SearchCore>> cores, std::vector<std::string> materials,
                 std::vector<SearchRow> rows, std::optional<double> band = std::nullopt);
  void Clear() { SetResult(nullptr, {}, {}); }
  // The loss the table is ranked by, which the Δ column compares: Pconv
  // while its column ranks, else Ptot.
  RankBy Loss() const { return loss_; }

  const std::vector<SearchRow>& Rows() const { return rows_; }
  // The result's row shown at a table row, and the other way round.
  std::size_t RowAt(int tableRow) const { return order_[static_cast<std::size_t>(tableRow)]; }
  int TableRowOf(std::size_t row) const { return position_[row]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Stable, starting from the result's order, so that equal values stay
  // ranked by total loss. Selections follow their rows.
  void sort(int column, Qt::SortOrder order) override;

 private:
  QString Cell(const SearchRow& row, int column) const;

  std::shared_ptr<const std::vector<SearchCore>> cores_;
  std::vector<std::string> materials_;
  std::vector<SearchRow> rows_;
  std::optional<double> band_;
  RankBy loss_ = RankBy::Ptot;
  std::optional<double> least_;     // of loss_
  std::vector<std::size_t> order_;  // result row at each table row
  std::vector<int> position_;       // table row of each result row
};

}  // namespace velmora
