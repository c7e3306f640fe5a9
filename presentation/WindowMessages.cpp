/*
 * Builds the main window's Windows-1251 texts about the core database, reading and writing files,
 * help and tooltips. It also holds the check run before a core is added, which returns the message
 * together with the control to focus. Texts are pieced together with Join. RefuseCoreToAdd checks
 * in a fixed order: the name, then the five ring fields, then the entry refusal, then RefuseRing.
 */
#include "WindowMessages.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "NumberText.h"
#include "Presentation.h"
#include "WindowIds.h"

namespace velmora {

namespace {

// Appends the parts in order; an empty list gives an empty string.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text += part;
  return text;
}

std::string Quoted(std::string_view name) {
  return Join({"\"", name, "\""});
}

// The five fields the database fills.
constexpr std::array<int, 5> kRingFields = {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kLe};

}  // namespace

// Each refusal maps to a fixed text starting with a space; None gives an empty view.
std::string_view EntryRefusalText(EntryRefusal refusal) {
  switch (refusal) {
    case EntryRefusal::NameBrackets:
      return " Название сердечника не может содержать квадратные скобки \"[\" и \"]\""_w;
    case EntryRefusal::ValueBrackets:
      return " Размеры и данные сердечника не могут содержать квадратную скобку \"[\""_w;
    case EntryRefusal::LineBreak:
      return " Название, размеры и данные сердечника не могут содержать переводы строки"_w;
    case EntryRefusal::None:
      break;
  }
  return {};
}

// The text is `notDone` followed by ": " and the reason. None returns an empty string and drops
// `notDone` as well.
std::string DatabaseGuardText(DatabaseGuard guard, std::string_view notDone) {
  switch (guard) {
    case DatabaseGuard::ReadOnly:
      return Join({notDone, ": файл базы данных сердечников \"BaseRingCores.txt\" доступен только для чтения"_w});
    case DatabaseGuard::NotLoaded:
      return Join({notDone,
                   ": файл базы данных сердечников \"BaseRingCores.txt\" не был прочитан, и его перезапись "
                   "уничтожила бы его содержимое"_w});
    case DatabaseGuard::NotCp1251:
      return Join({notDone,
                   ": файл базы данных сердечников \"BaseRingCores.txt\" записан не в кодировке Windows-1251, и "
                   "его перезапись испортила бы его. Сохраните его в кодировке Windows-1251 и запустите программу "
                   "снова"_w});
    case DatabaseGuard::OpenBracket:
      return Join({notDone,
                   ": в файле базы данных сердечников \"BaseRingCores.txt\" после последней \"[\" нет \"]\", "
                   "и новый сердечник слился бы с ней в одно название. Исправьте файл в текстовом редакторе"_w});
    case DatabaseGuard::None:
      break;
  }
  return {};
}

// `taken` is put between the quotes exactly as given.
std::string NameTakenText(std::string_view taken) {
  return Join({" В базе уже есть сердечник с названием \""_w, taken, "\". Введите другое название"_w});
}

std::string NameTakenMeanwhileText(std::string_view taken) {
  return Join(
      {" Сердечник не добавлен: тем временем в файл базы данных сердечников \"BaseRingCores.txt\" "
       "добавлен сердечник с названием \""_w,
       taken, "\" (другим окном программы или в текстовом редакторе). Введите другое название"_w});
}

std::string AlreadyRemovedText(std::string_view name) {
  return Join({"Сердечник \""_w, name,
               "\" уже удален из файла базы данных сердечников \"BaseRingCores.txt\" (другим окном "
               "программы или в текстовом редакторе). Список сердечников показывает файл, как он есть"_w});
}

// A field missing from `texts` reads as empty, so an absent field is refused like a blank one. The
// first failing check wins, and only the five fields in kRingFields are required here.
std::optional<std::pair<std::string, int>> RefuseCoreToAdd(std::string_view name, const ControlTexts& texts,
                                                           EntryRefusal refusal, int nameControl) {
  const auto text = [&texts](int id) -> std::string_view {
    const auto it = texts.find(id);
    return it == texts.end() ? std::string_view() : std::string_view(it->second);
  };
  if (name.empty())
    return std::pair{std::string(" Вы забыли перед добавлением ввести название сердечника"_w), nameControl};
  // Fields are tried in kRingFields order (OD, ID, H, Ae, Le), so focus goes to the first empty
  // one.
  for (const int id : kRingFields)
    if (text(id).empty())
      return std::pair{std::string(" Вы забыли перед добавлением ввести все размеры и данные"_w), id};
  if (refusal != EntryRefusal::None) {
    // The fields turn line breaks into spaces, so brackets are what comes
    // from them: in the name, or in a value.
    const auto bracket =
        std::ranges::find_if(kRingFields, [&text](int f) { return text(f).find_first_of("[]") != std::string::npos; });
    // Focus moves to a value field only for a value refusal where some ring field really holds a
    // bracket; every other case focuses the name.
    const bool inValue = refusal == EntryRefusal::ValueBrackets && bracket != kRingFields.end();
    return std::pair{std::string(EntryRefusalText(refusal)), inValue ? *bracket : nameControl};
  }
  // A ring no choke is wound on, such as an Ae of 1e300: the calculation
  // would refuse it.
  if (const auto beyond = RefuseRing(texts)) return std::pair{beyond->message.text, beyond->control};
  // No refusal: the core may be added.
  return std::nullopt;
}

// If `name` is still in the list, its position is chosen. Otherwise `removedIndex` is clamped to
// the last item: with four items left and `removedIndex` 4, the result is 3. An empty list gives
// -1.
int ItemAfterRemoval(std::span<const std::string> items, std::string_view name, int removedIndex) {
  const auto same = std::ranges::find(items, name);
  if (same != items.end()) return static_cast<int>(same - items.begin());
  return std::min(removedIndex, static_cast<int>(items.size()) - 1);
}

std::string WriteFailureText(std::string_view name, SystemErrorKind kind, std::string_view systemText) {
  std::string text = Join({"Не удалось записать файл \""_w, name, "\""});
  // The system's reason is added only when it gave some text.
  if (!systemText.empty()) text += Join({": ", SystemReasonText(kind, systemText)});
  return text;
}

std::string UnwritableValueText(std::string_view name, std::string_view key) {
  return Join({"Не удалось записать файл \""_w, name, "\": ", "значение \""_w, key,
               "\" не может содержать переводы строки и нулевые символы"_w});
}

std::string NotRegularFileText(std::string_view name) {
  return Join({"Файл "_w, Quoted(name), " не является обычным файлом и не прочитан"_w});
}

// Unlike the write failure text, the reason is always appended here, even when `systemText` is
// empty.
std::string UnreadableFileText(std::string_view name, SystemErrorKind kind, std::string_view systemText) {
  return Join({"Не удалось прочитать файл "_w, Quoted(name), ": ", SystemReasonText(kind, systemText)});
}

// `limit >> 20` shows whole mebibytes with the rest cut off: a 1.5 MiB limit shows 1, and one
// under 1 MiB shows 0.
std::string TooLargeFileText(std::string_view name, std::uintmax_t limit) {
  return Join(
      {"Файл "_w, Quoted(name), " больше "_w, FormatInt(static_cast<long long>(limit >> 20)), " МБ и не прочитан"_w});
}

std::string ReplaceDesignQuestion(std::string_view name) {
  return Join({"Файл \""_w, name, "\" содержит другой расчет. Заменить его?"_w});
}

// `tooLarge` picks the size text (with the limit cut to whole mebibytes) over the missing-file
// text. Either is followed by a line saying help is not loaded, under a fixed error heading.
Message HelpNotLoadedMessage(bool tooLarge, std::uintmax_t limit) {
  std::string text =
      tooLarge ? Join({"Файл \"ReadMe.txt\" больше "_w, FormatInt(static_cast<long long>(limit >> 20)), " МБ."_w})
               : std::string("В папке с программой отсутствует файл \"ReadMe.txt\"."_w);
  text += "\nПомощь не загружена"_w;
  return {std::string("Ошибка!"_w), text};
}

// A zero or negative tolerance means the tolerance is set by hand; any other value is shown in
// round-trip form as a percent.
std::string MakersToleranceText(double tolerance) {
  // МП: the maker publishes no tolerance the program knows.
  if (tolerance <= 0) return std::string("Допуск задается вручную"_w);
  return Join({"Допуск материала: "_w, FormatRoundTrip(tolerance), " %"});
}

// Pairs each of seven control or command ids with its tooltip text.
std::span<const std::pair<int, std::string_view>> ControlToolTips() {
  static constexpr std::pair<int, std::string_view> tips[] = {
      {wnd::kIrip,
       "Размах пульсации тока - не такая уж жесткая величина.\nЖелательно не переходить в режим разрывных токов. "
       "Для этого размах пульсации тока не должен превышать 200% среднего тока потребления."_w},
      {wnd::kJ,
       "Плотность тока зависит от условий охлаждения и от размеров сердечника.\nПри естественном охлаждении "
       "следует выбирать 4 - 6 А/мм2.\nПри вентиляции плотность тока можно выбрать больше, до 8 - 10 А/мм2.\n"
       "Большие значения плотности тока соответствуют маленьким сердечникам.\nПри принудительном охлаждении "
       "допустимая плотность тока зависит от интенсивности охлаждения."_w},
      {wnd::kCoreList,
       "При добавлении сердечника в базу в поле редактирования вводится назавание нового сердечника."_w},
      {wnd::kRings,
       "При необходимости можно здесь указать количество колец в пакете.\nИз разумных соображени это "
       "количество ограничено числом 100."_w},
      {wnd::kUseD,
       "Для использования желаемого диаметра провода поставьте здесь галочку. Предлагаю сначала дать программе "
       "рассчитать диаметры проводов и число жил в обмотках, чтобы оптимально задать диаметры."_w},
      {wnd::kLoad, "Загрузка сохраненных исходных данных из файла с расширеним .sav"_w},
      {wnd::kSave,
       "Сохранение исходных данных в файл с расширеним .sav во внутреннем формате данных для последующего "
       "использования."_w},
  };
  // The span refers to the static array, so it stays valid after the call returns.
  return tips;
}

}  // namespace velmora
