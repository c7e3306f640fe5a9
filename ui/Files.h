#pragma once
// Files by bare name in the current folder, and files the user chose. Names
// are Windows-1251, as the window holds them; on disk they are UTF-8.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileStore.h"
#include "Messages.h"
#include "OutputKind.h"

class QWidget;

namespace velmora {

std::filesystem::path PathFromName(std::string_view cp1251Name);

// ReadWholeFile of the file by that name.
std::optional<std::string> ReadNamedFile(std::string_view cp1251Name, ReadError* error = nullptr,
                                         std::uintmax_t limit = kNoSizeLimit);

// Whole file through a temporary file and a rename.
std::optional<WriteError> WriteNamedFile(std::string_view cp1251Name, std::string_view bytes);

// The names of the regular files of the current folder that end in ".sav"
// (any case), hidden ones included, in Windows-1251; a name Windows-1251
// cannot write is left out. In folder order.
std::vector<std::string> ListDesignFileNames();

// Removes what writes of the window's own files in the current folder left
// behind when they were killed (see RemoveStaleTemporaries: only temporaries
// of this version's form whose writer has ended): of the core database, the
// settings file, and the designs, tables, reports and plots it writes, by
// their extensions (".sav" and those of the outputs: ".csv", ".pdf",
// ".html", ".svg", ".png"; any case).
void RemoveStaleTemporariesOfWindowFiles();

// "Не удалось записать файл "<name>": <reason>", Windows-1251, the reason in
// the user's words with the system's text beside it.
std::string WriteFailureText(std::string_view cp1251Name, const WriteError& error);

// Why `file`, which the window names `cp1251Name`, may not be written as
// `kind`, or nullopt: OutputFileProblem's rule, with the current folder's core
// database.
std::optional<Message> OutputRefusalMessage(const std::filesystem::path& file, std::string_view cp1251Name,
                                            OutputKind kind);

// Writes a file chosen in a save dialog, anywhere, as WriteWholeFile does,
// unless OutputRefusalMessage refuses it. A refusal or a failure is told in a
// message box over `parent`, and gives false.
bool WriteChosenFile(QWidget* parent, const std::filesystem::path& file, OutputKind kind, std::string_view bytes);

}  // namespace velmora
