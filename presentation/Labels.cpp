/*
 * Holds the window's label texts as Windows-1251 tables. One table maps fields to labels and is
 * searched by FieldLabel. The row lists of the options, core, results and supply groups reuse
 * FieldLabel's text wherever a row shows an input field. Each list function returns a span over a
 * function-local static array, so the spans stay valid for the program's life and each array is
 * built once, on its first call.
 */
#include "Labels.h"

#include <array>
#include <utility>

#include "Cp1251.h"
#include "WindowControls.h"

namespace velmora {
namespace {

// Umin and Umax share one label because both belong to one supply row. A field missing from this
// table gets no label.
constexpr std::array<std::pair<InputField, std::string_view>, 20> kFieldLabels = {{
    {InputField::Umin, "Напряжение питания (мин.,  макс.), В"_w},
    {InputField::Umax, "Напряжение питания (мин.,  макс.), В"_w},
    {InputField::U2, "Номинальное выходное напряжение, В"_w},
    {InputField::I2, "Номинальный выходной ток, А"_w},
    {InputField::Irip, "Размах пульсации тока в дросселе, %"_w},
    {InputField::F, "Частота преобразования, кГц"_w},
    {InputField::Rds, "Сопротивление канала Rds(on), Ом"_w},
    {InputField::Unas, "Напряжение насыщения Uнас., В"_w},
    {InputField::Ud, "Падение на диоде, В"_w},
    {InputField::j, "Плотность тока, А/мм2"_w},
    {InputField::dprov, "Диаметр провода, мм"_w},
    {InputField::OD, "Наружный диаметр, мм"_w},
    {InputField::ID, "Внутрнний диамтр, мм"_w},
    {InputField::H, "Высота кольца, мм"_w},
    {InputField::Ae, "Площадь сечения магнитопровода"_w},
    {InputField::le, "Длина средней линии"_w},
    {InputField::rings, "Число колец в пакете"_w},
    {InputField::ALtol, "Допуск AL, %"_w},
    {InputField::Ta, "Температура окружающей среды, °C"_w},
    {InputField::tsw, "Время переключения транзистора, нс"_w},
}};

}  // namespace

// Searches the 20 entries in order. A field that is not listed, such as InputField::None, gives an
// empty view.
std::string_view FieldLabel(InputField field) {
  for (const auto& [f, text] : kFieldLabels)
    if (f == field) return text;
  return {};
}

std::span<const OptionRow> OptionRows() {
  using namespace option_key;
  // The array is static const rather than constexpr because FieldLabel is not constexpr, so it is
  // filled on the first call and shared afterwards. The order follows the design file: ALtol, Ta,
  // acloss, lossfit, tsw. The two switches have no field, so they carry their own label text
  // instead of FieldLabel's.
  static const OptionRow rows[] = {
      {kALtol, InputField::ALtol, FieldLabel(InputField::ALtol),
       "Витки по наименьшему AL допуска; Kool Mu 8, порошковое железо 10. По умолчанию 0"_w},
      {kTa, InputField::Ta, FieldLabel(InputField::Ta), "Медь берется при Ta плюс перегрев. По умолчанию 25"_w},
      {kAcloss, InputField::None, "Потери от переменного тока в обмотке"_w,
       "Коэффициент Дауэлла по гармоникам пульсации и слоям обмотки. По умолчанию выключено"_w},
      {kLossfit, InputField::None, "Текущие данные потерь Kool Mu"_w,
       "Потери в Kool Mu по новым данным производителя. По умолчанию выключено"_w},
      {kTsw, InputField::tsw, FieldLabel(InputField::tsw),
       "Фронт плюс спад; потери переключения и преобразователя. По умолчанию 0"_w},
  };
  return rows;
}

std::span<const CoreRow> CoreRows() {
  using namespace ctl;
  // OD, ID and H have an empty unit here while the other rows name theirs. OD, ID, H, le and Ae
  // take their labels from the input fields.
  static const CoreRow rows[] = {
      {FieldLabel(InputField::OD), kOD, ""},
      {FieldLabel(InputField::ID), kID, ""},
      {FieldLabel(InputField::H), kH, ""},
      {FieldLabel(InputField::le), kLe, "le, мм"_w},
      {FieldLabel(InputField::Ae), kAe, "Ae, мм2"_w},
      {"Площадь окна магнитопровода"_w, kAn, "An, мм2"_w},
      {"Объем"_w, kVe, "Ve, см3"_w},
  };
  return rows;
}

std::span<const ResultRow> ResultRows() {
  using namespace ctl;
  // Declared constexpr, since every label is a literal. Rows with an empty unit and a unitControl
  // show the unit the calculation writes into that field. Rows with neither show no unit.
  static constexpr ResultRow rows[] = {
      {"Индуктивность дросселя, не менее"_w, kLreq, "", kLreqUnit},
      {"Индуктивность дросселя"_w, kL, "", kLUnit},
      {"Индуктивность дросселя без тока"_w, kL0, "", kL0Unit},
      {"Число витков дросселя"_w, kN, ""},
      {"Диаметр провода дросселя"_w, kDw, ""},
      {"Число жил в обмотке"_w, kNs, ""},
      {"Коэффициент заполнения окна"_w, kFill, ""},
      {"Плотность тока, максимальная"_w, kJmax, label::kCurrentDensityUnit},
      {"Примерная длина провода"_w, kWireLength, "м"_w},
      {"Примерное сопротивление провода"_w, kRw, "", kRwUnit},
      {"Амплитуда индукции"_w, kBpk, "Т"_w},
      {"Мощность потерь в магнитопроводе"_w, kPcore, "Вт"_w},
      {"Мощность потерь в обмотке"_w, kPw, "Вт"_w},
      {"Полная мощность потерь"_w, kPtot, "Вт"_w},
      {"Ожидаемая температура перегрева"_w, kDT, "град."_w},
      {"Настройка ограничения тока не более"_w, kIlimit, label::kAmpere},
  };
  return rows;
}

std::span<const SupplyRow> SupplyRows() {
  using namespace ctl;
  // The last row has only a value at Umax, since atUmin 0 means no Umin value. Its unit is the
  // Cyrillic ampere, unlike the Latin one of the other current rows.
  static constexpr SupplyRow rows[] = {
      {"Ток потребления"_w, kIinUmin, kIinUmax, label::kAmpere},
      {"Амплитуда тока дросселя (транзистора)"_w, kIpkUmin, kIpkUmax, label::kAmpere},
      {"Размах пульсации тока в дросселе"_w, kRippleUmin, kRippleUmax, "%"},
      {"КПД без учета потерь в обмотке"_w, kEffUmin, kEffUmax, "%"},
      {"Коэф. заполнения импульса"_w, kDUmin, kDUmax, ""},
      {"Действующий ток (RMS) в выходной емкости (макс.)"_w, 0, kIcap, label::kCapacitorAmpere},
  };
  return rows;
}

}  // namespace velmora
