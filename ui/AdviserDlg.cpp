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
constexpr std::array<Switched, 10> kSwitched = {{
    {CAdviserDlg::kRangeF, {CAdviserDlg::kFFrom, CAdviserDlg::kFTo, CAdviserDlg::kFStep}},
    {CAdviserDlg::kRangeRipple, {CAdviserDlg::kRippleFrom, CAdviserDlg::kRippleTo, CAdviserDlg::kRippleStep}},
    {CAdviserDlg::kLimitFill, {CAdviserDlg::kMaxFill, kNoId, kNoId}},
    {CAdviserDlg::kLimitMu, {CAdviserDlg::kMinMu, kNoId, kNoId}},
    {CAdviserDlg::kLimitLpk, {CAdviserDlg::kMinLpk, kNoId, kNoId}},
    {CAdviserDlg::kLimitDT, {CAdviserDlg::kMaxDT, kNoId, kNoId}},
    {CAdviserDlg::kLimitOD, {CAdviserDlg::kMaxOD, kNoId, kNoId}},
    {CAdviserDlg::kLimitTw, {CAdviserDlg::kMaxTw, kNoId, kNoId}},
    {CAdviserDlg::kLimitIron, {kNoId, kNoId, kNoId}},
    {CAdviserDlg::kBand, {CAdviserDlg::kBandValue, kNoId, kNoId}},
}};

// The limits as the window shows them, in its order: the switch, the setting,
// the plan's limit, what the search counts against it, and its name in a
// message.
struct LimitControl {
  int check, field;
  AdviserSettings::Limit AdviserSettings::*setting;
  std::optional<double> SearchPlan::*limit;
  SearchLimit counted;
  std::string_view name;
};
const std::array<LimitControl, 6> kLimits = {{
    {CAdviserDlg::kLimitFill, CAdviserDlg::kMaxFill, &AdviserSettings::maxFill, &SearchPlan::maxFill, SearchLimit::fill,
     "Заполнение окна не более"_w},
    {CAdviserDlg::kLimitMu, CAdviserDlg::kMinMu, &AdviserSettings::minMuRatio, &SearchPlan::minMuRatio,
     SearchLimit::muRatio, "µ/µi не менее"_w},
    {CAdviserDlg::kLimitLpk, CAdviserDlg::kMinLpk, &AdviserSettings::minLpkRatio, &SearchPlan::minLpkRatio,
     SearchLimit::Lpk, "L при пиковом токе не менее"_w},
    {CAdviserDlg::kLimitDT, CAdviserDlg::kMaxDT, &AdviserSettings::maxDT, &SearchPlan::maxDT, SearchLimit::dT,
     "Перегрев не более"_w},
    {CAdviserDlg::kLimitOD, CAdviserDlg::kMaxOD, &AdviserSettings::maxOD, &SearchPlan::maxOD, SearchLimit::OD,
     "Диаметр с обмоткой не более"_w},
    {CAdviserDlg::kLimitTw, CAdviserDlg::kMaxTw, &AdviserSettings::maxTw, &SearchPlan::maxTw, SearchLimit::Tw,
     "Температура обмотки не более"_w},
}};
// The iron powder's switch has no field: its count follows the others'.
constexpr int kIronBeyond = CAdviserDlg::kFirstBeyond + static_cast<int>(kLimits.size());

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

// Why a search over ranges is refused, naming what can make it smaller: the
// ranges, or, when even without them it would hold too many designs, the
// ranges' switches and the materials and stacks.
std::string TooManyDesigns(const SearchPlan& plan) {
  const bool both = plan.frequency && plan.ripple;
  std::string ranges(plan.frequency ? "частоты"_w : ""_w);
  if (both) ranges += " и "_w;
  if (plan.ripple) ranges += "размаха пульсации тока"_w;
  std::string text("Слишком много вариантов"_w);
  if (const std::size_t designs = plan.Designs(); designs != SIZE_MAX)
    text += ": " + CountText(designs);  // else too many to count
  text += ".\n";
  // Plain products: the cores, materials and stacks of a window's search are far from overflowing.
  const std::size_t withoutRanges =
      plan.cores.size() * plan.materials.size() * static_cast<std::size_t>(std::max(plan.maxRings, 0));
  if (withoutRanges <= kMaxSearchDesigns) {
    text += std::string(both ? "Сузьте диапазоны "_w : "Сузьте диапазон "_w) + ranges;
    text += both ? " или увеличьте их шаг: не более "_w : " или увеличьте его шаг: не более "_w;
    return text + CountText(kMaxSearchDesigns) + '.';
  }
  text += std::string(both ? "С диапазонами "_w : "С диапазоном "_w) + ranges;
  text += std::string(" подбор берет не более "_w) + CountText(kMaxSearchDesigns);
  text += std::string(both ? " вариантов, а без них их уже "_w : " вариантов, а без него их уже "_w);
  text += CountText(withoutRanges);
  text += std::string(both ? ": выключите диапазоны "_w : ": выключите диапазон "_w) + ranges;
  return text + std::string(", отметьте меньше материалов или уменьшите число колец в пакете."_w);
}

}  // namespace

CAdviserDlg::CAdviserDlg(DesignInputs design, AdviserCoreSource cores, AdviserSearch search, AdviserSettings settings,
                         QWidget* parent)
    : Dialog(kTemplateId, parent),
      design_(std::move(design)),
      coreSource_(std::move(cores)),
      search_(std::move(search)),
      settings_(std::move(settings)) {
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
  Transfer(*this, *this, Bindings(), save);
}

AdviserSettings CAdviserDlg::Settings() {
  if (materials_ == nullptr) return settings_;  // never shown: as it was given
  UpdateData(true);
  settings_.materialsOff.clear();
  for (int i = 0; i < materials_->count(); ++i)
    if (materials_->item(i)->checkState() != Qt::Checked)
      settings_.materialsOff.emplace_back(MaterialCatalogue()[static_cast<std::size_t>(i)].matchKey);
  settings_.hiddenColumns.clear();
  for (const int column : hiddenColumns_) settings_.hiddenColumns.emplace_back(AdviserTableModel::Key(column));
  return settings_;
}

void CAdviserDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  DesignInputs design = design_;
  options_ = ConvertInputs(design).options;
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
  for (std::size_t kind = 0; kind < kStopKindCount; ++kind)
    SetText(kFirstStopLabel + static_cast<int>(kind), kStopKinds[kind].summary);
  materials_ = Fill(Control(kMaterials), new QListWidget);
  for (const CoreMaterial& m : MaterialCatalogue()) {
    auto* item = new QListWidgetItem(ToQString(m.displayName), materials_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    const auto& off = settings_.materialsOff;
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
  table_->horizontalHeader()->setSortIndicator(AdviserTableModel::kPtot, Qt::AscendingOrder);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->viewport()->installEventFilter(this);  // the columns share out a change of width
  table_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(table_->horizontalHeader(), &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) { OpenColumnMenu(at); });
  table_->setSortingEnabled(true);
  for (const std::string& key : settings_.hiddenColumns)
    for (int column = 1; column < AdviserTableModel::kColumns; ++column)  // the core names the row: never hidden
      if (AdviserTableModel::Key(column) == key) hiddenColumns_.insert(column);
  ShowColumns();
  FitColumns();
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnRowSelected(); });
  QObject::connect(table_, &QTableView::doubleClicked, this, [this] { Apply(); });

  plot_ = Fill(Control(kPlot), new LossVolumePlot);
  plot_->onPointClicked = [this](std::size_t row) { SelectRow(row); };
  // The scatter's loss follows the ranking between the two losses: ranked by
  // Pconv, the front is the converter's, which has an optimum in frequency.
  // The table has sorted itself by then: its own connection came first.
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column) {
    if (column == AdviserTableModel::kPtot || column == AdviserTableModel::kPconv)
      plot_->SetLoss(column == AdviserTableModel::kPconv ? SearchValue::Pconv : SearchValue::Ptot);
    OnSorted();
  });

  progress_ = Fill(Control(kProgress), new QProgressBar);
  progress_->setTextVisible(false);
}

void CAdviserDlg::MakeResizable() {
  templateSize_ = Client()->size();
  for (QWidget* w : Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    placed_.emplace_back(w, w->geometry());
  Client()->setMinimumSize(templateSize_);
  Client()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  Client()->installEventFilter(this);
}

bool CAdviserDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == Client() && !placed_.empty()) FollowClientSize();
    if (table_ != nullptr && watched == table_->viewport()) SpreadColumns();
  }
  return Dialog::eventFilter(watched, event);
}

void CAdviserDlg::OpenTallEnough() {
  const int wanted = 2 * table_->frameWidth() + table_->horizontalHeader()->sizeHint().height() +
                     kOpeningRows * table_->verticalHeader()->defaultSectionSize() +
                     table_->horizontalScrollBar()->sizeHint().height();
  int grow = wanted - Control(kTable)->height();
  if (const QScreen* shown = screen()) grow = std::min(grow, shown->availableGeometry().height() - sizeHint().height());
  if (grow > 0) resize(sizeHint() + QSize(0, grow));
}

void CAdviserDlg::FollowClientSize() {
  const QSize grown = Client()->size() - templateSize_;
  const QWidget* table = Control(kTable);
  int below = 0;
  for (const auto& [w, rect] : placed_)
    if (w == table) below = rect.bottom();
  for (const auto& [w, rect] : placed_) {
    if (w == table) {
      w->setGeometry(rect.adjusted(0, 0, grown.width(), grown.height()));
    } else if (w == Control(kPlot)) {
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
  for (int column = 0; column < AdviserTableModel::kColumns; ++column)
    header->setSectionHidden(column, hiddenColumns_.contains(column) || !AdviserTableModel::Counted(column, options_));
}

void CAdviserDlg::OpenColumnMenu(const QPoint& at) {
  delete columnMenu_;
  columnMenu_ = new QMenu(this);
  columnMenu_->setAttribute(Qt::WA_DeleteOnClose);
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
  const int sorted = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
  const int arrow = std::max(header->height(), header->sizeHint().height()) + headerMargin;
  const QFontMetrics metrics = table_->fontMetrics();
  const QFontMetrics headerMetrics = header->fontMetrics();
  const int margin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) +
                     metrics.averageCharWidth();
  const int rows = std::min(table_->model()->rowCount(), 500);  // numbers: enough to meet the longest
  for (int column = 0; column < AdviserTableModel::kColumns; ++column) {
    if (header->isSectionHidden(column)) continue;
    int width = 0;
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
        if (measured[r.core]) continue;
        measured[r.core] = true;
        cells = std::max(cells, metrics.horizontalAdvance(ToQString((*cores_)[r.core].name)));
      }
    }
    if (column == AdviserTableModel::kMaterial)
      for (const CoreMaterial& m : MaterialCatalogue())
        cells = std::max(cells, metrics.horizontalAdvance(ToQString(m.matchKey)));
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
  const int spare = std::max(0, table_->viewport()->width() - used);
  const int each = spare / static_cast<int>(shown.size());
  for (const int column : shown)
    header->resizeSection(column, fitted_[static_cast<std::size_t>(column)] + each +
                                      (column == shown.back() ? spare % static_cast<int>(shown.size()) : 0));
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
    case kSaveTable:
      SaveTable();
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
  plan.cores = *cores_;
  for (int i = 0; i < materials_->count(); ++i)
    if (materials_->item(i)->checkState() == Qt::Checked)
      plan.materials.push_back(&MaterialCatalogue()[static_cast<std::size_t>(i)]);
  if (plan.materials.empty()) {
    MessageBoxes::Show(this, kAttention, "Отметьте хотя бы один материал."_w);
    return std::nullopt;
  }
  plan.maxRings = ParseLeadingInt(settings_.maxRings);
  if (plan.maxRings < 1 || plan.maxRings > kAdviserMaxRings) {
    MessageBoxes::Show(this, kAttention,
                       std::string("Число колец в пакете должно быть от 1 до "_w) + FormatInt(kAdviserMaxRings) + '.');
    return std::nullopt;
  }
  auto range = [&](const AdviserSettings::Range& r,
                   std::string_view name) -> std::optional<std::optional<SearchRange>> {
    if (r.on == 0) return std::optional<SearchRange>{};
    const SearchRange values{ParseFieldNumber(r.from), ParseFieldNumber(r.to), ParseFieldNumber(r.step)};
    if (!(values.from > 0) || values.Count() == 0) {
      std::string text(name);
      text += ": начало и шаг должны быть больше нуля, а конец - не меньше начала."_w;
      MessageBoxes::Show(this, kAttention, text);
      return std::nullopt;
    }
    return values;
  };
  const auto frequency = range(settings_.frequency, "Частота"_w);
  if (!frequency) return std::nullopt;
  const auto ripple = range(settings_.ripple, "Размах пульсации тока"_w);
  if (!ripple) return std::nullopt;
  plan.frequency = *frequency;
  plan.ripple = *ripple;
  // Every limit the window shows, as it shows it: one that is off is off in
  // the search too, whatever the search's own default.
  for (const LimitControl& l : kLimits) {
    const AdviserSettings::Limit& limit = settings_.*l.setting;
    plan.*l.limit = std::nullopt;
    if (limit.on == 0) continue;
    const double value = ParseFieldNumber(limit.value);
    if (!(value > 0) || !std::isfinite(value)) {
      std::string message("Ограничение \""_w);
      message.append(l.name).append("\" должно быть больше нуля."_w);
      MessageBoxes::Show(this, kAttention, message);
      return std::nullopt;
    }
    plan.*l.limit = value;
  }
  plan.ironBelowAging = settings_.ironBelowAging != 0;
  shownBand_.reset();
  if (settings_.band.on != 0) {
    const double band = ParseFieldNumber(settings_.band.value);
    if (!(band >= 0) || !std::isfinite(band)) {
      MessageBoxes::Show(this, kAttention, "Поле \"Равноценны в пределах, %\" должно быть не меньше нуля."_w);
      return std::nullopt;
    }
    shownBand_ = band;
  }
  if (plan.Designs() > kMaxDesigns) {
    // Without ranges a search is as large as the database makes it, and
    // keeps only what the table shows; a range multiplies it.
    if (!plan.frequency && !plan.ripple) {
      plan.keep = {SearchKeep::Rows::head, RankBy::Ptot, kHeadRows, shownBand_};
    } else {
      MessageBoxes::Show(this, kAttention, TooManyDesigns(plan));
      return std::nullopt;
    }
  }
  return plan;
}

void CAdviserDlg::StartSearch() {
  if (!cores_) {
    StartReadingCores();
    return;
  }
  std::optional<SearchPlan> plan = ComposePlan();
  if (!plan) return;
  StopSearch();
  const unsigned generation = ++generation_;
  shownPlan_ = std::move(*plan);
  // Without the switching loss a higher frequency only ever looks better.
  SetText(kNote, shownPlan_.frequency && !(options_.tsw > 0)
                     ? "Потери переключения не учтены: время переключения tsw = 0 (Параметры расчета)."_w
                     : std::string_view());
  designs_ = shownPlan_.Designs();
  StartWork(designs_);
  SetText(kEdge, "");
  worker_ = std::jthread([this, generation, band = shownBand_](std::stop_token stop) {
    try {
      SearchOutcome result = search_(shownPlan_, done_, stop);
      RankRows(result.rows, RankBy::Ptot, band);  // here, off the window's thread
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
  readingCores_ = true;
  StartWork(coreSource_.size);
  worker_ = std::jthread([this, generation](std::stop_token stop) {
    try {
      std::vector<SearchCore> cores = coreSource_.read(done_, stop);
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
  ShowProgress();
}

void CAdviserDlg::OnCoresRead(unsigned generation, std::vector<SearchCore> cores, bool stopped) {
  if (generation != generation_) return;
  EndWork();
  if (stopped) {
    SetText(kStatus, "Чтение базы сердечников прервано."_w);
    return;
  }
  cores_ = std::make_shared<const std::vector<SearchCore>>(std::move(cores));
  StartSearch();
}

void CAdviserDlg::StartWork(std::size_t total) {
  done_ = 0;
  searching_ = true;
  model_->Clear();
  plot_->SetRows({});
  ShowCounts(nullptr);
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
  progress_->setValue(static_cast<int>(done / progressScale_));
}

void CAdviserDlg::EnableResultButtons() {
  const bool shown = !searching_ && model_->rowCount() > 0;
  Enable(kApply, shown && table_->selectionModel()->hasSelection());
  Enable(kSaveTable, shown);
}

void CAdviserDlg::StopSearch() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
}

void CAdviserDlg::ShowProgress() {
  const std::size_t done = done_.load(std::memory_order_relaxed);
  if (readingCores_) {
    SetProgressValue(std::min(done, coreSource_.size));
    SetText(kStatus, "Чтение базы сердечников..."_w);
    return;
  }
  SetProgressValue(std::min(done, designs_));
  SetText(kStatus, std::string("Идет подбор: "_w) + CountText(done) + std::string(" из "_w) + CountText(designs_));
}

void CAdviserDlg::OnSearchEnded(unsigned generation, SearchOutcome result) {
  if (generation != generation_) return;  // a search since replaced
  EndWork();
  SetProgressValue(std::min(result.calculated, designs_));
  ShowCounts(&result);

  if (shownPlan_.keep.rows == SearchKeep::Rows::head && result.withinLimits > result.rows.size())
    SetText(kNote, std::string("Показаны "_w) + CountText(result.rows.size()) +
                       std::string(" вариантов с наименьшей полной мощностью потерь из "_w) +
                       CountText(result.withinLimits) + std::string(" в пределах ограничений."_w));
  std::vector<std::string> materials;
  for (const CoreMaterial* m : shownPlan_.materials) materials.emplace_back(m->matchKey);
  model_->SetResult(cores_, std::move(materials), std::move(result.rows), shownBand_);
  plot_->SetRows(model_->Rows());
  {
    // In the search's own order: no sort of the table's.
    const QSignalBlocker quiet(table_->horizontalHeader());
    table_->horizontalHeader()->setSortIndicator(AdviserTableModel::kPtot, Qt::AscendingOrder);
  }
  plot_->SetLoss(SearchValue::Ptot);
  OnSorted();
  EnableResultButtons();
  if (model_->rowCount() > 0 && !FocusInFilters()) table_->setFocus();
}

void CAdviserDlg::OnSorted() {
  FitColumns();
  std::string edge;
  if (model_->rowCount() > 0) {
    SelectRow(model_->RowAt(0));
    for (const SearchEdge& e : EdgesOf(shownPlan_, model_->Rows()[model_->RowAt(0)])) {
      if (!edge.empty()) edge += ' ';
      edge += EdgeNotice(e);
    }
  }
  SetText(kEdge, edge);
}

void CAdviserDlg::OnSearchFailed(unsigned generation) {
  if (generation != generation_) return;
  EndWork();
  MessageBoxes::Show(this, kAttention, "Подбор не удался: для него не хватило памяти."_w);
}

void CAdviserDlg::ShowCounts(const SearchOutcome* result) {
  if (result == nullptr) {
    for (const int id : {kCalculated, kCompleted, kBeyondLimits, kShown, kStopped, kStatus}) SetText(id, "");
    for (const int id : kStopCountIds) SetText(id, "");
    for (std::size_t i = 0; i < kLimits.size(); ++i) SetText(kFirstBeyond + static_cast<int>(i), "");
    SetText(kIronBeyond, "");
    return;
  }
  SetText(kCalculated, CountText(result->calculated));
  SetText(kCompleted, CountText(result->Completed()));
  SetText(kBeyondLimits, CountText(result->beyondLimits));
  for (std::size_t i = 0; i < kLimits.size(); ++i)
    SetText(kFirstBeyond + static_cast<int>(i),
            (shownPlan_.*kLimits[i].limit).has_value()
                ? CountText(result->beyond[static_cast<std::size_t>(kLimits[i].counted)])
                : "нет"_w);
  SetText(kIronBeyond, shownPlan_.ironBelowAging
                           ? CountText(result->beyond[static_cast<std::size_t>(SearchLimit::ironAging)])
                           : "нет"_w);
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
  EnableResultButtons();
  plot_->Mark(any ? std::optional(model_->RowAt(selected.front().row())) : std::nullopt);
  // What "Применить" writes back, named where the button is.
  QString tip;
  if (any) {
    const SearchRow& row = model_->Rows()[model_->RowAt(selected.front().row())];
    tip = QStringLiteral("Применить: ") + ToQString((*cores_)[row.core].name);
    if (row.rings > 1) tip += QStringLiteral(" ×%1").arg(row.rings);
    tip += QStringLiteral(", ") + ToQString(shownPlan_.materials[row.material]->displayName) +
           QStringLiteral(", %1 кГц, %2 витков").arg(QString::fromStdString(FormatRoundTrip(row.F))).arg(row.N);
  }
  Control(kApply)->setToolTip(tip);
}

void CAdviserDlg::Apply() {
  const QModelIndexList selected = table_->selectionModel()->selectedRows();
  if (selected.isEmpty() || searching_) return;
  const SearchRow& row = model_->Rows()[model_->RowAt(selected.front().row())];
  AdviserChoice choice;
  choice.core = (*cores_)[row.core].name;
  choice.material = shownPlan_.materials[row.material]->displayName;
  choice.rings = row.rings;
  if (shownPlan_.frequency) choice.F = FormatRoundTrip(row.F);
  if (shownPlan_.ripple) choice.ripple = FormatRoundTrip(row.ripple);
  choice_ = std::move(choice);
  StopSearch();
  EndDialog(kOk);
}

void CAdviserDlg::SaveTable() {
  if (searching_ || model_->rowCount() == 0) return;
  std::vector<SearchRow> rows;
  rows.reserve(static_cast<std::size_t>(model_->rowCount()));
  for (int row = 0; row < model_->rowCount(); ++row) rows.push_back(model_->Rows()[model_->RowAt(row)]);
  // Windows-1251 like every file the window writes: beyond ASCII only the
  // names of cores and materials, which are Windows-1251 already.
  const std::string csv = SearchCsv(shownPlan_, rows);
  const SaveFileRequest request{std::string("Сохранить таблицу"_w),
                                std::string("Подбор сердечника.csv"_w),
                                {{std::string("Таблица CSV"_w), "csv"}}};
  const std::optional<SaveFileChoice> choice = FileDialogs::ChooseFileToSave(this, request);
  if (!choice) return;
  WriteChosenFile(this, choice->file, OutputKind::Csv, csv);
}

void CAdviserDlg::Close() {
  StopSearch();
  EndDialog(kCancel);
}

}  // namespace velmora
