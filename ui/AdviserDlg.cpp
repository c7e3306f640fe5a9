#include "AdviserDlg.h"

#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdint>
#include <utility>

#include "AdviserTable.h"
#include "LossVolumePlot.h"
#include "MessageBoxes.h"
#include "NumberText.h"
#include "Presentation.h"
#include "QtText.h"

namespace velmora {

namespace {

constexpr std::string_view kAttention = "Внимание!"_w;

// What the counts show for each StopKind.
constexpr std::array<int, kStopKindCount> kStopCountIds = [] {
  std::array<int, kStopKindCount> ids{};
  for (std::size_t kind = 0; kind < ids.size(); ++kind)
    ids[kind] = CAdviserDlg::kFirstStopKind + static_cast<int>(kind);
  return ids;
}();

// The filter fields each switch opens.
struct Switched {
  int check;
  std::array<int, 3> fields;  // kNoId where there are fewer
};
constexpr std::array<Switched, 5> kSwitched = {{
    {CAdviserDlg::kRangeF, {CAdviserDlg::kFFrom, CAdviserDlg::kFTo, CAdviserDlg::kFStep}},
    {CAdviserDlg::kRangeRipple, {CAdviserDlg::kRippleFrom, CAdviserDlg::kRippleTo, CAdviserDlg::kRippleStep}},
    {CAdviserDlg::kLimitDT, {CAdviserDlg::kMaxDT, kNoId, kNoId}},
    {CAdviserDlg::kLimitOD, {CAdviserDlg::kMaxOD, kNoId, kNoId}},
    {CAdviserDlg::kLimitMu, {CAdviserDlg::kMinMu, kNoId, kNoId}},
}};

// A filter's number as the main window reads its fields: commas are points,
// the leading number counts.
double Number(std::string text) {
  ReplaceCommas(text);
  return ParseLeadingDouble(text);
}

// Puts a widget of the window's own into a custom area of the template.
template <class W>
W* Fill(QWidget* area, W* widget) {
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget);
  area->setFocusProxy(widget);
  return widget;
}

std::string CountText(std::size_t count) {
  return FormatInt(static_cast<long long>(count));
}

}  // namespace

CAdviserDlg::CAdviserDlg(DesignInputs design, std::vector<SearchCore> cores, AdviserSearch search, QWidget* parent)
    : Dialog(kTemplateId, parent), design_(std::move(design)), cores_(std::move(cores)), search_(std::move(search)) {
  progressTimer_.setInterval(50);
  QObject::connect(&progressTimer_, &QTimer::timeout, this, [this] { ShowProgress(); });
}

CAdviserDlg::~CAdviserDlg() {
  StopSearch();
}

std::span<const Binding<CAdviserDlg>> CAdviserDlg::Bindings() {
  using B = Binding<CAdviserDlg>;
  using D = CAdviserDlg;
  static const B table[] = {
      {kMaxRings, [](D& d, int) -> std::string& { return d.maxRings_; }},
      {kRangeF, nullptr, [](D& d, int) -> int& { return d.rangeF_; }},
      {kFFrom, [](D& d, int) -> std::string& { return d.fFrom_; }},
      {kFTo, [](D& d, int) -> std::string& { return d.fTo_; }},
      {kFStep, [](D& d, int) -> std::string& { return d.fStep_; }},
      {kRangeRipple, nullptr, [](D& d, int) -> int& { return d.rangeRipple_; }},
      {kRippleFrom, [](D& d, int) -> std::string& { return d.rippleFrom_; }},
      {kRippleTo, [](D& d, int) -> std::string& { return d.rippleTo_; }},
      {kRippleStep, [](D& d, int) -> std::string& { return d.rippleStep_; }},
      {kLimitDT, nullptr, [](D& d, int) -> int& { return d.limitDT_; }},
      {kMaxDT, [](D& d, int) -> std::string& { return d.maxDT_; }},
      {kLimitOD, nullptr, [](D& d, int) -> int& { return d.limitOD_; }},
      {kMaxOD, [](D& d, int) -> std::string& { return d.maxOD_; }},
      {kLimitMu, nullptr, [](D& d, int) -> int& { return d.limitMu_; }},
      {kMinMu, [](D& d, int) -> std::string& { return d.minMu_; }},
  };
  return table;
}

void CAdviserDlg::Exchange(bool save) {
  Transfer(*this, *this, Bindings(), save);
}

void CAdviserDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetUpWidgets();
  EnableFilterFields();
  StartSearch();  // the default search takes a moment: its answer greets the user
  Focus(kTable);  // so that Enter applies the best design found
}

void CAdviserDlg::SetUpWidgets() {
  for (std::size_t kind = 0; kind < kStopKindCount; ++kind)
    SetText(kFirstStopLabel + static_cast<int>(kind), kStopKinds[kind].summary);
  materials_ = Fill(Control(kMaterials), new QListWidget);
  for (const CoreMaterial& m : MaterialCatalogue()) {
    auto* item = new QListWidgetItem(ToQString(m.displayName), materials_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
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
  table_->horizontalHeader()->setSortIndicator(AdviserTableModel::kPtot, Qt::AscendingOrder);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setSortingEnabled(true);
  FitColumns();
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnRowSelected(); });
  QObject::connect(table_, &QTableView::doubleClicked, this, [this] { Apply(); });

  plot_ = Fill(Control(kPlot), new LossVolumePlot);
  plot_->onPointClicked = [this](std::size_t row) { SelectRow(row); };

  progress_ = Fill(Control(kProgress), new QProgressBar);
  progress_->setTextVisible(false);
}

void CAdviserDlg::FitColumns() {
  // The header's own fit reserves the height of its two lines for the sort
  // arrow in every column, which leaves the table too wide for the window.
  const QFontMetrics metrics = table_->fontMetrics();
  const int rows = std::min(table_->model()->rowCount(), 500);  // numbers: enough to meet the longest
  for (int column = 0; column < AdviserTableModel::kColumns; ++column) {
    int width = 0;
    for (const QString& line : model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split(u'\n'))
      width = std::max(width, metrics.horizontalAdvance(line));
    for (int row = 0; row < rows; ++row)
      width = std::max(width, metrics.horizontalAdvance(model_->index(row, column).data().toString()));
    if (column == AdviserTableModel::kCore)
      for (const SearchCore& core : cores_) width = std::max(width, metrics.horizontalAdvance(ToQString(core.name)));
    if (column == AdviserTableModel::kMaterial)
      for (const CoreMaterial& m : MaterialCatalogue())
        width = std::max(width, metrics.horizontalAdvance(ToQString(m.matchKey)));
    table_->horizontalHeader()->resizeSection(column, width + 2 * metrics.averageCharWidth() + 12);
  }
}

void CAdviserDlg::EnableFilterFields() {
  for (const Switched& s : kSwitched)
    for (const int id : s.fields)
      if (id != kNoId) Enable(id, Check(s.check) != 0);
}

bool CAdviserDlg::FocusInFilters() const {
  const QWidget* focus = focusWidget();
  if (focus == nullptr) return false;
  if (focus == materials_ || focus == Control(kMaxRings)) return true;
  for (const Switched& s : kSwitched) {
    if (focus == Control(s.check)) return true;
    for (const int id : s.fields)
      if (id != kNoId && focus == Control(id)) return true;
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
    case kStop:
      if (searching_) worker_.request_stop();
      Enable(kStop, false);
      break;
    default:
      EnableFilterFields();  // the switches
      break;
  }
}

std::optional<SearchPlan> CAdviserDlg::ComposePlan() {
  UpdateData(true);
  SearchPlan plan;
  DesignInputs design = design_;
  plan.design = ConvertInputs(design);
  plan.cores = cores_;
  for (int i = 0; i < materials_->count(); ++i)
    if (materials_->item(i)->checkState() == Qt::Checked)
      plan.materials.push_back(&MaterialCatalogue()[static_cast<std::size_t>(i)]);
  if (plan.materials.empty()) {
    MessageBoxes::Show(this, kAttention, "Отметьте хотя бы один материал."_w);
    return std::nullopt;
  }
  plan.maxRings = ParseLeadingInt(maxRings_);
  if (plan.maxRings < 1 || plan.maxRings > 10) {
    MessageBoxes::Show(this, kAttention, "Число колец в пакете должно быть от 1 до 10."_w);
    return std::nullopt;
  }
  auto range = [&](int on, const std::string& from, const std::string& to, const std::string& step,
                   std::string_view name) -> std::optional<std::optional<SearchRange>> {
    if (on == 0) return std::optional<SearchRange>{};
    const SearchRange r{Number(from), Number(to), Number(step)};
    if (!(r.from > 0) || r.Count() == 0) {
      std::string text(name);
      text += ": начало и шаг должны быть больше нуля, а конец - не меньше начала."_w;
      MessageBoxes::Show(this, kAttention, text);
      return std::nullopt;
    }
    return r;
  };
  const auto frequency = range(rangeF_, fFrom_, fTo_, fStep_, "Частота"_w);
  if (!frequency) return std::nullopt;
  const auto ripple = range(rangeRipple_, rippleFrom_, rippleTo_, rippleStep_, "Размах пульсации тока"_w);
  if (!ripple) return std::nullopt;
  plan.frequency = *frequency;
  plan.ripple = *ripple;
  auto limit = [&](int on, const std::string& text, std::string_view name) -> std::optional<std::optional<double>> {
    if (on == 0) return std::optional<double>{};
    const double value = Number(text);
    if (!(value > 0)) {
      std::string message("Ограничение \""_w);
      message.append(name).append("\" должно быть больше нуля."_w);
      MessageBoxes::Show(this, kAttention, message);
      return std::nullopt;
    }
    return value;
  };
  const auto maxDT = limit(limitDT_, maxDT_, "Перегрев не более"_w);
  if (!maxDT) return std::nullopt;
  const auto maxOD = limit(limitOD_, maxOD_, "Диаметр с обмоткой не более"_w);
  if (!maxOD) return std::nullopt;
  const auto minMu = limit(limitMu_, minMu_, "µ/µi не менее"_w);
  if (!minMu) return std::nullopt;
  plan.maxDT = *maxDT;
  plan.maxOD = *maxOD;
  plan.minMuRatio = *minMu;
  // Only the limits the window shows: a limit it cannot show is off.
  plan.maxFill.reset();
  plan.minLpkRatio.reset();
  if (const std::size_t designs = plan.Designs(); designs > kMaxDesigns) {
    std::string text("Слишком много вариантов"_w);
    if (designs != SIZE_MAX) text += ": " + CountText(designs);  // else too many to count
    text += ".\nСузьте диапазоны или увеличьте шаг: не более "_w;
    text += CountText(kMaxDesigns) + '.';
    MessageBoxes::Show(this, kAttention, text);
    return std::nullopt;
  }
  return plan;
}

void CAdviserDlg::StartSearch() {
  std::optional<SearchPlan> plan = ComposePlan();
  if (!plan) return;
  StopSearch();
  const unsigned generation = ++generation_;
  shownMaterials_ = plan->materials;
  shownRangeF_ = plan->frequency.has_value();
  shownRangeRipple_ = plan->ripple.has_value();
  designs_ = plan->Designs();
  done_ = 0;
  searching_ = true;
  model_->Clear();
  plot_->SetRows({});
  ShowCounts(nullptr);
  progress_->setRange(0, static_cast<int>(designs_));
  progress_->setValue(0);
  Enable(kSearch, false);
  Enable(kStop, true);
  Enable(kApply, false);
  worker_ = std::jthread([this, generation, plan = std::move(*plan)](std::stop_token stop) {
    try {
      SearchOutcome result = search_(plan, done_, stop);
      RankRows(result.rows, RankBy::Ptot);  // here, off the window's thread
      QMetaObject::invokeMethod(
          this, [this, generation, r = std::move(result)]() mutable { OnSearchEnded(generation, std::move(r)); },
          Qt::QueuedConnection);
    } catch (...) {  // a calculation throws nothing: only the rows can fail, for want of memory
      QMetaObject::invokeMethod(
          this, [this, generation] { OnSearchFailed(generation); }, Qt::QueuedConnection);
    }
  });
  progressTimer_.start();
}

void CAdviserDlg::StopSearch() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
}

void CAdviserDlg::ShowProgress() {
  const std::size_t done = done_.load(std::memory_order_relaxed);
  progress_->setValue(static_cast<int>(std::min(done, designs_)));
  SetText(kStatus, std::string("Идет подбор: "_w) + CountText(done) + std::string(" из "_w) + CountText(designs_));
}

void CAdviserDlg::OnSearchEnded(unsigned generation, SearchOutcome result) {
  if (generation != generation_) return;  // a search since replaced
  searching_ = false;
  progressTimer_.stop();
  if (worker_.joinable()) worker_.join();  // it has handed over its result: nothing left to wait for
  progress_->setValue(static_cast<int>(std::min(result.calculated, designs_)));
  Enable(kSearch, true);
  Enable(kStop, false);
  ShowCounts(&result);

  std::vector<std::string> cores, materials;
  for (const SearchCore& c : cores_) cores.push_back(c.name);
  for (const CoreMaterial* m : shownMaterials_) materials.emplace_back(m->matchKey);
  model_->SetResult(std::move(cores), std::move(materials), std::move(result.rows));
  table_->horizontalHeader()->setSortIndicator(AdviserTableModel::kPtot, Qt::AscendingOrder);
  FitColumns();
  plot_->SetRows(model_->Rows());
  if (model_->rowCount() > 0) {
    SelectRow(model_->RowAt(0));  // the least total loss
    if (!FocusInFilters()) table_->setFocus();
  }
}

void CAdviserDlg::OnSearchFailed(unsigned generation) {
  if (generation != generation_) return;
  searching_ = false;
  progressTimer_.stop();
  if (worker_.joinable()) worker_.join();
  Enable(kSearch, true);
  Enable(kStop, false);
  MessageBoxes::Show(this, kAttention, "Подбор не удался: для него не хватило памяти."_w);
}

void CAdviserDlg::ShowCounts(const SearchOutcome* result) {
  if (result == nullptr) {
    for (const int id : {kCalculated, kCompleted, kBeyondLimits, kShown, kStopped, kStatus}) SetText(id, "");
    for (const int id : kStopCountIds) SetText(id, "");
    return;
  }
  SetText(kCalculated, CountText(result->calculated));
  SetText(kCompleted, CountText(result->Completed()));
  SetText(kBeyondLimits, CountText(result->beyondLimits));
  SetText(kShown, CountText(result->rows.size()));
  std::size_t stopped = 0;
  for (std::size_t kind = 0; kind < kStopKindCount; ++kind) {
    stopped += result->stopped[kind];
    SetText(kStopCountIds[kind], CountText(result->stopped[kind]));
  }
  SetText(kStopped, CountText(stopped));
  std::string status;
  if (result->calculated < designs_)
    status = std::string("Подбор прерван: рассчитано "_w) + CountText(result->calculated) + std::string(" из "_w) +
             CountText(designs_) + '.';
  if (result->rows.empty()) {
    if (!status.empty()) status += '\n';
    status += "Ни один вариант не завершен в пределах ограничений."_w;
  }
  SetText(kStatus, status);
}

void CAdviserDlg::SelectRow(std::optional<std::size_t> row) {
  if (!row) {
    table_->clearSelection();
    return;
  }
  const int tableRow = model_->TableRowOf(*row);
  table_->selectRow(tableRow);
  table_->scrollTo(model_->index(tableRow, 0));
}

void CAdviserDlg::OnRowSelected() {
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  const bool any = !selected.isEmpty();
  Enable(kApply, any);
  plot_->Mark(any ? std::optional(model_->RowAt(selected.front().row())) : std::nullopt);
}

void CAdviserDlg::Apply() {
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  if (selected.isEmpty() || searching_) return;
  const SearchRow& row = model_->Rows()[model_->RowAt(selected.front().row())];
  AdviserChoice choice;
  choice.core = cores_[row.core].name;
  choice.material = shownMaterials_[row.material]->displayName;
  choice.rings = row.rings;
  if (shownRangeF_) choice.F = FormatRoundTrip(row.F);
  if (shownRangeRipple_) choice.ripple = FormatRoundTrip(row.ripple);
  choice_ = std::move(choice);
  StopSearch();
  EndDialog(kOk);
}

void CAdviserDlg::Close() {
  StopSearch();
  EndDialog(kCancel);
}

}  // namespace velmora
