/*
 * Runs the core adviser dialog: it reads the core list once on a worker thread, then runs each
 * search on a worker thread and shows the ranked designs in a sortable table, a loss–volume plot
 * and count texts. Every start of work stops and joins the previous worker, bumps generation_ and
 * resets progress. The worker posts its outcome to the window's thread with a queued call carrying
 * its generation, so an outcome of replaced work is dropped. done_ is the counter a worker
 * advances and a 50 ms timer shows; filter settings move between controls and settings_ through
 * the binding table.
 */
#include "AdviserDlg.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <variant>

#include "AdviserTable.h"
#include "FileDialogs.h"
#include "Files.h"
#include "LossVolumePlot.h"
#include "MessageBoxes.h"
#include "NumberText.h"
#include "Presentation.h"
#include "QtText.h"
#include "SearchCsv.h"
#include "SearchValues.h"

namespace velmora {

namespace {

// Puts a widget of the window's own into a custom area of the template.
template <class W>
W* Fill(QWidget* area, W* widget) {
  // A margin-free layout makes the widget take the whole area, and later the area's whole size
  // when the window grows.
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget);
  // With the focus proxy, focusing the template's control, as Focus(kTable) does, lands on the
  // widget inside it.
  area->setFocusProxy(widget);
  return widget;
}

}  // namespace

CAdviserDlg::CAdviserDlg(DesignInputs design, AdviserCoreSource cores, AdviserSearch search, AdviserSettings settings,
                         QWidget* parent)
    : Dialog(kTemplateId, parent),
      design_(std::move(design)),
      coreSource_(std::move(cores)),
      search_(std::move(search)),
      settings_(std::move(settings)) {
  // While work runs, the timer shows done_ on the bar and the status line every 50 ms; StartWork
  // starts it and EndWork stops it.
  progressTimer_.setInterval(50);
  QObject::connect(&progressTimer_, &QTimer::timeout, this, [this] { ShowProgress(); });
}

// The worker captures this and reads members, so it is stopped and joined before any member goes.
CAdviserDlg::~CAdviserDlg() {
  StopSearch();
}

std::span<const Binding<CAdviserDlg>> CAdviserDlg::Bindings() {
  using B = Binding<CAdviserDlg>;
  using D = CAdviserDlg;
  // Each entry ties a control id to a field of settings_: a text field gives the first accessor, a
  // check box gives nullptr there and the second accessor for its int state. The table is built
  // once and shared by every dialog.
  static const B table[] = {
      {kMaxRings, [](D& d, int) -> std::string& { return d.settings_.maxRings; }},
      {kRangeF, nullptr, [](D& d, int) -> int& { return d.settings_.frequency.on; }},
      {kFFrom, [](D& d, int) -> std::string& { return d.settings_.frequency.from; }},
      {kFTo, [](D& d, int) -> std::string& { return d.settings_.frequency.to; }},
      {kFStep, [](D& d, int) -> std::string& { return d.settings_.frequency.step; }},
      {kRangeRipple, nullptr, [](D& d, int) -> int& { return d.settings_.ripple.on; }},
      {kRippleFrom, [](D& d, int) -> std::string& { return d.settings_.ripple.from; }},
      {kRippleTo, [](D& d, int) -> std::string& { return d.settings_.ripple.to; }},
      {kRippleStep, [](D& d, int) -> std::string& { return d.settings_.ripple.step; }},
      {kLimitFill, nullptr, [](D& d, int) -> int& { return d.settings_.maxFill.on; }},
      {kMaxFill, [](D& d, int) -> std::string& { return d.settings_.maxFill.value; }},
      {kLimitMu, nullptr, [](D& d, int) -> int& { return d.settings_.minMuRatio.on; }},
      {kMinMu, [](D& d, int) -> std::string& { return d.settings_.minMuRatio.value; }},
      {kLimitLpk, nullptr, [](D& d, int) -> int& { return d.settings_.minLpkRatio.on; }},
      {kMinLpk, [](D& d, int) -> std::string& { return d.settings_.minLpkRatio.value; }},
      {kLimitDT, nullptr, [](D& d, int) -> int& { return d.settings_.maxDT.on; }},
      {kMaxDT, [](D& d, int) -> std::string& { return d.settings_.maxDT.value; }},
      {kLimitOD, nullptr, [](D& d, int) -> int& { return d.settings_.maxOD.on; }},
      {kMaxOD, [](D& d, int) -> std::string& { return d.settings_.maxOD.value; }},
      {kLimitTw, nullptr, [](D& d, int) -> int& { return d.settings_.maxTw.on; }},
      {kMaxTw, [](D& d, int) -> std::string& { return d.settings_.maxTw.value; }},
      {kLimitIron, nullptr, [](D& d, int) -> int& { return d.settings_.ironBelowAging; }},
      {kBand, nullptr, [](D& d, int) -> int& { return d.settings_.band.on; }},
      {kBandValue, [](D& d, int) -> std::string& { return d.settings_.band.value; }},
  };
  return table;
}

void CAdviserDlg::Exchange(bool save) {
  // With save true the controls are read into settings_; with false settings_ is written to the
  // controls.
  Transfer(*this, *this, Bindings(), save);
}

AdviserSettings CAdviserDlg::Settings() {
  if (materials_ == nullptr) return settings_;  // never shown: as it was given
  // The controls are read into settings_ first, so the returned settings hold what the user typed
  // even if no search used it.
  UpdateData(true);
  settings_.materialsOff.clear();
  // The list was filled in catalogue order, so row i is MaterialCatalogue()[i]; only unchecked
  // rows are kept, by match key.
  for (int i = 0; i < materials_->count(); ++i)
    if (materials_->item(i)->checkState() != Qt::Checked)
      settings_.materialsOff.emplace_back(MaterialCatalogue()[static_cast<std::size_t>(i)].matchKey);
  settings_.hiddenColumns.clear();
  // Hidden columns are kept by key, not by number.
  for (const int column : hiddenColumns_) settings_.hiddenColumns.emplace_back(AdviserTableModel::Key(column));
  return settings_;
}

void CAdviserDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // ConvertInputs works on a copy, leaving design_ as given for every later plan; only its options
  // are kept, and they decide which columns have values.
  DesignInputs design = design_;
  options_ = ConvertInputs(design).options;
  // Order matters: the widgets must exist before MakeResizable records their places, and the table
  // must be set up before OpenTallEnough measures its rows.
  SetUpWidgets();
  MakeResizable();
  OpenTallEnough();
  EnableFilterFields();
  Enable(kStop, false);
  EnableResultButtons();
  StartSearch();  // the default search takes a moment: its answer greets the user
  Focus(kTable);  // so that Enter applies the best design found
}

void CAdviserDlg::SetUpWidgets() {
  for (const auto& [id, text] : AdviserStopLabels()) SetText(id, text);
  materials_ = Fill(Control(kMaterials), new QListWidget);
  for (const CoreMaterial& m : MaterialCatalogue()) {
    auto* item = new QListWidgetItem(ToQString(m.displayName), materials_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    const auto& off = settings_.materialsOff;
    // A material is checked unless its match key is in materialsOff, so a material the settings
    // never named starts checked.
    item->setCheckState(std::find(off.begin(), off.end(), m.matchKey) == off.end() ? Qt::Checked : Qt::Unchecked);
  }

  model_ = new AdviserTableModel(this);
  table_ = Fill(Control(kTable), new QTableView);
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->setTabKeyNavigation(false);  // Tab leaves the table, arrows move in it
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  // The table opens sorted by total loss, ascending, the same order the worker ranks its rows in.
  table_->horizontalHeader()->setSortIndicator(AdviserTableModel::kPtot, Qt::AscendingOrder);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->viewport()->installEventFilter(this);  // the columns share out a change of width
  table_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(table_->horizontalHeader(), &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) { OpenColumnMenu(at); });
  table_->setSortingEnabled(true);
  // A hidden key that names no column is ignored.
  for (const std::string& key : settings_.hiddenColumns)
    for (int column = 1; column < AdviserTableModel::kColumns; ++column)  // the core names the row: never hidden
      if (AdviserTableModel::Key(column) == key) hiddenColumns_.insert(column);
  ShowColumns();
  FitColumns();
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnRowSelected(); });
  QObject::connect(table_, &QTableView::doubleClicked, this, [this] { Apply(); });

  plot_ = Fill(Control(kPlot), new LossVolumePlot);
  // Clicking a point selects its row in the table, and the selection in turn marks it on the plot
  // through OnRowSelected.
  plot_->onPointClicked = [this](std::size_t row) { SelectRow(row); };
  // The scatter's loss follows the ranking between the two losses: ranked by
  // Pconv, the front is the converter's, which has an optimum in frequency.
  // The table has sorted itself by then: its own connection came first.
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column) {
    // Sorting by any other column leaves the plot's loss as it was.
    if (column == AdviserTableModel::kPtot || column == AdviserTableModel::kPconv)
      plot_->SetLoss(column == AdviserTableModel::kPconv ? SearchValue::Pconv : SearchValue::Ptot);
    OnSorted();
  });

  progress_ = Fill(Control(kProgress), new QProgressBar);
  progress_->setTextVisible(false);
}

void CAdviserDlg::MakeResizable() {
  // The client's size and each direct child's geometry at template size are the base that
  // FollowClientSize offsets from, so they are taken before any resize.
  templateSize_ = Client()->size();
  for (QWidget* w : Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    placed_.emplace_back(w, w->geometry());
  // The window never shrinks below the template.
  Client()->setMinimumSize(templateSize_);
  Client()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // The default constraint lets the window take sizes other than the layout's own.
  layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  Client()->installEventFilter(this);
}

bool CAdviserDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    // placed_ stays empty until MakeResizable has run.
    if (watched == Client() && !placed_.empty()) FollowClientSize();
    if (table_ != nullptr && watched == table_->viewport()) SpreadColumns();
  }
  return Dialog::eventFilter(watched, event);
}

void CAdviserDlg::OpenTallEnough() {
  // wanted is the table height that shows kOpeningRows rows together with the header, the
  // horizontal scroll bar and both frames.
  const int wanted = 2 * table_->frameWidth() + table_->horizontalHeader()->sizeHint().height() +
                     kOpeningRows * table_->verticalHeader()->defaultSectionSize() +
                     table_->horizontalScrollBar()->sizeHint().height();
  int grow = wanted - Control(kTable)->height();
  // The growth is capped by what the screen has beyond the dialog's size hint; zero or less keeps
  // the size. For example, wanted 400 on a 250 table gives 150, cut to 100 if the screen has only
  // 100 to spare.
  if (const QScreen* shown = screen()) grow = std::min(grow, shown->availableGeometry().height() - sizeHint().height());
  if (grow > 0) resize(sizeHint() + QSize(0, grow));
}

void CAdviserDlg::FollowClientSize() {
  // grown is how far the client exceeds the template; the minimum size keeps it from going
  // negative.
  const QSize grown = Client()->size() - templateSize_;
  const QWidget* table = Control(kTable);
  int below = 0;
  for (const auto& [w, rect] : placed_)
    if (w == table) below = rect.bottom();
  // Widgets above or beside the table, other than the table and the plot, keep their template
  // places.
  for (const auto& [w, rect] : placed_) {
    if (w == table) {
      // The table takes all of the growth, in both directions.
      w->setGeometry(rect.adjusted(0, 0, grown.width(), grown.height()));
    } else if (w == Control(kPlot)) {
      // The plot only widens.
      w->setGeometry(rect.adjusted(0, 0, grown.width(), 0));
    } else if (rect.top() > below) {
      // Below the table: the line under it widens, the buttons keep to the
      // right edge, the counts to the left.
      QRect moved = rect.translated(0, grown.height());
      if (w == Control(kNote) || w == Control(kEdge))
        moved.setWidth(rect.width() + grown.width());
      else if (qobject_cast<QPushButton*>(w) != nullptr)
        moved.translate(grown.width(), 0);
      w->setGeometry(moved);
    }
  }
}

void CAdviserDlg::ShowColumns() {
  QHeaderView* header = table_->horizontalHeader();
  // A column is hidden when the user hid it or when the options count no values for it.
  for (int column = 0; column < AdviserTableModel::kColumns; ++column)
    header->setSectionHidden(column, hiddenColumns_.contains(column) || !AdviserTableModel::Counted(column, options_));
}

void CAdviserDlg::OpenColumnMenu(const QPoint& at) {
  // One menu exists at a time: a new right-click on the header replaces the previous one.
  delete columnMenu_;
  columnMenu_ = new QMenu(this);
  columnMenu_->setAttribute(Qt::WA_DeleteOnClose);
  // Starting at 1 keeps the core column out of the menu.
  for (int column = 1; column < AdviserTableModel::kColumns; ++column) {
    if (!AdviserTableModel::Counted(column, options_)) continue;  // no values to show
    QAction* action = columnMenu_->addAction(AdviserTableModel::MenuName(column));
    action->setCheckable(true);
    action->setChecked(!hiddenColumns_.contains(column));
    QObject::connect(action, &QAction::toggled, this, [this, column](bool shown) {
      if (shown)
        hiddenColumns_.erase(column);
      else
        hiddenColumns_.insert(column);
      ShowColumns();
      // The set of shown columns changed, so widths are fitted and spread anew.
      FitColumns();
    });
  }
  columnMenu_->popup(table_->horizontalHeader()->mapToGlobal(at));
}

void CAdviserDlg::FitColumns() {
  // Only the sorted column shows an arrow, and the widths are fitted anew
  // after every sort: it alone gets the room the header's own fit gives an
  // arrow (its height and a margin), so that the columns still fit a wide
  // screen side by side.
  QHeaderView* header = table_->horizontalHeader();
  const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  // sorted is -1 when the header shows no indicator, and then no column gets the arrow's room.
  const int sorted = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
  // The arrow's room is the header's height, the greater of its actual and hinted heights, plus
  // one margin.
  const int arrow = std::max(header->height(), header->sizeHint().height()) + headerMargin;
  const QFontMetrics metrics = table_->fontMetrics();
  const QFontMetrics headerMetrics = header->fontMetrics();
  const int margin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) +
                     metrics.averageCharWidth();
  const int rows = std::min(table_->model()->rowCount(), 500);  // numbers: enough to meet the longest
  for (int column = 0; column < AdviserTableModel::kColumns; ++column) {
    if (header->isSectionHidden(column)) continue;
    int width = 0;
    // A header may span lines; its widest line counts.
    for (const QString& line : model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split(u'\n'))
      width =
          std::max(width, headerMetrics.horizontalAdvance(line) + 2 * headerMargin + (column == sorted ? arrow : 0));
    int cells = 0;
    for (int row = 0; row < rows; ++row)
      cells = std::max(cells, metrics.horizontalAdvance(model_->index(row, column).data().toString()));
    if (column == AdviserTableModel::kCore && cores_) {
      // The cores the rows show, each once: a large database has millions.
      std::vector<bool> measured(cores_->size());
      for (const SearchRow& r : model_->Rows()) {
        // measured is indexed by core, so each core is measured once however many rows show it.
        if (measured[r.core]) continue;
        measured[r.core] = true;
        cells = std::max(cells, metrics.horizontalAdvance(ToQString((*cores_)[r.core].name)));
      }
    }
    if (column == AdviserTableModel::kMaterial)
      for (const CoreMaterial& m : MaterialCatalogue())
        cells = std::max(cells, metrics.horizontalAdvance(ToQString(m.matchKey)));
    // The fitted width is the larger of the header's width and the widest cell plus margin; a
    // hidden column keeps its last value and is not used.
    fitted_[static_cast<std::size_t>(column)] = std::max(width, cells + margin);
  }
  SpreadColumns();
}

void CAdviserDlg::SpreadColumns() {
  // What the columns leave of the table's width is shared out among them, so
  // that a wide window does not leave one wide column at the end.
  QHeaderView* header = table_->horizontalHeader();
  std::vector<int> shown;
  int used = 0;
  for (int column = 0; column < AdviserTableModel::kColumns; ++column)
    if (!header->isSectionHidden(column)) {
      shown.push_back(column);
      used += fitted_[static_cast<std::size_t>(column)];
    }
  if (shown.empty()) return;
  // spare is zero when the columns exceed the viewport, and then each keeps its fitted width and
  // the table scrolls.
  const int spare = std::max(0, table_->viewport()->width() - used);
  // For example, a 1000-pixel viewport with 900 used by 3 columns gives spare 100 and each 33; the
  // last column gets the remainder too, 34.
  const int each = spare / static_cast<int>(shown.size());
  for (const int column : shown)
    header->resizeSection(column, fitted_[static_cast<std::size_t>(column)] + each +
                                      (column == shown.back() ? spare % static_cast<int>(shown.size()) : 0));
}

void CAdviserDlg::EnableFilterFields() {
  // Each switch's fields are enabled only while its check box is on; an id of 0 stands for no
  // field.
  for (const AdviserSwitch& s : kAdviserSwitches)
    for (const int id : s.fields)
      if (id != 0) Enable(id, Check(s.check) != 0);
}

// True when the focus is in the materials list, the ring limit, any switch's check box or any of
// its fields.
bool CAdviserDlg::FocusInFilters() const {
  const QWidget* focus = focusWidget();
  if (focus == nullptr) return false;
  if (focus == materials_ || focus == Control(kMaxRings)) return true;
  for (const AdviserSwitch& s : kAdviserSwitches) {
    if (focus == Control(s.check)) return true;
    for (const int id : s.fields)
      if (id != 0 && focus == Control(id)) return true;
  }
  return false;
}

void CAdviserDlg::OnCommand(int id) {
  switch (id) {
    case kApply:
      // Enter in a filter asks for a new search; anywhere else it applies.
      if (FocusInFilters())
        StartSearch();
      else
        Apply();
      break;
    case kClose:
      Close();
      break;
    case kSearch:
      StartSearch();
      break;
    case kSaveTable:
      SaveTable();
      break;
    case kStop:
      // Stop only asks; the worker still posts its outcome and EndWork runs when it arrives. The
      // button is disabled at once so it is not pressed twice.
      if (searching_) worker_.request_stop();
      Enable(kStop, false);
      break;
    default:
      // Any other command comes from a switch, so the enabled fields are refreshed.
      EnableFilterFields();  // the switches
      break;
  }
}

std::optional<SearchPlan> CAdviserDlg::ComposePlan() {
  // Settings() reads the controls, so the plan uses what is on screen.
  std::variant<AdviserPlan, Message> composed = ComposeAdviserPlan(design_, *cores_, Settings());
  if (const auto* refused = std::get_if<Message>(&composed)) {
    MessageBoxes::Show(this, refused->caption, refused->text);
    return std::nullopt;
  }
  auto& plan = std::get<AdviserPlan>(composed);
  // The band is kept beside the plan for ranking and for the model.
  shownBand_ = plan.band;
  return std::move(plan.plan);
}

void CAdviserDlg::StartSearch() {
  // The first search reads the core list; OnCoresRead calls StartSearch again once it is there.
  if (!cores_) {
    StartReadingCores();
    return;
  }
  // The plan is composed before the running search is stopped, so a refused plan leaves that
  // search and its results as they were.
  std::optional<SearchPlan> plan = ComposePlan();
  if (!plan) return;
  // The running worker reads shownPlan_, so it is stopped and joined before shownPlan_ changes.
  StopSearch();
  const unsigned generation = ++generation_;
  shownPlan_ = std::move(*plan);
  SetText(kNote, NoteAtStart(shownPlan_));
  // designs_ is the count of designs the plan holds, the bar's maximum and the "из" of the status
  // line.
  designs_ = shownPlan_.Designs();
  StartWork(designs_);
  SetText(kEdge, "");
  // The band is copied into the lambda; shownPlan_ is read through this, and the window's thread
  // leaves it alone until this worker is joined.
  worker_ = std::jthread([this, generation, band = shownBand_](std::stop_token stop) {
    try {
      SearchOutcome result = search_(shownPlan_, done_, stop);
      // Ranking by Ptot matches the indicator OnSearchEnded sets.
      RankRows(result.rows, RankBy::Ptot, band);  // here, off the window's thread
      // The queued call runs OnSearchEnded on the window's thread.
      QMetaObject::invokeMethod(
          this, [this, generation, r = std::move(result)]() mutable { OnSearchEnded(generation, std::move(r)); },
          Qt::QueuedConnection);
    } catch (...) {  // a calculation throws nothing: only the rows can fail, for want of memory
      QMetaObject::invokeMethod(
          this, [this, generation] { OnSearchFailed(generation); }, Qt::QueuedConnection);
    }
  });
}

void CAdviserDlg::StartReadingCores() {
  StopSearch();
  const unsigned generation = ++generation_;
  // readingCores_ switches ShowProgress to the reading text and to the database's size.
  readingCores_ = true;
  // Reading is counted over the database text's size, the unit that read advances done_ in.
  StartWork(coreSource_.size);
  worker_ = std::jthread([this, generation](std::stop_token stop) {
    try {
      std::vector<SearchCore> cores = coreSource_.read(done_, stop);
      // A stopped read still posts, so the window ends the work and reports the interruption.
      const bool stopped = stop.stop_requested();
      QMetaObject::invokeMethod(
          this,
          [this, generation, stopped, c = std::move(cores)]() mutable {
            OnCoresRead(generation, std::move(c), stopped);
          },
          Qt::QueuedConnection);
    } catch (...) {  // only memory can run out
      QMetaObject::invokeMethod(
          this, [this, generation] { OnSearchFailed(generation); }, Qt::QueuedConnection);
    }
  });
  // The status shows at once rather than after the timer's first tick.
  ShowProgress();
}

void CAdviserDlg::OnCoresRead(unsigned generation, std::vector<SearchCore> cores, bool stopped) {
  // A read that was since replaced is dropped.
  if (generation != generation_) return;
  EndWork();
  // After an interrupted read cores_ stays empty, so the next search reads the list again.
  if (stopped) {
    SetText(kStatus, "Чтение базы сердечников прервано."_w);
    return;
  }
  // The list is shared, so the table model holds the same one.
  cores_ = std::make_shared<const std::vector<SearchCore>>(std::move(cores));
  StartSearch();
}

void CAdviserDlg::StartWork(std::size_t total) {
  done_ = 0;
  searching_ = true;
  model_->Clear();
  plot_->SetRows({});
  ShowCounts(nullptr);
  // The scale keeps the bar's range within int: 5,000,000,000 designs give 5,000,000,000 /
  // 2,147,483,647 + 1 = 3 and a range of 0 to 1,666,666,666, while 100 give a scale of 1.
  progressScale_ = total / INT_MAX + 1;
  progress_->setRange(0, static_cast<int>(total / progressScale_));
  progress_->setValue(0);
  Enable(kSearch, false);
  Enable(kStop, true);
  EnableResultButtons();
  progressTimer_.start();
}

void CAdviserDlg::EndWork() {
  searching_ = false;
  readingCores_ = false;
  progressTimer_.stop();
  if (worker_.joinable()) worker_.join();  // it has handed over its result: nothing left to wait for
  Enable(kSearch, true);
  Enable(kStop, false);
}

void CAdviserDlg::SetProgressValue(std::size_t done) {
  // Divided by the same scale as the bar's range.
  progress_->setValue(static_cast<int>(done / progressScale_));
}

void CAdviserDlg::EnableResultButtons() {
  // Apply also needs a selected row; both buttons are off while work runs or when no rows are
  // shown.
  const bool shown = !searching_ && model_->rowCount() > 0;
  Enable(kApply, shown && table_->selectionModel()->hasSelection());
  Enable(kSaveTable, shown);
}

void CAdviserDlg::StopSearch() {
  // With nothing running or already joined there is nothing to stop.
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
}

void CAdviserDlg::ShowProgress() {
  // Relaxed order is enough: the count is only shown.
  const std::size_t done = done_.load(std::memory_order_relaxed);
  if (readingCores_) {
    // The count is clamped to the total, so the bar never passes its end.
    SetProgressValue(std::min(done, coreSource_.size));
    SetText(kStatus, "Чтение базы сердечников..."_w);
    return;
  }
  SetProgressValue(std::min(done, designs_));
  SetText(kStatus, std::string("Идет подбор: "_w) + FormatInt(static_cast<long long>(done)) + std::string(" из "_w) +
                       FormatInt(static_cast<long long>(designs_)));
}

void CAdviserDlg::OnSearchEnded(unsigned generation, SearchOutcome result) {
  if (generation != generation_) return;  // a search since replaced
  EndWork();
  // The bar ends at the count actually calculated.
  SetProgressValue(std::min(result.calculated, designs_));
  ShowCounts(&result);

  // A note at the end replaces the starting note only when there is one.
  if (const std::string note = NoteAtEnd(shownPlan_, result); !note.empty()) SetText(kNote, note);
  std::vector<std::string> materials;
  for (const CoreMaterial* m : shownPlan_.materials) materials.emplace_back(m->matchKey);
  model_->SetResult(cores_, std::move(materials), std::move(result.rows), shownBand_);
  plot_->SetRows(model_->Rows());
  {
    // In the search's own order: no sort of the table's.
    const QSignalBlocker quiet(table_->horizontalHeader());
    table_->horizontalHeader()->setSortIndicator(AdviserTableModel::kPtot, Qt::AscendingOrder);
  }
  // The blocked header did not signal, so the plot's loss and OnSorted are set here by hand to
  // match the indicator.
  plot_->SetLoss(SearchValue::Ptot);
  OnSorted();
  EnableResultButtons();
  // The table takes the focus unless the user is typing in a filter.
  if (model_->rowCount() > 0 && !FocusInFilters()) table_->setFocus();
}

void CAdviserDlg::OnSorted() {
  FitColumns();
  std::string edge;
  if (model_->rowCount() > 0) {
    // The top row in the table's current order is selected; RowAt maps a table row to its index in
    // Rows().
    SelectRow(model_->RowAt(0));
    // The edge line describes that top row.
    edge = EdgeLine(shownPlan_, model_->Rows()[model_->RowAt(0)]);
  }
  SetText(kEdge, edge);
}

void CAdviserDlg::OnSearchFailed(unsigned generation) {
  if (generation != generation_) return;
  EndWork();
  // The table stays empty, as StartWork cleared it.
  MessageBoxes::Show(this, "Внимание!"_w, "Подбор не удался: для него не хватило памяти."_w);
}

void CAdviserDlg::ShowCounts(const SearchOutcome* result) {
  // With a null result the texts show the plan's counts before any outcome.
  for (const auto& [id, text] : AdviserCountTexts(shownPlan_, result, designs_)) SetText(id, text);
}

void CAdviserDlg::SelectRow(std::optional<std::size_t> row) {
  // No row clears the selection.
  if (!row) {
    table_->clearSelection();
    return;
  }
  // row indexes Rows(); TableRowOf gives its place in the current sort.
  const int tableRow = model_->TableRowOf(*row);
  table_->selectRow(tableRow);
  table_->scrollTo(model_->index(tableRow, 0));
}

void CAdviserDlg::OnRowSelected() {
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  const bool any = !selected.isEmpty();
  EnableResultButtons();
  // The plot marks the selected row, or none.
  plot_->Mark(any ? std::optional(model_->RowAt(selected.front().row())) : std::nullopt);
  // What "Применить" writes back, named where the button is.
  QString tip;
  if (any) tip = QString::fromStdString(ApplyTip(shownPlan_, model_->Rows()[model_->RowAt(selected.front().row())]));
  Control(kApply)->setToolTip(tip);
}

void CAdviserDlg::Apply() {
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  // With no selection, or while work runs, nothing is applied.
  if (selected.isEmpty() || searching_) return;
  const SearchRow& row = model_->Rows()[model_->RowAt(selected.front().row())];
  // The choice is kept before the dialog ends, so Choice() reads it after RunModal returns.
  choice_ = ChoiceOf(shownPlan_, row);
  StopSearch();
  EndDialog(kOk);
}

void CAdviserDlg::SaveTable() {
  // As in Apply, nothing is saved while work runs or when the table is empty.
  if (searching_ || model_->rowCount() == 0) return;
  const std::vector<SearchRow> rows = model_->Shown().ShownRows();
  // Windows-1251 like every file the window writes: beyond ASCII only the
  // names of cores and materials, which are Windows-1251 already.
  const std::string csv = SearchCsv(shownPlan_, rows);
  const SaveFileRequest request{
      std::string("Сохранить таблицу"_w), std::string(kAdviserTableFile), {{std::string("Таблица CSV"_w), "csv"}}};
  const std::optional<SaveFileChoice> choice = FileDialogs::ChooseFileToSave(this, request);
  if (!choice) return;
  WriteChosenFile(this, choice->file, OutputKind::Csv, csv);
}

void CAdviserDlg::Close() {
  // The worker is stopped and joined before the dialog ends.
  StopSearch();
  EndDialog(kCancel);
}

}  // namespace velmora
