/*
 * Builds the message boxes, each a caption and a text, and the clauses that other messages embed.
 * StopMessage maps a Stop to a builder in the anonymous namespace. Refusals of a single field go
 * through FieldRule and then InputError, so they share one opening, the error caption and a
 * closing line. Notices that do not blame an input use the plain alert caption. SystemReasonText,
 * LockFileProblemText, BeingWrittenText and IncompleteDatabaseText return bare clauses for a
 * caller's sentence, and LockFileProblemText builds on SystemReasonText.
 */
#include "Messages.h"

#include <string>
#include <utility>

#include "Cp1251.h"
#include "Labels.h"
#include "NumberText.h"
#include "Presentation.h"

namespace velmora {
namespace {

// kAlert captions notices and stops that no single input caused; kInputError captions refusals of
// the inputs or of the calculation options.
constexpr std::string_view kAlert = "Внимание!"_w;
constexpr std::string_view kInputError = "Внимание! Ошибка!"_w;
constexpr std::string_view kFixInputs = "\nИсправьте исходные данные."_w;

// Every refusal routed here ends with kFixInputs on a new line, after whatever rule text the
// caller built.
Message InputError(std::string text) {
  text += kFixInputs;
  return {std::string(kInputError), std::move(text)};
}

// Значение поля "<label>" <rule>
Message FieldRule(InputField field, std::string_view rule) {
  // The rule is appended right after the closing quote, so each rule passed in starts with its own
  // space.
  std::string text("Значение поля \""_w);
  text += FieldLabel(field);
  text += '"';
  text += rule;
  return InputError(std::move(text));
}

Message MustBePositiveMessage(InputField field) {
  return FieldRule(field, " должно быть больше нуля."_w);
}

Message MustNotBeNegativeMessage(InputField field) {
  return FieldRule(field, " не должно быть отрицательным."_w);
}

Message TooLargeMessage(InputField field) {
  return FieldRule(field, " слишком велико."_w);
}

// "... не должно быть больше 1000 мм."
Message AboveLimitMessage(InputField field) {
  // Only lengths and the section carry a unit; any other field leaves `unit` empty, so its limit
  // is followed directly by the full stop.
  std::string_view unit;
  switch (field) {
    case InputField::OD:
    case InputField::ID:
    case InputField::H:
    case InputField::le:
      unit = " мм"_w;
      break;
    case InputField::Ae:
      unit = " мм2"_w;
      break;
    default:
      break;
  }
  std::string rule(" не должно быть больше "_w);
  // The cast drops any fractional part of UpperLimit toward zero before formatting, so the limit
  // is always shown as a whole number.
  rule += FormatInt(static_cast<long long>(UpperLimit(field)));
  rule += unit;
  rule += '.';
  return FieldRule(field, rule);
}

Message SectionAboveRingMessage() {
  return FieldRule(InputField::Ae, " больше сечения кольца по его размерам, (OD - ID) / 2 · H."_w);
}

// Значение параметра расчета "<label>" (<key>) должно быть от <min> до <max>.
Message OptionOutOfRangeMessage(InputField field) {
  // Builds its text itself rather than through InputError, because it closes with a line about the
  // calculation parameters instead of kFixInputs.
  std::string text("Значение параметра расчета \""_w);
  text += FieldLabel(field);
  text += "\" ("_w;
  // The key of each OptionRows entry for this field is appended; with no matching row the
  // parentheses stay empty.
  for (const OptionRow& row : OptionRows())
    if (row.field == field) text += row.key;
  text += ") должно быть от "_w;
  // Each matching range appends "min до max" via FormatRoundTrip; with no match nothing follows
  // "от".
  for (const OptionRange& range : OptionRanges())
    if (range.field == field)
      text.append(FormatRoundTrip(range.min)).append(" до "_w).append(FormatRoundTrip(range.max));
  text += ".\nИсправьте параметры расчета."_w;
  return {std::string(kInputError), std::move(text)};
}

Message UmaxBelowUminMessage() {
  return InputError(std::string("Максимальное напряжение питания должно быть не меньше минимального."_w));
}

Message OuterNotAboveInnerMessage() {
  std::string text("Диаметр в поле \""_w);
  text += FieldLabel(InputField::OD);
  text += "\" должен быть больше внутреннего."_w;
  return InputError(std::move(text));
}

Message OutputTooLowMessage() {
  return InputError(std::string("Выходное напряжение слишком мало по сравнению с максимальным входным напряжением."_w));
}

Message OutputTooHighMessage() {
  return InputError(
      std::string("Выходное напряжение слишком велико по сравнению с минимальным входным напряжением."_w));
}

// These two stops advise a different core, so they take the alert caption and no kFixInputs line.
Message FieldTooHighMessage() {
  return {std::string(kAlert),
          std::string("Напряженность магнитного поля получается слишком велика.\nРасчеты "
                      "прерваны.\n"
                      "Выберите сердечник с меньшей проницаемостью\nили выберите сердечник большего размера."_w)};
}

Message NoFitMessage() {
  return {std::string(kAlert), std::string("Расчеты прерваны.\nНевозможно разместить такое "
                                           "количество провода в окне магнитопровода.\n"
                                           "   1. Выберите сердечник большего размера.\n"
                                           "   2. Увеличьте число магнитопроводов в пакете."_w)};
}

}  // namespace

// Both diameters are in mm and are formatted by FormatFixed with 2; only the alert caption is
// used, since the run goes on with the standard wire.
Message DiameterReplacedMessage(double desired, double standard) {
  std::string text("Указанный желаемый диаметр первичной обмотки "_w);
  text += FormatFixed(desired, 2);
  text += " заменен на ближайший стандартный диаметр "_w;
  text += FormatFixed(standard, 2);
  return {std::string(kAlert), std::move(text)};
}

// The text is AgingWarning's, the same words the temperature tooltip appends, so the box and the
// tooltip cannot disagree.
std::optional<Message> AgingNotice(const DesignResults& results) {
  if (!results.coreAging) return std::nullopt;
  return Message{std::string(kAlert), AgingWarning(results)};
}

Message FiguresNotDrawnMessage() {
  return {std::string(kAlert),
          std::string("Графики не построены: расчет остановлен раньше, чем найдено число витков."_w)};
}

// `field` is read only for NotPositive, Negative, TooLarge, OptionOutOfRange and AboveLimit; the
// other stops name fixed fields or none.
Message StopMessage(Stop stop, InputField field) {
  switch (stop) {
    case Stop::NotPositive:
      return MustBePositiveMessage(field);
    case Stop::Negative:
      return MustNotBeNegativeMessage(field);
    case Stop::TooLarge:
      return TooLargeMessage(field);
    case Stop::OptionOutOfRange:
      return OptionOutOfRangeMessage(field);
    case Stop::UmaxBelowUmin:
      return UmaxBelowUminMessage();
    case Stop::OuterNotAboveInner:
      return OuterNotAboveInnerMessage();
    case Stop::AboveLimit:
      return AboveLimitMessage(field);
    case Stop::SectionAboveRing:
      return SectionAboveRingMessage();
    case Stop::OutputTooLow:
      return OutputTooLowMessage();
    case Stop::OutputTooHigh:
      return OutputTooHighMessage();
    case Stop::FieldTooHigh:
      return FieldTooHighMessage();
    case Stop::NoFit:
      return NoFitMessage();
    case Stop::None:
      break;
  }
  // Stop::None, and any value outside the listed ones, yield a Message whose caption and text are
  // both empty.
  return {};
}

namespace {

// In the accusative: what may be replaced. In the order of OutputKind.
constexpr std::string_view kOutputKindNames[] = {"таблицу CSV"_w, "документ PDF"_w, "страницу HTML"_w,
                                                 "рисунок SVG"_w, "рисунок PNG"_w,  "файл расчета"_w};

}  // namespace

// `kind` is read only for OtherKind, and `reason` only for Unreadable.
Message OutputRefusedMessage(std::string_view name, OutputKind kind, OutputRefusal refusal, std::string_view reason) {
  std::string text("Файл \""_w);
  text.append(name).append("\" не записан: "_w);
  switch (refusal) {
    case OutputRefusal::WrongExtension:
      text.append("его имя не оканчивается расширением выбранного вида. Выберите другое имя."_w);
      break;
    case OutputRefusal::Database:
      text.append("это база сердечников. Выберите другое имя."_w);
      break;
    case OutputRefusal::Unreadable:
      text.append("он есть, но его не удалось прочитать, чтобы узнать, что в нем"_w);
      // The system's reason goes in parentheses only when it is non-empty, so an empty one leaves
      // no "()".
      if (!reason.empty()) text.append(" (").append(reason).append(")");
      text.append(". Выберите другое имя."_w);
      break;
    case OutputRefusal::OtherKind:
      text.append("там уже есть файл другого вида, а заменить можно только "_w)
          .append(kOutputKindNames[static_cast<int>(kind)]);
      text.append(" или пустой файл. Выберите другое имя или удалите этот файл."_w);
      break;
  }
  return {std::string(kAlert), std::move(text)};
}

// Names the rejected name and the three forbidden pieces; the caller decides which names are not
// bare.
Message NotABareDesignNameMessage(std::string_view name) {
  std::string text("Имя \""_w);
  text.append(name).append(
      "\" не подходит: файлы расчета хранятся в текущей папке, и имя не может содержать \"/\", \"\\\" и \"..\"."_w);
  return {std::string(kAlert), std::move(text)};
}

// Returns a clause with no closing stop. For Other the system's text is returned alone, and may be
// empty. Every known kind gets its own words, then the system text in parentheses when there is
// any.
std::string SystemReasonText(SystemErrorKind kind, std::string_view systemText) {
  std::string_view words;
  switch (kind) {
    case SystemErrorKind::PermissionDenied:
      words = "нет прав доступа"_w;
      break;
    case SystemErrorKind::NoSuchFile:
      words = "нет такого файла или папки"_w;
      break;
    case SystemErrorKind::IsFolder:
      words = "на этом месте папка"_w;
      break;
    case SystemErrorKind::NameTooLong:
      words = "слишком длинное имя"_w;
      break;
    case SystemErrorKind::NoSpace:
      words = "нет места на диске"_w;
      break;
    case SystemErrorKind::ReadOnlyFileSystem:
      words = "диск доступен только для чтения"_w;
      break;
    case SystemErrorKind::Busy:
      words = "файл занят другой программой"_w;
      break;
    case SystemErrorKind::Other:
      return std::string(systemText);
  }
  std::string text(words);
  if (!systemText.empty()) text.append(" (").append(systemText).append(")");
  return text;
}

std::string LockFileProblemText(LockFileProblem problem, std::string_view lockName, SystemErrorKind kind,
                                std::string_view systemText) {
  // Only Failed opens with the words for a failed creation; every other problem opens by naming
  // the existing lock file.
  std::string text(problem == LockFileProblem::Failed ? "не удалось создать файл блокировки \""_w
                                                      : "файл блокировки \""_w);
  text.append(lockName).append("\"");
  // Appended to the Link and NotRegular clauses, which both ask for the file to be removed so that
  // it is created again.
  const std::string_view remake = ". Удалите его: программа создаст файл блокировки заново"_w;
  switch (problem) {
    case LockFileProblem::Link:
      return text.append(" является символической ссылкой, по которой программа не идёт"_w).append(remake);
    case LockFileProblem::NotRegular:
      return text.append(" является папкой или особым файлом, а не обычным файлом"_w).append(remake);
    case LockFileProblem::Unreadable:
      // Unreadable embeds SystemReasonText, so a kind of Other shows the system's text alone after
      // the colon.
      return text.append(" не открывается: "_w)
          .append(SystemReasonText(kind, systemText))
          .append(". Исправьте права доступа к нему или удалите его"_w);
    case LockFileProblem::Held:
      return text.append(" занят другой программой, которая не освобождает его. Попробуйте ещё раз позже"_w);
    case LockFileProblem::Failed:
      break;
  }
  // Reached only by Failed: for example NoSpace with "No space left on device" gives the opening,
  // the quoted name, ": ", the words for no space on disk and "(No space left on device)".
  return text.append(": ").append(SystemReasonText(kind, systemText));
}

namespace {

// "другая программа всё ещё записывает файл базы данных сердечников "<name>""
std::string StillWriting(std::string_view fileName) {
  // Shared by BeingWrittenText and IncompleteDatabaseText so that both name the database file in
  // the same words.
  return std::string("другая программа всё ещё записывает файл базы данных сердечников \""_w)
      .append(fileName)
      .append("\"");
}

}  // namespace

std::string BeingWrittenText(std::string_view fileName) {
  // The advice to retry follows the clause, for use after the caller's "core not added" opening.
  return StillWriting(fileName).append(". Попробуйте ещё раз, когда она закончит"_w);
}

std::string IncompleteDatabaseText(std::string_view fileName) {
  // Here the clause comes after a leading sentence saying that the core list may be incomplete, so
  // it reads as the reason for that sentence.
  return std::string("Список сердечников может быть неполным: "_w).append(StillWriting(fileName));
}

Message NotCp1251DatabaseMessage(std::string_view fileName, UnicodeForm form) {
  std::string text("Файл базы данных сердечников \""_w);
  // Any form other than Utf16 is worded as UTF-8.
  text.append(fileName).append(form == UnicodeForm::Utf16 ? "\" записан в кодировке UTF-16"_w
                                                          : "\" записан в кодировке UTF-8"_w);
  text +=
      ", а не Windows-1251: его сердечники не показаны, и программа этот файл не изменяет. Сохраните его в "
      "текстовом редакторе в кодировке Windows-1251 и запустите программу снова."_w;
  return {std::string(kAlert), std::move(text)};
}

}  // namespace velmora
