#pragma once
// The words of the browser edition's own page around the window: which store
// its files are in, the store's commands, and the box after a failed command
// (its caption is the program's name). Windows-1251; "{name}" stands for a
// folder's name.

#include <string_view>

#include "Cp1251.h"

namespace velmora::page_words {

inline constexpr std::string_view kFolderStore = "Файлы: папка «{name}»"_w;
inline constexpr std::string_view kFolderNeedsPermission = "Файлы: папка «{name}» (нажмите, чтобы разрешить доступ)"_w;
inline constexpr std::string_view kOpfsStore = "Файлы: хранилище браузера (OPFS)"_w;
inline constexpr std::string_view kIndexedDbStore = "Файлы: хранилище браузера (IndexedDB)"_w;
inline constexpr std::string_view kPickFolder = "Выбрать папку..."_w;
inline constexpr std::string_view kBrowserStore = "Хранилище браузера"_w;
inline constexpr std::string_view kImport = "Импорт файлов..."_w;
inline constexpr std::string_view kExport = "Экспорт файла"_w;
inline constexpr std::string_view kNoFolderPicker =
    "Этот браузер не дает странице выбрать папку: файлы хранятся в хранилище браузера."_w;
inline constexpr std::string_view kCommandFailed =
    "Последняя команда не выполнена: модуль расчета остановился с ошибкой и запущен заново."_w;
// Asked once, on the first visit of a page that was opened with the working
// folder the installer set up ("?folder=<path>"); "{path}" stands for it.
inline constexpr std::string_view kOfferFolder =
    "Программа установки создала рабочую папку с базой данных сердечников:\n{path}\n\nВыберите ее, чтобы "
    "страница работала с файлами в ней вместе с velmora-calc."_w;
inline constexpr std::string_view kOk = "OK";

}  // namespace velmora::page_words
