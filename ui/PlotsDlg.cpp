/*
 * Shows a calculated design's figures and, when a winding is given, its winding drawing as tabs in
 * a dialog that can be enlarged, and saves whichever tab is current as an SVG or PNG file.
 * OnInitDialog lays the tabs over the template's figure area, hides that area and records the
 * template's client size. A filter on the client's resize events then calls FollowClientSize to
 * stretch the tabs and move the buttons by the growth. OnSaveCommand takes its title and proposed
 * name from the current tab, and FileBytes renders that tab at its present widget size.
 */
#include "PlotsDlg.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QTabWidget>
#include <optional>
#include <utility>

#include "Cp1251.h"
#include "DesignFile.h"
#include "FigurePainter.h"
#include "FigureSvg.h"
#include "FileDialogs.h"
#include "Files.h"
#include "QtText.h"
#include "WindingDrawing.h"

namespace velmora {

namespace {

// These index the filter list built in OnSaveCommand, and choice->type is compared against them,
// so that list must keep SVG first and PNG second.
enum : std::size_t { kSvg, kPng };  // the file types offered, in this order

// The drawing's title in the window and in its files.
constexpr std::string_view kDrawingTitle = report_label::kDrawing;

// WA_OpaquePaintEvent has Qt skip erasing the background before paintEvent, so the painter is
// handed the whole rect().
class FigureView : public QWidget {
 public:
  FigureView(Figure figure, QWidget* parent) : QWidget(parent), figure_(std::move(figure)) {
    setFont(QApplication::font());  // the system's, not the dialog's small one
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintFigure(painter, rect(), figure_, font());
  }

 private:
  Figure figure_;
};

// Paints the winding drawing the way FigureView paints the figures, with kDrawingTitle as its
// title.
class WindingView : public QWidget {
 public:
  WindingView(WindingInstructions winding, QWidget* parent) : QWidget(parent), winding_(std::move(winding)) {
    setFont(QApplication::font());
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintWinding(painter, rect(), winding_, kDrawingTitle, font());
  }

 private:
  WindingInstructions winding_;
};

}  // namespace

CPlotsDlg::CPlotsDlg(Figure figure, std::optional<WindingInstructions> winding, std::string proposedName,
                     QWidget* parent)
    : Dialog(kTemplateId, parent),
      figure_(std::move(figure)),
      winding_(std::move(winding)),
      proposedName_(std::move(proposedName)) {}

void CPlotsDlg::OnInitDialog() {
  QWidget* area = Control(kFigureArea);
  tabs_ = new QTabWidget(Client());
  tabs_->setDocumentMode(true);
  tabs_->setTabBarAutoHide(true);  // the figures alone need no tab
  tabs_->setGeometry(area->geometry());
  // The figures tab is always created and comes first; the drawing tab is added only when a
  // winding was given.
  view_ = new FigureView(figure_, tabs_);
  tabs_->addTab(view_, ToQString(report_label::kFigures));
  if (winding_) {
    drawing_ = new WindingView(*winding_, tabs_);
    tabs_->addTab(drawing_, ToQString(kDrawingTitle));
  }
  area->hide();
  // The template gives the smallest sensible size; the window may grow.
  templateSize_ = Client()->size();
  // With the template size as the minimum, the growth FollowClientSize computes is never negative.
  Client()->setMinimumSize(templateSize_);
  Client()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // Once this filter is installed, every later resize of the client reaches eventFilter and moves
  // the controls.
  Client()->installEventFilter(this);
  Dialog::OnInitDialog();
}

void CPlotsDlg::OnCommand(int id) {
  if (id == kSave)
    OnSaveCommand();
  else
    Dialog::OnCommand(id);
}

bool CPlotsDlg::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base filter, so this filter only adds to its handling.
  if (watched == Client() && event->type() == QEvent::Resize) FollowClientSize();
  return Dialog::eventFilter(watched, event);
}

void CPlotsDlg::FollowClientSize() {
  // For example, a 400×300 template client now 600×450 gives a growth of 200×150: the tabs grow by
  // that much and Save and Cancel move 200 right and 150 down.
  const QSize grown = Client()->size() - templateSize_;
  // Positions are taken from the template each time rather than from the current geometry, so
  // repeated resizes do not add up.
  const auto templateRect = [this](int id) {
    const ControlTemplate* c = Template().Find(id);
    return Units().Rect(c->x, c->y, c->width, c->height);
  };
  tabs_->setGeometry(templateRect(kFigureArea).adjusted(0, 0, grown.width(), grown.height()));
  for (const int id : {kSave, kCancel})
    Control(id)->setGeometry(templateRect(id).translated(grown.width(), grown.height()));
}

bool CPlotsDlg::DrawingShown() const {
  // With no winding, drawing_ stays null and the result is false.
  return drawing_ != nullptr && tabs_->currentWidget() == drawing_;
}

void CPlotsDlg::OnSaveCommand() {
  const bool drawing = DrawingShown();
  const SaveFileRequest request{
      std::string(drawing ? "Сохранить эскиз намотки"_w : "Сохранить графики"_w),
      FittedFileName(proposedName_ + std::string(drawing ? report_label::kDrawingFileSuffix : ""), ".svg"),
      {{std::string("Рисунок SVG"_w), "svg"}, {std::string("Рисунок PNG"_w), "png"}}};
  const std::optional<SaveFileChoice> choice = FileDialogs::ChooseFileToSave(this, request);
  // A cancelled file dialog writes nothing.
  if (!choice) return;
  WriteChosenFile(this, choice->file, choice->type == kSvg ? OutputKind::Svg : OutputKind::Png,
                  FileBytes(choice->type));
}

std::string CPlotsDlg::FileBytes(std::size_t type) const {
  const bool drawing = DrawingShown();
  // The size of the tab widget now on screen, so the file is laid out as the tab is shown.
  const QSize size = (drawing ? drawing_ : view_)->size();
  if (type == kSvg)
    return drawing ? WindingSvg(*winding_, kDrawingTitle, size.width(), size.height())
                   : FigureSvg(figure_, size.width(), size.height());
  // Twice the pixels of the screen, for a sharp copy in a document.
  const QImage image = drawing ? WindingImage(*winding_, kDrawingTitle, size, 2, drawing_->font())
                               : FigureImage(figure_, size, 2, view_->font());
  QByteArray png;
  QBuffer buffer(&png);
  // The PNG is encoded into memory; the bytes go back as a std::string that keeps their full
  // length.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toStdString();
}

}  // namespace velmora
