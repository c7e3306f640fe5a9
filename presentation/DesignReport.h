#pragma once
// One design as a report to print or send: its inputs, the core and the
// material, every result with its unit, the messages of its run, winding
// instructions and the two figures. Texts are Windows-1251, in the window's
// words; the HTML and PDF writers only lay them out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreGeometry.h"
#include "Cp1251.h"
#include "DesignInputs.h"
#include "DesignResults.h"
#include "Figure.h"
#include "Materials.h"
#include "Messages.h"
#include "Presentation.h"
#include "WindowControls.h"

namespace velmora {

// How a run ended and what it told the user, in order: its notices, then the
// message it stopped with.
struct RunRecord {
  RunEnd end;
  std::vector<Message> messages;
};

// A calculated design as the window holds it after the run.
struct ReportSource {
  const DesignInputs& inputs;    // the texts as the run left them; core: the core's name
  const CoreGeometry& core;      // with the stack the run derived
  const CoreMaterial& material;  // the one the run calculated with
  const DesignResults& results;
  const ControlTexts& texts;  // the core fields and what the run's stages wrote
  const RunRecord& run;
};

// mm of wire left at each end of every strand for the leads.
inline constexpr double kLeadLength = 50;

struct WindingInstructions {
  int turns = 0;
  int strands = 0;
  double wireDiameter = 0;         // mm, bare
  double insulatedDiameter = 0;    // mm, over the enamel
  double pitch = 0;                // mm, the room one wire takes in a layer
  int layers = 0;                  // through the hole, laid from its wall inward
  std::vector<int> turnsPerLayer;  // from the hole's wall inward
  // °, between neighbouring turns of each layer: every layer, a part layer
  // too, is spread evenly round the ring.
  std::vector<double> turnStep;
  // mm along the hole's wall, and °: the room the wall layer leaves free
  // between its last turn and its first, where the winding's start and end
  // leave the ring. None (0) when that is less than half a wire's room: the
  // turns of that layer lie close together.
  double gap = 0, gapAngle = 0;
  double windingLength = 0;      // m, of one strand in its turns
  double strandLength = 0;       // m, one strand with its two leads
  double totalLength = 0;        // m, every strand with its leads
  double woundDiameter = 0;      // mm, outer, of the wound stack
  double woundHeight = 0;        // mm
  double OD = 0, ID = 0, H = 0;  // mm, of one ring
  int rings = 1;                 // in the stack, put together before winding
  double L0 = 0;                 // µH, to measure without bias
  double tolerance = 0;          // %, of L0: the AL tolerance the turns allow for
  double Idc = 0;                // A, the DC current through the choke
  double Ldc = 0;                // µH, at that current: the inductance under bias
  double coldResistance = 0;     // Ω, at 20 °C
  double resistance = 0;         // Ω, at the working temperature
  double temperature = 0;        // °C, of the winding at work
};

// The winding of a completed calculation on `core` (with its stack), with
// the AL tolerance (%) it was calculated for.
WindingInstructions Winding(const DesignResults& results, const CoreGeometry& core, double ALtol);

// °: the angle a wire with `pitch` mm of room takes beside the next in a
// layer inside a circle of diameter D (mm), as the layers are laid: a circle
// of one pitch inside that circle. 360 where no two fit.
double WireAngle(double pitch, double D);

// "2 провода", "5 проводов", "21 провод": n with the Russian word for its
// count, the forms for 1, for 2-4 and for 5 and more.
std::string Counted(long long n, std::string_view one, std::string_view few, std::string_view many);

// A labelled value, or one per supply end, and its unit ("" for none); or
// the heads of the columns below.
struct ReportRow {
  std::string label;
  std::vector<std::string> values;
  std::string unit;
  bool head = false;
  bool lines = false;  // a value whose LFs start new lines
};

struct ReportTable {
  std::string title;
  std::vector<ReportRow> rows;
};

struct DesignReport {
  std::string title;
  std::string core;  // the core's name
  int rings = 1;     // in the stack
  std::string material;
  std::string date;
  std::string version;  // "Velmora 1.0.0"
  std::vector<Message> messages;
  // The inputs, the core, the results (the supply columns under their heads)
  // and, for a completed run, the winding; a stopped run lists the results it
  // reached.
  std::vector<ReportTable> tables;
  std::optional<WindingInstructions> winding;
  // One panel each: the inductance against the current, the permeability
  // against the field. None when the run stopped before it found the turns.
  std::vector<Figure> figures;
};

// The report's own words; the rest are the window's.
namespace report_label {
inline constexpr std::string_view kTitle = "Расчет дросселя"_w;
inline constexpr std::string_view kConverter = "Тип преобразователя"_w;
inline constexpr std::string_view kMessages = "Сообщения расчета"_w;
inline constexpr std::string_view kWinding = "Указания по намотке"_w;
inline constexpr std::string_view kWorstCase = "Проверка наихудшего случая"_w;
inline constexpr std::string_view kDefaults = "по умолчанию"_w;
inline constexpr std::string_view kLmin = "Индуктивность при наименьшем AL, Lmin"_w;
inline constexpr std::string_view kLmax = "Индуктивность при наибольшем AL, Lmax"_w;
inline constexpr std::string_view kLpkShare = "Lпик от требуемой индуктивности"_w;
inline constexpr std::string_view kWire = "Провод медный эмалированный: жил х диаметр"_w;
inline constexpr std::string_view kStrandsTogether = "Жилы витка"_w;
inline constexpr std::string_view kTogether = " вместе, рядом"_w;
inline constexpr std::string_view kTurnStep = "Шаг витков по кругу, равномерно"_w;
inline constexpr std::string_view kGap = "Зазор между началом и концом, по стенке окна"_w;
inline constexpr std::string_view kCloseTurns = "нет: витки вплотную"_w;
inline constexpr std::string_view kStack = "Пакет: "_w;
inline constexpr std::string_view kBeforeWinding = ", до намотки"_w;
inline constexpr std::string_view kBondStack = "склеить или стянуть лентой"_w;
inline constexpr std::string_view kColdResistance = "Проверка: сопротивление обмотки при 20 °C"_w;
inline constexpr std::string_view kHotResistance = "Сопротивление обмотки в работе, при"_w;
inline constexpr std::string_view kTestBiased = "Проверка: индуктивность при токе"_w;
inline constexpr std::string_view kLpkMinShare = "Lпик при наименьшем AL от требуемой"_w;
inline constexpr std::string_view kReachesAtLeastAL =
    "Дроссель с наименьшим AL дает требуемую индуктивность при пиковом токе"_w;
inline constexpr std::string_view kFallsShortAtLeastAL =
    "Дроссель с наименьшим AL не дает требуемой индуктивности при пиковом токе"_w;
inline constexpr std::string_view kMarginShare = "Запас: этот ток от пикового"_w;
inline constexpr std::string_view kInsulated = "Диаметр жилы в изоляции"_w;
inline constexpr std::string_view kTurnsPerLayer = "Витков по слоям, от стенки окна"_w;
inline constexpr std::string_view kLayer = "слой"_w;
inline constexpr std::string_view kWoundDiameter = "Наружный диаметр с обмоткой"_w;
inline constexpr std::string_view kWoundHeight = "Высота с обмоткой"_w;
inline constexpr std::string_view kTestInductance = "Проверка: индуктивность без тока"_w;
inline constexpr std::string_view kWindingLength = "Длина одной жилы в витках"_w;
inline constexpr std::string_view kLeads = "Запас на выводы, на каждую жилу"_w;
inline constexpr std::string_view kStrandLength = "Отрезок одной жилы с выводами"_w;
inline constexpr std::string_view kTotalLength = "Всего провода с выводами"_w;
inline constexpr std::string_view kTimes = " х "_w;  // the Cyrillic letter, as in design file names
inline constexpr std::string_view kFigures = "Графики"_w;
inline constexpr std::string_view kDrawing = "Эскиз намотки"_w;
// What the drawing's file adds to the design's name.
inline constexpr std::string_view kDrawingFileSuffix = " намотка"_w;
inline constexpr std::string_view kContinued = " (продолжение)"_w;
inline constexpr std::string_view kDate = "Дата"_w;
inline constexpr std::string_view kProgram = "Velmora";
}  // namespace report_label

DesignReport ComposeReport(const ReportSource& source, std::string date);

// Ends table `index` before its row `row`, for a page's end: the rows from
// there on follow as a table of their own, its title marked as continued and
// the column heads they stand under repeated on top. A head row does not end
// a table: it goes over with the rows it heads. False, with the report
// unchanged, when that leaves either table without a row of values.
bool SplitTable(DesignReport& report, std::size_t index, std::size_t row);

// What follows the core's name when its stack has more than one ring: " ×3"
// in UTF-8 for the printed page, " x3" in Windows-1251, which has no "×", for
// a file name proposed in it; "" for one ring.
std::string StackSignUtf8(int rings);
std::string StackSignCp1251(int rings);

// The design as the report's heading and footer name it (UTF-8): the core,
// its stack and the material.
std::string DesignNameUtf8(const DesignReport& report);

// Today's local date, "DD.MM.YYYY".
std::string TodayText();

}  // namespace velmora
