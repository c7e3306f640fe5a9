#pragma once
// A request handled as the page sends it, and the files a request hands in.

#include <string>
#include <string_view>

#include "Command.h"
#include "FileBytes.h"
#include "ModuleFiles.h"

namespace velmora::testing {

using web::Json;

inline Json Call(const Json& request) {
  const Json reply = Json::parse(web::HandleRequest(request.dump()), nullptr, false);
  EXPECT_TRUE(reply.is_object()) << "the reply is no JSON object";
  return reply;
}

// {"BaseRingCores.txt": <the shipped database>}
inline Json ShippedDatabase() {
  return {{"BaseRingCores.txt", web::EncodeBase64(ReadFile(VELMORA_SHIPPED_DB))}};
}

}  // namespace velmora::testing
