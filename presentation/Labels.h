#pragma once
// The window's words that the program's own texts repeat: the labels its
// messages name fields by, and the labels, units and group titles of
// velmora-calc's report. Windows-1251, as the window shows them, misspellings
// included; the window's dialog template holds the same words.

#include <span>
#include <string_view>

#include "Calculation.h"
#include "Cp1251.h"

namespace velmora {

// The label of an input's field.
std::string_view FieldLabel(InputField field);

namespace label {
inline constexpr std::string_view kInputs = "Исходные данные"_w;  // the groups
inline constexpr std::string_view kResults = "Результаты расчета"_w;
inline constexpr std::string_view kCore = "Магнитопровод"_w;
inline constexpr std::string_view kStepUp = "Повышающий (бустер)"_w;  // the radio buttons
inline constexpr std::string_view kStepDown = "Понижающий (чоппер)"_w;
inline constexpr std::string_view kRdsMode = "Rds(on)";
inline constexpr std::string_view kUnasMode = "Uнас."_w;
inline constexpr std::string_view kUseDesiredWire = "Использовать желаемый диаметр провода"_w;
inline constexpr std::string_view kMaterial = "Материал кольца"_w;
inline constexpr std::string_view kSupply = "Напряжение питания"_w;  // over the two columns
inline constexpr std::string_view kAtUmin = "мин."_w;
inline constexpr std::string_view kAtUmax = "макс."_w;
// The pieces of the tooltips of L and Bpk that name a value.
inline constexpr std::string_view kInductanceFactor = "Индуктивность сердечника, нГн/виток^2"_w;
inline constexpr std::string_view kPermeability = "Эффективная магнитная проницаемость"_w;
inline constexpr std::string_view kAcFlux = "Амплитуда переменной составляющей индукции"_w;
// The tooltip of the supply-current rows: its first line, then the choke's
// RMS current at either end of the supply and the output capacitor's.
inline constexpr std::string_view kRmsCurrents = "Действующие токи:"_w;
inline constexpr std::string_view kOfChokeAt = "дросселя при"_w;
inline constexpr std::string_view kSupplyVoltage = "Uпит."_w;  // short, as "Uнас.": a tip is 250 pixels wide
inline constexpr std::string_view kOfOutputCapacitor = "выходной емкости"_w;
// Currents are in the Latin "A", except the capacitor current's Cyrillic "А".
inline constexpr std::string_view kAmpere = "A";
inline constexpr std::string_view kCapacitorAmpere = "А"_w;
// The window shows the wire's diameter without a unit; texts read away from
// the window name it.
inline constexpr std::string_view kWireDiameterUnit = "мм"_w;
// The calculation options' values in the tooltips of the result rows, and
// the line that names the options in force.
inline constexpr std::string_view kOptionsInForce = "Параметры расчета:"_w;
inline constexpr std::string_view kALTolerance = "допуск AL"_w;
inline constexpr std::string_view kAcLossOption = "потери от переменного тока"_w;
inline constexpr std::string_view kLossfitOption = "текущие данные Kool Mu"_w;
inline constexpr std::string_view kInductanceAtTolerance = "Индуктивность при допуске AL ±"_w;
inline constexpr std::string_view kFrom = "от"_w;
inline constexpr std::string_view kTo = "до"_w;
inline constexpr std::string_view kPeakInductance = "Индуктивность при пиковом токе"_w;
inline constexpr std::string_view kPeakInductanceAtLeastAL = "Индуктивность при пиковом токе и наименьшем AL"_w;
inline constexpr std::string_view kOfRequired = "от требуемой"_w;
// How far the current may rise: where L falls to the required one, and what
// is left of L at the current limit.
inline constexpr std::string_view kCurrentAtRequired = "Ток, при котором L падает до требуемой"_w;
inline constexpr std::string_view kOfPeakCurrent = "от пикового тока"_w;
inline constexpr std::string_view kMoreThan = "более"_w;
inline constexpr std::string_view kPastCurve = "за пределами кривой"_w;
inline constexpr std::string_view kAtThisCurrent = "L при этом токе"_w;
// The current density row's unit, and the RMS density its tooltip adds.
inline constexpr std::string_view kCurrentDensityUnit = "А/мм2"_w;
inline constexpr std::string_view kRmsCurrentDensity = "Действующая плотность тока Irms/Acu"_w;
// The core loss row's tooltip while the older Kool Mu fit is in use.
inline constexpr std::string_view kCurrentKoolMuLoss = "Потери по текущим данным Kool Mu"_w;
inline constexpr std::string_view kShownMoreBy = "Показанные больше на"_w;
inline constexpr std::string_view kShownLessBy = "Показанные меньше на"_w;
inline constexpr std::string_view kAcLossAdded = "Добавка от переменного тока Pac"_w;
inline constexpr std::string_view kAcResistanceFactor = "Rac/Rdc на частоте преобразования"_w;
inline constexpr std::string_view kSwitchingLoss = "Потери переключения транзистора Psw"_w;
// What the switching loss counts, and what it leaves out.
inline constexpr std::string_view kSwitchingLossScope =
    "оценка 0,5·U·I·tsw·F: без выходной емкости ключа, обратного восстановления диода и управления затвором"_w;
inline constexpr std::string_view kConverterLoss = "Потери преобразователя Pconv"_w;
inline constexpr std::string_view kWindingTemperature = "Температура обмотки"_w;
inline constexpr std::string_view kIronPowderAges = "порошковое железо стареет при"_w;
inline constexpr std::string_view kAndAbove = "и выше"_w;
inline constexpr std::string_view kWatt = "Вт"_w;
inline constexpr std::string_view kCelsius = "°C"_w;
inline constexpr std::string_view kNanoseconds = "нс"_w;
}  // namespace label

// A calculation option as the parameters window and the texts show it.
struct OptionRow {
  std::string_view key;          // its key in design files (option_key)
  InputField field;              // the numeric options' field; None for the two switches
  std::string_view label;        // with the unit
  std::string_view explanation;  // one line that names the default
};
// ALtol, Ta, acloss, lossfit, tsw: the order of the design file.
std::span<const OptionRow> OptionRows();

// A row of the core group: a field and its unit label.
struct CoreRow {
  std::string_view label;
  int control;
  std::string_view unit;
};
// The core fields top to bottom.
std::span<const CoreRow> CoreRows();

// A row of the results: the value's field and its unit, either a fixed text
// or the field (unitControl) the calculation writes it into.
struct ResultRow {
  std::string_view label;
  int control;
  std::string_view unit;
  int unitControl = 0;
};
// The results top to bottom, down to the two supply columns.
std::span<const ResultRow> ResultRows();

// A row of the two supply columns: the value at Umin (0: none) and at Umax.
struct SupplyRow {
  std::string_view label;
  int atUmin, atUmax;
  std::string_view unit;
};
std::span<const SupplyRow> SupplyRows();

}  // namespace velmora
