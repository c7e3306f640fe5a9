#pragma once
// "Подбор сердечника": the main window's design calculated on every core of
// the database in the ticked materials and stacks (and over ranges of the
// frequency and the ripple), the completed designs in a sortable table and on
// a plot of total loss against wound volume. The search runs on a thread of
// its own; "Применить" hands the chosen design back to the main window.

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AdviserPlan.h"
#include "AdviserSearch.h"
#include "AdviserSettings.h"
#include "AdviserTable.h"
#include "Binding.h"
#include "CalcOptions.h"
#include "DesignInputs.h"
#include "Dialog.h"

class QListWidget;
class QProgressBar;
class QTableView;

namespace velmora {

class LossVolumePlot;

class CAdviserDlg : public Dialog, public AdviserControls {
 public:
  static_assert(kApply == kOk && kClose == kCancel);
  static constexpr int kOpeningRows = 15;

  // `cores` read, on the adviser's thread, in the main window's list order;
  // `design` read from the main window as "Рассчитать!" reads it; `settings`
  // what the filters show.
  CAdviserDlg(DesignInputs design, AdviserCoreSource cores, AdviserSearch search, AdviserSettings settings = {},
              QWidget* parent = nullptr);
  ~CAdviserDlg() override;

  // After "Применить".
  const std::optional<AdviserChoice>& Choice() const { return choice_; }
  // The filters as they stand, the materials and the hidden columns among
  // them: for the main window to keep, however the adviser closed.
  AdviserSettings Settings();

  // For tests: whether the cores are read or a search runs.
  bool Searching() const { return searching_; }
  QListWidget* MaterialList() const { return materials_; }
  QTableView* Table() const { return table_; }
  const AdviserTableModel& Model() const { return *model_; }
  LossVolumePlot* Plot() const { return plot_; }
  QProgressBar* Progress() const { return progress_; }
  // The header's menu of columns while it is open, else null.
  QMenu* ColumnMenu() const { return columnMenu_; }

  static std::span<const Binding<CAdviserDlg>> Bindings();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void Exchange(bool save) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpWidgets();
  // The window may grow beyond its template: the table takes the room, the
  // plot the width, and what lies below the table moves down.
  void MakeResizable();
  // Taller than the template when the screen has the room, so that the
  // table shows kOpeningRows rows.
  void OpenTallEnough();
  void FollowClientSize();
  // Hides the columns the user hid and those the search's options leave
  // empty.
  void ShowColumns();
  void OpenColumnMenu(const QPoint& at);
  // Each shown column as wide as its heading and its texts need, then the
  // table's spare width shared among them.
  void FitColumns();
  void SpreadColumns();
  void EnableFilterFields();
  bool FocusInFilters() const;
  // The search the filters ask for as they stand, or nullopt after a message.
  std::optional<SearchPlan> ComposePlan();
  // Reads the cores first, and then searches.
  void StartSearch();
  void StartReadingCores();
  void OnCoresRead(unsigned generation, std::vector<SearchCore> cores, bool stopped);
  void StartWork(std::size_t total);
  void EndWork();
  void StopSearch();
  void ShowProgress();
  void SetProgressValue(std::size_t done);
  // Apply and the table's save follow the table: enabled while it shows a
  // selected row, or any row.
  void EnableResultButtons();
  void OnSearchEnded(unsigned generation, SearchOutcome result);
  void OnSearchFailed(unsigned generation);
  void ShowCounts(const SearchOutcome* result);
  void SelectRow(std::optional<std::size_t> row);
  void OnRowSelected();
  // After the table's order changed: the first row selected and in view,
  // the columns fitted to what they now show, the line on a range's end.
  void OnSorted();
  void Apply();
  void Close();
  // The table's rows in their shown order, as velmora-calc writes a sweep's
  // CSV, into a file the user chooses.
  void SaveTable();

  DesignInputs design_;
  AdviserCoreSource coreSource_;
  std::shared_ptr<const std::vector<SearchCore>> cores_;  // null until read
  AdviserSearch search_;
  std::optional<AdviserChoice> choice_;

  // The filters' texts and switches, as the controls hold them; the
  // materials and the hidden columns are read from their widgets.
  AdviserSettings settings_;

  QListWidget* materials_ = nullptr;
  QTableView* table_ = nullptr;
  AdviserTableModel* model_ = nullptr;
  LossVolumePlot* plot_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPointer<QMenu> columnMenu_;  // deletes itself when it closes
  QTimer progressTimer_;
  CalcOptions options_;                                    // of the design: which loss columns have values
  std::set<int> hiddenColumns_;                            // by the user
  std::array<int, AdviserTableModel::kColumns> fitted_{};  // FitColumns' widths
  // The client's controls where the template puts them, in pixels.
  QSize templateSize_;
  std::vector<std::pair<QWidget*, QRect>> placed_;

  // The search shown or running: what it was asked, to name its rows, to
  // know what "Применить" writes back and what the table's CSV holds. The
  // running search reads it: it changes only once that has ended.
  SearchPlan shownPlan_;
  std::optional<double> shownBand_;
  std::size_t designs_ = 0;
  std::size_t progressScale_ = 1;  // the bar's units of work: it counts in int
  bool searching_ = false, readingCores_ = false;
  unsigned generation_ = 0;  // results of an earlier search are dropped
  std::atomic<std::size_t> done_{0};
  std::jthread worker_;  // last: stopped and joined before anything it uses goes
};

}  // namespace velmora
