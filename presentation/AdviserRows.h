#pragma once
// The adviser's table of completed designs without its widget: the columns,
// what each shows of a row, and the order the rows are shown in, sorted by
// any column on the numbers, not on their texts. The window's table and the
// page's show it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalcOptions.h"
#include "Search.h"

namespace velmora {

class AdviserRows {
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

  // A column's name where the settings keep it (ASCII), its heading (UTF-8,
  // the unit on a second line), its name in a menu of columns (the heading
  // on one line: "Pcore, Вт"), its tooltip (UTF-8), whether it shows a text
  // (left-aligned) rather than a number, and whether the options of a
  // search give it values: Pac needs the AC loss, Psw and Pconv the
  // switching loss. The core names the row: it is never hidden.
  static std::string_view Key(int column);
  static std::string_view Heading(int column);
  static std::string MenuName(int column);
  static std::string Tip(int column);
  static bool ShowsText(int column);
  static bool Counted(int column, const CalcOptions& options);
  // The column of a key, or -1.
  static int ColumnOf(std::string_view key);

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
  std::size_t Size() const { return rows_.size(); }
  // The result's row shown at a table row, and the other way round.
  std::size_t RowAt(std::size_t tableRow) const { return order_[tableRow]; }
  std::size_t TableRowOf(std::size_t row) const { return position_[row]; }
  // The result's rows in their shown order.
  std::vector<SearchRow> ShownRows() const;

  // The text of a result row's cell (UTF-8: the wire's "×" and the names).
  std::string Cell(std::size_t row, int column) const;
  // Stable, starting from the result's order, so that equal values stay
  // ranked by total loss; a loss's column ascending ranks as the search
  // does, with the band.
  void Sort(int column, bool descending);

 private:
  std::shared_ptr<const std::vector<SearchCore>> cores_;
  std::vector<std::string> materials_;
  std::vector<SearchRow> rows_;
  std::optional<double> band_;
  RankBy loss_ = RankBy::Ptot;
  std::optional<double> least_;        // of loss_
  std::vector<std::size_t> order_;     // result row at each table row
  std::vector<std::size_t> position_;  // table row of each result row
};

}  // namespace velmora
