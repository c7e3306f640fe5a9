#pragma once
// The files of the envelope: the bytes a request hands in (base64, by name)
// put in storage's store, and what the command wrote or removed handed back.

#include <optional>
#include <string>
#include <string_view>

#include "Command.h"

namespace velmora::web {

std::string EncodeBase64(std::string_view bytes);
// nullopt for a text that is not padded base64 of the standard alphabet.
std::optional<std::string> DecodeBase64(std::string_view text);

// The request's "files" (an object of name → base64 or null, or absent) put
// in the store; a file not named keeps what the store had. Else why not
// (UTF-8), and nothing is put.
std::optional<std::string> TakeFiles(const Json& request);

// "written" (name → base64) and "removed" (names) of what the store saw since
// the last call, added to `reply`.
void HandBackFiles(Json& reply);

}  // namespace velmora::web
