// The module's envelope: requests refused with a reason, never a trap; files
// handed in, kept, written back and removed; base64 both ways.

#include <gtest/gtest.h>

#include <string>

#include "FileStore.h"
#include "MemoryStore.h"
#include "ModuleCall.h"

namespace velmora::testing {
namespace {

// A command of a file of its own, as every area's are: it writes the text of
// "bytes" (base64) as "name", removes "gone", echoes what it read of "read",
// and fails at the end when asked to.
void WriteTestFile(const Json& request, Json& reply) {
  const std::string name = request.value("name", "");
  if (const auto bytes = web::DecodeBase64(request.value("bytes", "")); bytes && !name.empty())
    if (WriteWholeFile(name, *bytes)) return web::Fail(reply, "not written");
  if (request.contains("gone")) memory_store::Remove(request["gone"].get<std::string>());
  if (request.contains("read")) {
    const auto bytes = ReadWholeFile(request["read"].get<std::string>());
    reply["read"] = bytes ? Json(web::EncodeBase64(*bytes)) : Json(nullptr);
  }
  if (request.contains("fail")) web::Fail(reply, "failed after writing");
}
const web::CommandRegistration registration("testWrite", WriteTestFile);

class Module : public ::testing::Test {
 protected:
  void SetUp() override { memory_store::Clear(); }
};

TEST(Base64, EncodesAndDecodesEveryLengthAndByte) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {std::string("\0\xFF\xFE\x80\r\n", 6), "AP/+gA0K"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "z/Do4uXy"},  // «Привет» in Windows-1251
  };
  for (const auto& c : cases) {
    EXPECT_EQ(web::EncodeBase64(c.bytes), c.text);
    EXPECT_EQ(web::DecodeBase64(c.text), c.bytes) << c.text;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(web::DecodeBase64(web::EncodeBase64(all)), all);
}

TEST(Base64, RefusesWhatIsNotPaddedBase64) {
  for (const char* text : {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "Zm9v!A==", "Zm 9", "Zm-_", "Zm8=Zm9v"})
    EXPECT_EQ(web::DecodeBase64(text), std::nullopt) << text;
}

TEST_F(Module, RefusesABadRequestWithItsReason) {
  const struct {
    std::string request, error;
  } cases[] = {
      {"", "the request is not JSON"},
      {"{\"command\": \"run\"", "the request is not JSON"},
      {"{\"command\": \"\xFF\"}", "the request is not JSON"},  // not UTF-8
      {"[\"run\"]", "the request is not a JSON object"},
      {"{}", "the request names no \"command\""},
      {"{\"command\": 1}", "the request names no \"command\""},
      {"{\"command\": \"nothing\"}", "no command \"nothing\""},
      {"{\"command\": \"run\", \"files\": []}", "\"files\" is not an object of file names"},
      {"{\"command\": \"run\", \"files\": {\"a.sav\": \"Zg\"}}", "\"files\": \"a.sav\" is neither base64 nor null"},
      {"{\"command\": \"run\", \"files\": {\"a.sav\": 1}}", "\"files\": \"a.sav\" is neither base64 nor null"},
      {"{\"command\": \"run\", \"files\": {\"\": null}}", "\"files\" names a file with an empty name"},
      {std::string(web::kMaxRequestBytes + 1, ' '),
       "the request holds 67108865 bytes, more than the 67108864 "
       "bytes the module takes"},
  };
  for (const auto& c : cases) {
    const Json reply = Json::parse(web::HandleRequest(c.request));
    EXPECT_EQ(reply["ok"], false) << c.request.substr(0, 60);
    EXPECT_EQ(reply.value("error", ""), c.error) << c.request.substr(0, 60);
    EXPECT_EQ(reply["written"], Json::object());
  }
}

TEST_F(Module, KeepsTheFilesHandedInAndHandsBackWhatItWrote) {
  // A bad file among good ones puts none of them.
  EXPECT_EQ(Call({{"command", "testWrite"}, {"files", {{"a.sav", "YQ=="}, {"b.sav", "?"}}}})["ok"], false);
  EXPECT_EQ(Call({{"command", "testWrite"}, {"read", "a.sav"}})["read"], nullptr);

  Json reply = Call({{"command", "testWrite"}, {"files", {{"a.sav", "YQ=="}, {"b.sav", "Yg=="}}}, {"read", "a.sav"}});
  EXPECT_EQ(reply["read"], "YQ==");
  EXPECT_EQ(reply["written"], Json::object()) << "handed in is not written";
  EXPECT_EQ(reply["removed"], Json::array());

  // Written once more under another spelling of the name: one file, whole.
  reply = Call({{"command", "testWrite"}, {"name", "./c.sav"}, {"bytes", "z/Do4uXyDQo="}, {"gone", "b.sav"}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["written"], Json({{"c.sav", "z/Do4uXyDQo="}}));
  EXPECT_EQ(reply["removed"], Json::array({"b.sav"}));

  // What was handed back is not handed back again, and the store keeps it.
  reply = Call({{"command", "testWrite"}, {"read", "c.sav"}});
  EXPECT_EQ(reply["read"], "z/Do4uXyDQo=");
  EXPECT_EQ(reply["written"], Json::object());
  EXPECT_EQ(Call({{"command", "testWrite"}, {"read", "b.sav"}})["read"], nullptr);
  // A command that fails after writing hands back what it wrote.
  reply = Call({{"command", "testWrite"}, {"name", "d.sav"}, {"bytes", "ZA=="}, {"fail", true}});
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["written"], Json({{"d.sav", "ZA=="}}));
  // Files not named keep what the store had; null takes one away.
  EXPECT_EQ(Call({{"command", "testWrite"}, {"files", {{"x.sav", "eA=="}}}, {"read", "a.sav"}})["read"], "YQ==");
  EXPECT_EQ(Call({{"command", "testWrite"}, {"files", {{"a.sav", nullptr}}}, {"read", "a.sav"}})["read"], nullptr);
}

TEST_F(Module, BenchTimesEachRunOfItsWork) {
  Json reply = Call({{"command", "bench"}, {"what", "calculation"}, {"runs", 3}});
  ASSERT_EQ(reply["ok"], true) << reply.value("error", "");
  EXPECT_EQ(reply["seconds"].size(), 3u);
  EXPECT_GE(reply["total"].get<double>(), reply["seconds"][0].get<double>() + reply["seconds"][2].get<double>());
  reply = Call({{"command", "bench"}, {"what", "search"}, {"runs", 1}, {"files", ShippedDatabase()}});
  ASSERT_EQ(reply["ok"], true) << reply.value("error", "");
  EXPECT_EQ(reply["designs"], 2184) << "52 cores, 14 materials, 1 to 3 rings";
  EXPECT_GT(reply["seconds"][0].get<double>(), 0);

  for (const Json& bad : {Json{{"what", "calculation"}}, Json{{"what", "calculation"}, {"runs", 0}},
                          Json{{"what", "sum"}, {"runs", 1}}, Json{{"what", "search"}, {"runs", 1}}}) {
    Json request = bad;
    request["command"] = "bench";
    if (bad["what"] == "search") request["files"] = {{"BaseRingCores.txt", nullptr}};
    EXPECT_EQ(Call(request)["ok"], false) << bad.dump();
  }
}

}  // namespace
}  // namespace velmora::testing
