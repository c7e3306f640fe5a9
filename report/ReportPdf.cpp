#include "ReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Cp1251.h"
#include "Encoding.h"
#include "FigurePainter.h"
#include "NumberText.h"
#include "ReportHtml.h"

namespace velmora {

namespace {

constexpr int kFigureObject = QTextFormat::UserObject + 1;
constexpr int kFigureIndex = QTextFormat::UserProperty + 1;
// The face the build machine installs; where it is missing fontconfig finds
// a similar one, such as Liberation Sans, which the package depends on.
const QString kFontFamily = QStringLiteral("DejaVu Sans");
constexpr qreal kFooterGap = 3;      // mm between the text and the footer
constexpr qreal kTableSpace = 4;     // mm between two tables
constexpr qreal kEndlessPage = 1e7;  // dots: no report is that long

QString ToText(std::string_view cp1251) {
  const std::string utf8 = Utf8FromCp1251(cp1251);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont Font(qreal points) {
  QFont font(kFontFamily);
  font.setPointSizeF(points);
  return font;
}

// What an object of the text paints: a figure or the drawing, laid out as on
// the HTML page at `logical` CSS px, with one image pixel to a dot.
struct Picture {
  std::string name;  // the src of its <img>
  QSize logical;
  QSizeF size;  // dots on the page
  std::function<QImage(const QSize& logical, qreal scale, const QFont& font)> image;
};

// The figures and the drawing as objects of the text of an exact size on the
// page, painted as images of the page's resolution when their page is
// painted. (The text document scales images by the screen's resolution,
// which a page must not depend on.)
class FigureObjects : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  FigureObjects(std::vector<Picture> pictures, QObject* parent) : QObject(parent), pictures_(std::move(pictures)) {}

  QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
    const Picture* picture = Find(format);
    return picture ? picture->size : QSizeF();
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override {
    const Picture* picture = Find(format);
    if (picture == nullptr) return;
    QFont font(kFontFamily);
    font.setPixelSize(static_cast<int>(kReportFigureFontSize));
    // Kept as it is: compression for photographs blurs the lines.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    painter->drawImage(rect, picture->image(picture->logical, rect.width() / picture->logical.width(), font));
  }

  const std::vector<Picture>& Pictures() const { return pictures_; }

 private:
  const Picture* Find(const QTextFormat& format) const {
    const auto index = static_cast<std::size_t>(format.property(kFigureIndex).toInt());
    return index < pictures_.size() ? &pictures_[index] : nullptr;
  }

  std::vector<Picture> pictures_;
};

// The HTML's <img> of each picture becomes its object.
void PlaceFigures(QTextDocument& doc, const std::vector<Picture>& pictures) {
  std::vector<std::pair<QTextFragment, int>> images;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      const QString name = fragment.charFormat().toImageFormat().name();
      for (std::size_t i = 0; i < pictures.size(); ++i)
        if (name == QString::fromStdString(pictures[i].name)) images.emplace_back(fragment, static_cast<int>(i));
    }
  // Last first, so that the positions before stay where they were.
  for (auto it = images.rbegin(); it != images.rend(); ++it) {
    QTextCursor cursor(&doc);
    cursor.setPosition(it->first.position());
    cursor.setPosition(it->first.position() + it->first.length(), QTextCursor::KeepAnchor);
    QTextCharFormat object;
    object.setObjectType(kFigureObject);
    object.setProperty(kFigureIndex, it->second);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
  }
}

// The layout takes no table margins from the HTML. It counts a frame's
// margins in CSS px (1/96 inch), as it does an image's size.
void SpaceTables(QTextDocument& doc) {
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    QTextFrameFormat format = frame->frameFormat();
    format.setTopMargin(kTableSpace / 25.4 * 96);
    frame->setFrameFormat(format);
  }
}

// A table that would run over a page's end starts a new page when it is
// short, or when its page leaves it too little room to start; a long one
// (the results) goes on over the page's end rather than leave half a page
// empty.
void KeepTablesWhole(QTextDocument& doc) {
  const QSizeF pageSize = doc.pageSize();
  const qreal page = pageSize.height();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
  // Their heights on one endless page: a table that goes over a page's end
  // takes the rest of the page with it.
  doc.setPageSize(QSizeF(pageSize.width(), kEndlessPage));
  std::vector<qreal> heights;
  for (QTextFrame* frame : frames) heights.push_back(layout->frameBoundingRect(frame).height());
  doc.setPageSize(pageSize);
  for (qsizetype i = 0; i < frames.size(); ++i) {
    const QRectF box = layout->frameBoundingRect(frames[i]);
    if (std::floor(box.top() / page) == std::floor(box.bottom() / page)) continue;
    const qreal room = (std::floor(box.top() / page) + 1) * page - box.top();
    if (heights[static_cast<std::size_t>(i)] > kShortTable * page && room >= kLeastRoom * page) continue;
    QTextFrameFormat format = frames[i]->frameFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    frames[i]->setFrameFormat(format);
  }
}

// Where the first table of the report that runs over a page's end goes over:
// the report's table and its first row on the next page.
struct PageEnd {
  std::size_t table, row;
};
std::optional<PageEnd> TableOverPageEnd(QTextDocument& doc, const DesignReport& report) {
  const qreal page = doc.pageSize().height();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
  // The messages' table comes first; the figures' after the report's.
  const qsizetype first = report.messages.empty() ? 0 : 1;
  for (std::size_t t = 0; t < report.tables.size(); ++t) {
    auto* table = qobject_cast<QTextTable*>(frames.value(first + static_cast<qsizetype>(t)));
    if (table == nullptr) continue;
    const QRectF box = layout->frameBoundingRect(table);
    const qreal top = std::floor(box.top() / page);
    if (top == std::floor(box.bottom() / page)) continue;
    // Row 0 is the title, row r the report's row r - 1.
    for (int r = 1; r < table->rows(); ++r)
      if (std::floor(layout->blockBoundingRect(table->cellAt(r, 0).firstCursorPosition().block()).top() / page) != top)
        return PageEnd{t, static_cast<std::size_t>(r - 1)};
  }
  return std::nullopt;
}

qreal Millimetres(qreal mm, const QPaintDevice& device) {
  return mm / 25.4 * device.logicalDpiY();
}

qreal FooterHeight(QPaintDevice& device) {
  return QFontMetricsF(Font(kFooterPoints), &device).height() + Millimetres(kFooterGap, device);
}

QtMessageHandler previousHandler = nullptr;

// Qt's remarks on the platform it starts (no runtime folder, no display) are
// none of the user's business; its errors are.
void KeepQuiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

char kProgramName[] = "velmora";
char kPlatformOption[] = "-platform";
char kOffscreen[] = "offscreen";

std::unique_ptr<QTextDocument> LayOut(const DesignReport& report, QPagedPaintDevice& device) {
  auto doc = std::make_unique<QTextDocument>();
  doc->documentLayout()->setPaintDevice(&device);
  doc->setDocumentMargin(0);
  doc->setDefaultFont(Font(kBodyTextPoints));
  doc->setPageSize(QSizeF(device.width(), device.height() - FooterHeight(device)));
  // The figures share the width of the text, less a little for the table's
  // frame and cells, in the proportions of the HTML page's; the drawing takes
  // as many dots to a CSS px.
  const qreal dots = 0.96 * device.width() / static_cast<qreal>(kReportFiguresPerRow) / kReportFigureWidth;
  const auto size = [dots](double width, double height) {
    return std::pair{QSize(static_cast<int>(width), static_cast<int>(height)), QSizeF(width * dots, height * dots)};
  };
  std::vector<Picture> pictures;
  const auto [figureLogical, figureSize] = size(kReportFigureWidth, kReportFigureHeight);
  for (std::size_t i = 0; i < report.figures.size(); ++i)
    pictures.push_back({ReportFigureName(i), figureLogical, figureSize,
                        [figure = report.figures[i]](const QSize& logical, qreal scale, const QFont& font) {
                          return FigureImage(figure, logical, scale, font);
                        }});
  if (report.winding) {
    const auto [drawingLogical, drawingSize] = size(kReportDrawingWidth, kReportDrawingHeight);
    pictures.push_back({std::string(kReportDrawingName), drawingLogical, drawingSize,
                        [winding = *report.winding](const QSize& logical, qreal scale, const QFont& font) {
                          return WindingImage(winding, {}, logical, scale, font);
                        }});
  }
  auto* objects = new FigureObjects(std::move(pictures), doc.get());
  doc->documentLayout()->registerHandler(kFigureObject, objects);
  doc->setHtml(QString::fromStdString(ReportHtml(report, HtmlFor::Print)));
  PlaceFigures(*doc, objects->Pictures());
  SpaceTables(*doc);
  KeepTablesWhole(*doc);
  return doc;
}

}  // namespace

std::unique_ptr<QTextDocument> ReportDocument(const DesignReport& report, QPagedPaintDevice& device) {
  // The text document lengthens the last row of a table on a page down to the
  // page's end; a table ended there and continued under its title reads
  // better.
  DesignReport laid = report;
  for (;;) {
    auto doc = LayOut(laid, device);
    const std::optional<PageEnd> end = TableOverPageEnd(*doc, laid);
    if (!end || !SplitTable(laid, end->table, end->row)) return doc;
  }
}

void SetUpReportPage(QPdfWriter& writer) {
  writer.setResolution(kPrintResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kPageMarginSide, kPageMarginTop, kPageMarginSide, kPageMarginBottom),
                                   QPageLayout::Millimeter));
}

std::string ReportPdf(const DesignReport& report) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpReportPage(writer);
    writer.setTitle(ToText(report.title + std::string(" · "_w)) + QString::fromStdString(DesignNameUtf8(report)));
    writer.setCreator(ToText(report.version));

    const auto doc = ReportDocument(report, writer);
    const QSizeF page = doc->pageSize();
    const int pages = doc->pageCount();
    const QFont footerFont = Font(kFooterPoints);
    const QFontMetricsF footerMetrics(footerFont, &writer);
    const QRectF footer(0, writer.height() - footerMetrics.height(), writer.width(), footerMetrics.height());
    const QString stamp = QString::fromStdString(DesignNameUtf8(report)) +
                          ToText(std::string(" · "_w) + report.date + std::string(" · "_w) + report.version);

    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
      if (i > 0) writer.newPage();
      painter.save();
      painter.translate(0, -i * page.height());
      doc->drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
      painter.restore();

      const QString number = QString::fromStdString(FormatInt(i + 1) + " / " + FormatInt(pages));
      const qreal numberWidth = footerMetrics.horizontalAdvance(number);
      painter.setFont(footerFont);
      painter.setPen(QPen(QColor(0x60, 0x60, 0x60), Millimetres(0.2, writer)));
      painter.drawLine(footer.topLeft() - QPointF(0, Millimetres(1, writer)),
                       footer.topRight() - QPointF(0, Millimetres(1, writer)));
      painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                       footerMetrics.elidedText(stamp, Qt::ElideRight, footer.width() - 2 * numberWidth));
      painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, number);
    }
  }
  return bytes.toStdString();
}

PrintingApplication::PrintingApplication() {
  if (QCoreApplication::instance()) return;
  argv_[argc_++] = kProgramName;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    argv_[argc_++] = kPlatformOption;
    argv_[argc_++] = kOffscreen;
  }
  previousHandler = qInstallMessageHandler(KeepQuiet);
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

PrintingApplication::~PrintingApplication() {
  if (!app_) return;
  app_.reset();
  qInstallMessageHandler(previousHandler);
}

std::string ReportBytes(const DesignReport& report, ReportFormat format) {
  return format == ReportFormat::Html ? ReportHtml(report, HtmlFor::Browser) : ReportPdf(report);
}

}  // namespace velmora

#include "ReportPdf.moc"
