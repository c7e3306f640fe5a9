#include "TextReport.h"

#include "Cp1251.h"
#include "Encoding.h"

namespace velmora::cli {

namespace {

using namespace ctl;

// Everything is composed in Windows-1251, where a character is a byte, so
// padding lines up; the whole report is converted at the end.
constexpr std::size_t kLabelWidth = 50;
constexpr std::size_t kValueWidth = 10;

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.append(width - text.size(), ' ');
  return out.append(text);
}

std::string Radio(bool on, std::string_view label) {
  return (on ? "(*) " : "( ) ") + std::string(label);
}

// Continuation lines of a multi-line text, indented under its first line.
std::string Indented(std::string_view text, std::string_view indent) {
  std::string out(indent);
  for (const char c : text) {
    out += c;
    if (c == '\n') out += indent;
  }
  return out;
}

class Report {
 public:
  explicit Report(const DesignRun& run) : run_(run) {}

  std::string Compose() {
    Messages();
    Inputs();
    Core();
    Results();
    return Utf8FromCp1251(out_);
  }

 private:
  const std::string& Text(int id) const {
    static const std::string empty;
    const auto it = run_.texts.find(id);
    return it == run_.texts.end() ? empty : it->second;
  }

  void Line(std::string_view label, std::string_view rest) {
    out_ += "  " + PadRight(label, kLabelWidth) + std::string(rest);
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    out_ += '\n';
  }

  void Messages() {
    std::vector<Message> all = run_.notices;
    if (run_.stop) all.push_back(run_.stop->message);
    for (const auto& m : all) out_ += "[" + m.caption + "]\n" + m.text + "\n\n";
  }

  void Inputs() {
    const auto& in = run_.inputs;
    out_ += "Исходные данные"_w;
    out_ += '\n';
    out_ += "  " + Radio(in.chopper == 0, "Повышающий (бустер)"_w) + "  " +
            Radio(in.chopper == 1, "Понижающий (чоппер)"_w) + "\n";
    Line("Напряжение питания (мин.,  макс.), В"_w, in.Umin + "  " + in.Umax);
    Line("Номинальное выходное напряжение, В"_w, in.U2);
    Line("Номинальный выходной ток, А"_w, in.I2);
    Line("Размах пульсации тока в дросселе, %"_w, in.Irip);
    Line("Частота преобразования, кГц"_w, in.F);
    Line("Сопротивление канала Rds(on), Ом"_w, PadRight(in.Rds, kValueWidth) + "  " + Radio(in.rds == 1, "Rds(on)"));
    Line("Напряжение насыщения Uнас., В"_w, PadRight(in.Unas, kValueWidth) + "  " + Radio(in.rds == 0, "Uнас."_w));
    Line("Падение на диоде, В"_w, in.Ud);
    Line("Плотность тока, А/мм2"_w, in.j);
    Line("Диаметр провода, мм"_w, in.dprov);
    out_ += (in.use_D == 1 ? "  [x] " : "  [ ] ") + std::string("Использовать желаемый диаметр провода"_w) + "\n\n";
  }

  void Core() {
    const auto& in = run_.inputs;
    out_ += std::string("Магнитопровод: "_w) + in.core + "\n";
    Line("Материал кольца"_w, in.mater);
    Line("Число колец в пакете"_w, in.rings);
    struct Row {
      std::string_view label;
      int id;
      std::string_view unit;
    };
    const Row rows[] = {
        {"Наружный диаметр, мм"_w, kOD, ""},
        {"Внутрнний диамтр, мм"_w, kID, ""},
        {"Высота кольца, мм"_w, kH, ""},
        {"Длина средней линии"_w, kLe, "le, мм"_w},
        {"Площадь сечения магнитопровода"_w, kAe, "Ae, мм2"_w},
        {"Площадь окна магнитопровода"_w, kAn, "An, мм2"_w},
        {"Объем"_w, kVe, "Ve, см3"_w},
    };
    for (const auto& r : rows) Line(r.label, PadRight(Text(r.id), kValueWidth) + " " + std::string(r.unit));
    out_ += '\n';
  }

  // A result row as the window shows it; rows left empty by a stopped run are
  // left out.
  void Result(std::string_view label, int id, std::string_view unit) {
    if (Text(id).empty()) return;
    Line(label, PadLeft(Text(id), kValueWidth) + " " + std::string(unit));
  }

  // Left out when a stop left every result empty.
  void Results() {
    const std::size_t start = out_.size();
    const bool completed = !run_.stop;
    Result("Индуктивность дросселя, не менее"_w, kLreq, Text(kLreqUnit));
    Result("Индуктивность дросселя"_w, kL, Text(kLUnit));
    // The window shows these two tooltips when the pointer rests on the rows.
    if (completed) out_ += Indented(run_.presentation.tip1037, "      ") + "\n";
    Result("Индуктивность дросселя без тока"_w, kL0, Text(kL0Unit));
    Result("Число витков дросселя"_w, kN, "");
    Result("Диаметр провода дросселя"_w, kDw, "");
    Result("Число жил в обмотке"_w, kNs, "");
    Result("Коэффициент заполнения окна"_w, kFill, "");
    Result("Плотность тока, максимальная"_w, kJmax, "А/мм2"_w);
    Result("Примерная длина провода"_w, kWireLength, "м"_w);
    Result("Примерное сопротивление провода"_w, kRw, Text(kRwUnit));
    Result("Амплитуда индукции"_w, kBpk, "Т"_w);
    if (completed) out_ += Indented(run_.presentation.tip1043, "      ") + "\n";
    Result("Мощность потерь в магнитопроводе"_w, kPcore, "Вт"_w);
    Result("Мощность потерь в обмотке"_w, kPw, "Вт"_w);
    Result("Полная мощность потерь"_w, kPtot, "Вт"_w);
    Result("Ожидаемая температура перегрева"_w, kDT, "град."_w);
    Result("Настройка ограничения тока не более"_w, kIlimit, "A");

    struct Pair {
      std::string_view label;
      int atUmin, atUmax;
      std::string_view unit;
    };
    // "A" is Latin in the window except for the capacitor current's "А".
    const Pair pairs[] = {
        {"Ток потребления"_w, kIinUmin, kIinUmax, "A"},
        {"Амплитуда тока дросселя (транзистора)"_w, kIpkUmin, kIpkUmax, "A"},
        {"Размах пульсации тока в дросселе"_w, kRippleUmin, kRippleUmax, "%"},
        {"КПД без учета потерь в обмотке"_w, kEffUmin, kEffUmax, "%"},
        {"Коэф. заполнения импульса"_w, kDUmin, kDUmax, ""},
        {"Действующий ток (RMS) в выходной емкости (макс.)"_w, 0, kIcap, "А"_w},
    };
    bool header = false;
    for (const auto& p : pairs) {
      const std::string min = p.atUmin ? Text(p.atUmin) : std::string();
      const std::string& max = Text(p.atUmax);
      if (min.empty() && max.empty()) continue;
      if (!header) {
        Line("Напряжение питания"_w, PadLeft("мин."_w, kValueWidth) + " " + PadLeft("макс."_w, kValueWidth));
        header = true;
      }
      Line(p.label, PadLeft(min, kValueWidth) + " " + PadLeft(max, kValueWidth) + " " + std::string(p.unit));
    }
    if (out_.size() > start) out_.insert(start, std::string("Результаты расчета"_w) + "\n");
  }

  const DesignRun& run_;
  std::string out_;
};

}  // namespace

std::string TextReport(const DesignRun& run) {
  return Report(run).Compose();
}

}  // namespace velmora::cli
